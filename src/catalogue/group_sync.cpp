/*
 * Copies pending values between an item and the group its group field points to. grupa_sync
 * settles one item and may write to either side, depending on whether the group has a pending
 * price. grupa_wyrownaj runs it over the members once the group has one, and group_take_item goes
 * from item to group first and can then spread the result. group_steps changes nothing: it
 * compares selling prices in two catalogues.
 */
#include "catalogue/group_sync.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "core/numbers.h"

namespace {

// The pending values an item and its group share, but the new price.
template <class To, class From>
void copy_pending(To& to, const From& from)
{
    to.promo_source = from.promo_source;
    to.new_option_extra = from.new_option_extra;
    to.new_option_value = from.new_option_value;
    to.sale_mode = from.sale_mode;
    to.weight = from.weight;
}

}  // namespace

void item_takes_group(CatalogueItem& it, const PriceGroup& g)
{
    it.new_price = g.new_price;
    copy_pending(it, g);
}

void grupa_sync(Catalogue& k, int i)
{
    if (i < 1 || i > kMaxItem) return;
    CatalogueItem& it = k.items[i];
    if (it.group <= 0 || it.group > kMaxGroup) return;
    PriceGroup& g = k.groups[it.group];
    if (g.new_price > 0) {
        item_takes_group(it, g);
    } else {
        // The item's own new_price is left alone. A group filled from a current price of 12.50 has
        // 1250 pending from then on, so the next member synced takes 1250.
        g.new_price = it.new_price > 0 ? it.new_price : core::to_grosze(it.price);
        copy_pending(g, it);
    }
}

void grupa_sync(int i) { grupa_sync(kat, i); }

void grupa_wyrownaj(Catalogue& k, int g, GroupMembers members)
{
    if (g <= 0 || g > kMaxGroup) return;
    const PriceGroup& grupa = k.groups[g];
    const int last = members == GroupMembers::All ? kMaxItem : std::min(k.highest_item, kMaxItem);
    for (int j = 1; j <= last; ++j) {
        CatalogueItem& it = k.items[j];
        if (it.group != g || it.name.empty()) continue;
        // With a group price above 0, grupa_sync takes its group-to-item branch, so the loop can't
        // alter the group halfway through its members.
        if (grupa.new_price > 0)
            grupa_sync(k, j);
        else
            it.promo_source = grupa.promo_source;
    }
}

void grupa_wyrownaj(int g) { grupa_wyrownaj(kat, g); }

void group_take_item(Catalogue& k, int i, bool align, GroupMembers members)
{
    if (i < 0 || i > kMaxItem) return;
    const CatalogueItem& it = k.items[i];
    if (it.group <= 0 || it.group > kMaxGroup) return;
    PriceGroup& g = k.groups[it.group];
    g.new_price = it.new_price != 0 ? it.new_price : core::to_grosze(it.price);
    copy_pending(g, it);
    // An item with neither a pending nor a current price leaves the group at 0, and the members
    // then get only promo_source.
    if (align) grupa_wyrownaj(k, it.group, members);
}

std::vector<GroupStep> group_steps(const Catalogue& now, const Catalogue& in_step)
{
    std::vector<GroupStep> out;
    for (int i = 1; i <= kMaxItem; ++i) {
        const CatalogueItem& a = now.items[size_t(i)];
        const CatalogueItem& b = in_step.items[size_t(i)];
        auto sells_at = [](const CatalogueItem& it) {
            return it.new_price > 0 ? it.new_price : core::to_grosze(it.price);
        };
        // A pending price equal to the current one (a group's price just approved) costs the same.
        if (a.name.empty() || sells_at(a) == sells_at(b)) continue;
        out.push_back({i, sells_at(a), sells_at(b)});
    }
    return out;
}
