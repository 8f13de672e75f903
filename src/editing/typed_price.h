#pragma once
// Typing a price over a cell. A text box lies over the cell with the price it shows
// selected; Enter reads the text as every typed price is read ("," or ".", 0.10 to 99999.99 zł,
// 0 or nothing clears it) and hands the grosze to the caller's store, a text it refuses is
// told as "Nieprawidłowa cena: <text>"; Escape or a click elsewhere closes it unchanged.
//
//   wpis_ceny(cell_widget, cell_rect, 1250, [](int grosze) { ... });   // any window
//   wpisz_cene_wiersza(lista.biezacy_wiersz);                          // the list's "Nowa" cell
#include <functional>
#include <string>

#include <QRect>

class QWidget;

// Opens the box over `rect` (pixels of `over`) in the window of `over`, showing `grosze`
// (0: empty). store runs once, after the box has closed, with the accepted price.
void wpis_ceny(QWidget* over, QRect rect, int grosze, std::function<void(int grosze)> store);
// The same box for a line of text: Enter hands the text as typed to `store`.
void wpis_tekstu(QWidget* over, QRect rect, const std::string& text, std::function<void(const std::string&)> store);
// True while the box is open.
bool wpis_ceny_otwarty();
// What the box's keys do: Enter stores, Escape closes unchanged (also for tests).
void wpis_ceny_enter();
void wpis_ceny_zamknij();

// Stores a typed pending price of item i (with its group in group mode) or the price of set
// slot s, as a price step does: recorded for Ctrl+Z, the row redrawn, saved with the list.
void wpisz_cene_pozycji(int i, int grosze);
void wpisz_cene_zestawu(int s, int grosze);

// Opens the box over the "Nowa" cell of list position n (a product, group or set row),
// scrolled into view first. False when that row has no cell to type into.
bool wpisz_cene_wiersza(int n);

// Registers the box's handlers; podlacz_edycje runs it.
void podlacz_wpis_ceny();
