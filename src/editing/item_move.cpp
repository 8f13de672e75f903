/*
 * Swaps two catalogue items or deletes one, and keeps the item numbers stored elsewhere in the
 * catalogue in step.
 */
#include "editing/item_move.h"

#include <utility>

#include "catalogue/catalogue.h"

namespace {

void swap_ref(int& v, int a, int b)
{
    if (v == a)
        v = b;
    else if (v == b)
        v = a;
}

}  // namespace

void exchange_items(int a, int b)
{
    if (a < 1 || b < 1 || a > kMaxItem || b > kMaxItem || a == b) return;
    CatalogueItem& x = kat.items[a];
    CatalogueItem& y = kat.items[b];
    std::swap(x, y);

    // Each reference is visited once, since a second pass would swap it back; with a=3 and b=7 the
    // list 7, 3, 0 becomes 3, 7, 0.
    for (int i = 1; i <= kMaxItem; ++i) {
        CatalogueItem& it = kat.items[i];
        for (int k = 0; k < kLinkedItems && it.linked_items[k] != 0; ++k) swap_ref(it.linked_items[k], a, b);
        // A promotion mirror names its source item by number (values above 1).
        if (it.promo_source > 1) swap_ref(it.promo_source, a, b);
    }
    for (MenuSlot& slot : kat.slots)
        for (int k = 0; k < 20 && slot.items[k] != 0; ++k) swap_ref(slot.items[k], a, b);
}

void delete_item(int i)
{
    if (i < 1 || i > kMaxItem) return;
    // Only the name is emptied here; the number is not given to another item.
    kat.items[i].name.clear();
    usun_z_menu(i);
    usun_z_list(i);
}
