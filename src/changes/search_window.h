#pragma once
// "Szukaj": a box and the list of every item matching what is typed (number, name, category,
// menu key, price, pending price), updated at each keystroke. Enter or a double click takes
// the chosen item: goes to it in the list, or hands it to the caller that asked for a pick.
//
// Controls: window "eszukaj", box "eszukaj_tekst", table "eszukaj_lista" (its cells
// row·16 + column), note "eszukaj_wynik", keys "eszukajkey" 0 "Przejdź" (or "Dodaj"),
// 1 "Wszystkie pozycje", 2 "Zamknij".
#include <functional>
#include <string>
#include <vector>

#include "window/item_search.h"

// Opens the search to go to an item (Ctrl+F, "Szukaj...").
void szukaj_otworz();
// Opens it to pick an item for the caller: `wybrano` gets the chosen one and the window
// closes. Products only when `produkty` is set. `klawisz` is the caption of key 0.
void szukaj_wybor(std::function<void(szukanie::Pozycja)> wybrano, bool produkty, const std::string& klawisz);
// The text was changed: the list follows it.
void szukaj_wpisano();
// Takes the chosen row (Enter, a double click, key 0).
void szukaj_wez();
void szukaj_zamknij();
void eszukajkey_Click(int index);

// What the list shows now, and the row chosen (-1 none).
const std::vector<szukanie::Pozycja>& szukaj_wyniki();
int szukaj_wybrany();

// The window closed and forgotten, as at the start.
void reset_search_window();
