#pragma once
// "Wszystkie pozycje": every product and set of the register in one list (number, name,
// category, menu key, group, VAT, price, pending price, why it has no row on the pages, and a
// product's portion, allergens and composition), sorted by any column with a click on its
// header. A click on a "Nowa" cell, or Enter on the chosen row, types that pending price (a
// set's price) as the list's own cell does; a click on a product's "Porcja", "Alergeny" or
// "Skład" cell types that field as the side panel does, kept in the history. A double click
// goes to the item's row. A view: the pages stay as they are.
//
// Controls: window "ewszystkie", table "ewszystkie_lista" (cells row·16 + column, header
// "ewszystkie_lista_n"), note "ewszystkie_opis", keys "ewszystkiekey" 0 "Przejdź",
// 1 "Szukaj...", 2 "Zamknij".
#include <vector>

#include "window/item_search.h"

// Columns of the list.
namespace wszystkie_kolumna {
constexpr int kNumer = 0, kNazwa = 1, kKategoria = 2, kKlawisz = 3, kGrupa = 4, kVat = 5, kCena = 6, kNowa = 7,
              kUwagi = 8, kPorcja = 9, kAlergeny = 10, kSklad = 11, kIle = 12;
}

// Opens the list; `p` (when it exists) chosen and in view.
void wszystkie_pozycje(szukanie::Pozycja p = {});
// Sorts by column c; the same column again reverses the order.
void wszystkie_sortuj(int c);
// Types the pending price of row r of the list as it is sorted now.
void wszystkie_wpisz(int r);
// Types column c (kPorcja, kAlergeny, kSklad) of row r, a product's, as it is sorted now.
void wszystkie_wpisz_opis(int r, int c);
void wszystkie_zamknij();
void ewszystkiekey_Click(int index);

// The rows in their order now, and the texts of row r.
const std::vector<szukanie::Pozycja>& wszystkie_wiersze();
std::vector<std::string> wszystkie_teksty(int r);

// The window closed and forgotten, as at the start.
void reset_all_items_window();
