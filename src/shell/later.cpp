// Empty stand-ins for routines of subsystems not yet built; see later.h.
#include "shell/later.h"

// src/window
void emeni_Click(int) {}

// promotions

// filters and price groups
int krok_ceny = 100;
void filtr4_disp(int) {}
void przebuduj_liste() {}

// price editing
void ustaw_tryb(int) {}

// used by the row renderer and the page builder
void pokaz_promo(int) {}
int filtr_menu = 0;
void wyczysc_panel() {}
std::array<int, 10> sklad{};
