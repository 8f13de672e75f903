// Empty stand-ins for routines of subsystems not yet built; see later.h.
#include "shell/later.h"

// src/window

// sets
int tryb_wyboru = 0;
void sklad_zmien(int, int) {}
void etb_MouseDown(int, int, int, int) {}
void powiazanie_buduj() {}
int nowa_grupa = 0;

// used by the row renderer and the page builder
std::array<int, 10> sklad{};
