#pragma once
// "Nowy zestaw...": a window for a new set: its name, its components (picked with the search,
// up to eight), its pricing kind and typed price, with the sum of the components and the
// discount shown; "Zapisz" writes it into the first free set position of the chosen menu, as
// the composition editor writes a set, and goes to its row.
//
// Controls: window "enowyzestaw"; boxes "enz_nazwa" and "enz_cena"; table "enz_sklad";
// "enz_rodzaj" (a click: the next pricing kind), "enz_menu" (a click: the next menu);
// note "enz_suma"; keys "enowyzestawkey" 0 "Zapisz", 1 "Anuluj", 2 "Dodaj składnik...",
// 3 "Usuń składnik".
#include <string>
#include <vector>

// Opens the window for a set on menu `menu` (0..3).
void nowy_zestaw(int menu);
void enowyzestawkey_Click(int index);
// Adds item i as the next component (the search's pick).
void nowy_zestaw_dodaj(int item);
// The pricing kind (set kind code) and menu chosen now, the components.
int nowy_zestaw_rodzaj();
int nowy_zestaw_menu();
const std::vector<int>& nowy_zestaw_sklad();
// The first free set position of menu m (0..3), or -1.
int wolne_miejsce_zestawu(int menu);

// The window closed and forgotten, as at the start.
void reset_new_set_window();
