#pragma once
// The right-click menu of a row and the exchange of an item with its neighbour.
#include <functional>

// Right click on the row of control c.
void menu_wiersza(int c);
// Exchanges the current row's item with the one above (1) or below (2) on the same page.
void przesun_pozycje(int d);

// A right click on the set page below its rows, where the free set positions are: "Nowy zestaw...".
void menu_pustego_miejsca();
