#pragma once
// The page builder: the grid rows of the eight list pages (buduj_wiersze, declared in
// window/rows.h). Page 1 holds the sets, page p = 2..8 the items of category p - 2.
#include "ui/ui.h"
#include "window/rows.h"

// Row heights of the item pages and the set page.
constexpr int kItemRowHeight = 30;
constexpr int kSetRowHeight = 35;

// Backgrounds of the menu tag by item status (or menu number) 4..9.
ui::Rgb menu_tag_colour(int status);

// The menu tag of item row n (a list position) as the item now on the row asks: made,
// renamed or removed. For rows whose item changes in place (two rows exchanging their items).
void pokaz_znacznik_menu(int n);
