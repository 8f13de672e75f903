#pragma once
// A set's price, discount, pricing kind and validity, worked out from the set and its items.
// Drawing, the export check, the price tags and the save all use this one rule.

#include "catalogue/catalogue.h"

struct SetPricing {
    int kind = kSetSum;  // SetKind; the upper menus have fixed ones (400..499 advertised, 500..599 sum)
    int sum = 0;         // grosze: the components' pending prices, else their prices
    int price = 0;       // grosze: the set's price
    int discount = 0;    // grosze: what the set takes off the sum
    bool valid = true;   // false: a set price above the sum of its components
    int first = 0;       // the first component, 0 for none
};

// Slot `code` of catalogue `cat` as a set. Its components: the item list in order up to the
// first 0 entry or the first item that does not exist, removed and impossible entries
// skipped, at most eight.
SetPricing set_pricing(const Catalogue& cat, int code);

// True for a slot the set list shows: a name, or a value with a second entry.
bool is_listed_set(const MenuSlot& slot);

// True when the set's price follows its items when saved: the sum, or the sum less a fixed
// discount. Only a set with its own price (the upper menus 400..499, or an advertised price)
// keeps a price of its own.
bool set_priced_as_sum(const MenuSlot& slot, int code);

// True when any listed set of the catalogue has an invalid price.
bool any_invalid_set_in(const Catalogue& cat);

// Writes each listed set's worked-out values back, as the editor saves them: the price, the
// fixed pricing kind of the upper menus, and the discount into the set's first component.
void normalise_sets(Catalogue& cat);
