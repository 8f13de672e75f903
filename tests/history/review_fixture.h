#pragma once
// A small catalogue with one set, for the review's tests.
#include <memory>

#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"
#include "core/dates.h"

namespace review_fixture {

inline core::Day day(int y, int m, int d) { return core::make_day(y, m, d); }

// Kawa (10.00 zł), Herbata (6.00 zł) and Ciastko (8.00 zł) on the menu, Woda (3.00 zł) on
// none, and the set "Śniadanie" of Kawa and Herbata at 12.00 zł.
inline std::unique_ptr<Catalogue> small()
{
    auto k = std::make_unique<Catalogue>();
    auto item = [&](int n, const char* name, double price) {
        k->items[n].name = name;
        k->items[n].price = price;
        k->items[n].vat = "A";
    };
    item(1, "Kawa", 10.0);
    item(2, "Herbata", 6.0);
    item(3, "Woda", 3.0);
    item(5, "Ciastko", 8.0);
    k->slots[0].items[0] = 1;
    k->slots[0].items[1] = 2;
    k->slots[0].items[2] = 5;
    MenuSlot& set = k->slots[5];
    set.name = "Śniadanie";
    set.value = 1;
    set.items[0] = 1;
    set.items[1] = 2;
    set.pricing_kind = 2;
    set.new_price = 1200;
    k->new_prices_date = day(2027, 3, 1);
    normalise_sets(*k);
    return k;
}

}  // namespace review_fixture
