#pragma once
// Going to an item found by the search: its category page, its row current and selected,
// scrolled into view, the side panel filled.
#include <string>

#include "window/item_search.h"

// False when the item has no row on its page (the page is shown all the same).
// An item listed in a group row selects the group row, and the panel's title names the item.
bool pokaz_pozycje(szukanie::Pozycja p);
