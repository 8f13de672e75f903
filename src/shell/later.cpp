// Empty stand-ins for routines of subsystems not yet built; see later.h.
#include "shell/later.h"

// src/window

// promotions

// filters and price groups
void filtr4_disp(int) {}
void przebuduj_liste() {}
int krok_ceny = 100;
int tryb_kroku = 0;
void ustaw_tryb_grup(int) {}

// sets
int tryb_wyboru = 0;
void sklad_zmien(int, int) {}
void etb_MouseDown(int, int, int, int) {}

// used by the row renderer and the page builder
void pokaz_promo(int) {}
int filtr_menu = 0;
std::array<int, 10> sklad{};
