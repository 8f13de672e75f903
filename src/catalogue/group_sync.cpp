#include "catalogue/group_sync.h"

#include "catalogue/catalogue.h"
#include "core/numbers.h"

void grupa_sync(int i)
{
    if (i < 1 || i > kMaxItem) return;
    CatalogueItem& it = kat.items[i];
    if (it.group <= 0 || it.group > kMaxGroup) return;
    PriceGroup& g = kat.groups[it.group];
    if (g.new_price > 0) {
        it.new_price = g.new_price;
        it.promo_source = g.promo_source;
        it.new_option_extra = g.new_option_extra;
        it.new_option_value = g.new_option_value;
        it.sale_mode = g.sale_mode;
        it.weight = g.weight;
    } else {
        g.new_price = it.new_price > 0 ? it.new_price : core::to_grosze(it.price);
        g.promo_source = it.promo_source;
        g.new_option_extra = it.new_option_extra;
        g.new_option_value = it.new_option_value;
        g.sale_mode = it.sale_mode;
        g.weight = it.weight;
    }
}

void grupa_wyrownaj(int g)
{
    if (g <= 0 || g > kMaxGroup) return;
    const PriceGroup& grupa = kat.groups[g];
    for (int j = 1; j <= kat.highest_item && j <= kMaxItem; ++j) {
        CatalogueItem& it = kat.items[j];
        if (it.group != g || it.name.empty()) continue;
        if (grupa.new_price > 0)
            grupa_sync(j);
        else
            it.promo_source = grupa.promo_source;
    }
}
