#pragma once
// The right-click menu of a row and the exchange of an item with its neighbour.
#include <functional>

// Right click on the row of control c.
void menu_wiersza(int c);
// Exchanges the current row's item with the one above (1) or below (2) on the same page.
void przesun_pozycje(int d);

// What "Historia ceny" opens for a product (false, item number) or a set (true, slot code);
// the price history window lies above this layer and is hooked in at start-up.
extern std::function<void(bool set, int number)> pokaz_historie_ceny;
