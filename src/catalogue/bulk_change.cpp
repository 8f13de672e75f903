/*
 * Plans a price change over many items and sets as rows, writes the rows, and can take the change
 * back later. bulk_plan only reads the catalogue: it widens the selection to whole groups, prices
 * each row through bulk_price and gives a reason in skip where the price must stay. bulk_apply
 * writes the rows that have no such reason and returns the records it altered, before and after,
 * which bulk_undo merges back field by field. Amounts are whole grosze, and a new_price of 0 or
 * less means that no pending price is set.
 */
#include "catalogue/bulk_change.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"
#include "core/numbers.h"

namespace {

constexpr long long kExact = 10000;  // the raw result is kept in 1/10000 of a grosz

// C++ division cuts towards zero, so one is taken off when there is a remainder and the signs
// differ: -7 / 2 gives -3, the floor is -4. Negative values do occur, when to_ending subtracts the
// ending from a low price.
long long floor_div(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
long long ceil_div(long long a, long long b) { return -floor_div(-a, b); }

// Raw result in 1/10000 grosz.
long long raw_price(int old_price, const BulkChange& c)
{
    long long old = old_price;
    if (c.kind == BulkKind::Percent) {
        // A price of 999 up by 250 (2.5%) gives 999 * 10250 = 10239750, that is 1023.975 grosze,
        // with nothing lost before the rounding.
        long long factor = c.up ? 10000 + c.value : 10000 - c.value;  // hundredths of a percent
        return old * factor;
    }
    return (c.up ? old + c.value : old - c.value) * kExact;
}

long long rounded(long long raw, const BulkChange& c)
{
    // Rounds in the direction of the change: 1023.975 grosze to a step of 50 becomes 1050 on the
    // way up and 1000 on the way down.
    auto to_step = [&](long long step) {
        long long unit = step * kExact;
        return (c.up ? ceil_div(raw, unit) : floor_div(raw, unit)) * step;
    };
    // Finds the nearest price with this ending in the direction of the change: 1023.975 with
    // ending 99 gives 1099 up and 999 down. A reduction to 50 grosze gives k = -1 and so -1, which
    // bulk_price then holds against its minimum.
    auto to_ending = [&](long long ending) {
        long long unit = 100 * kExact;
        long long k = c.up ? ceil_div(raw - ending * kExact, unit) : floor_div(raw - ending * kExact, unit);
        return k * 100 + ending;
    };
    switch (c.rounding) {
    case BulkRounding::To001: return (raw + kExact / 2) / kExact;  // raw > 0: half away from zero
    case BulkRounding::To010: return to_step(10);
    case BulkRounding::To050: return to_step(50);
    case BulkRounding::To100: return to_step(100);
    case BulkRounding::End90: return to_ending(90);
    case BulkRounding::End99: return to_ending(99);
    }
    return raw / kExact;
}

int current_grosze(const CatalogueItem& it) { return core::to_grosze(it.price); }
int pending_or_current(const CatalogueItem& it) { return it.new_price > 0 ? it.new_price : current_grosze(it); }

std::string set_name(const Catalogue& cat, const MenuSlot& s)
{
    if (!s.name.empty()) return s.name;
    // Falls back to the first item that has a name; a 0 ends the list of items.
    for (int e : s.items) {
        if (e == 0) break;
        if (e >= 1 && e <= kMaxItem && !cat.items[size_t(e)].name.empty()) return cat.items[size_t(e)].name;
    }
    return "";
}

}  // namespace

int bulk_price(int old_price, const BulkChange& c)
{
    long long raw = raw_price(old_price, c);
    // 0 is the answer for a change that leaves nothing of the price; callers turn it into a skip
    // reason, not a price.
    if (raw <= 0) return 0;
    long long r = std::max<long long>(rounded(raw, c), kBulkMinPrice);
    // Comes after the minimum, so a reduction never raises a price that was already below it. The
    // cap in the next step keeps the result within int.
    if (!c.up) r = std::min<long long>(r, old_price);
    return int(std::min<long long>(r, 1LL << 30));
}

bool bulk_large_change(const BulkRow& r)
{
    if (!r.skip.empty() || r.new_price == r.old_price) return false;
    if (r.old_price <= 0) return true;
    // Large means more than half of the old price: from 1000, a change to 1500 is not large and
    // one to 1501 is. The long long factor keeps the doubling from overflowing.
    return 2LL * std::abs(r.new_price - r.old_price) > r.old_price;
}

std::vector<BulkRow> bulk_plan(const Catalogue& cat, const std::vector<int>& items, const std::vector<int>& sets,
                               const BulkChange& c, const std::map<int, int>& group_rows)
{
    // Whole groups, in the order their first member came; each item once.
    std::vector<int> order;
    std::set<int> seen;
    auto add = [&](int i) {
        if (i < 1 || i > kMaxItem || cat.items[size_t(i)].name.empty() || !seen.insert(i).second) return;
        order.push_back(i);
    };
    // The chosen item comes first, then the rest of its group by number: choosing 5 and 2, with 5
    // and 8 in one group and 2 in none, gives 5, 8, 2.
    for (int i : items) {
        if (i < 1 || i > kMaxItem || seen.count(i)) continue;
        int g = cat.items[size_t(i)].name.empty() ? 0 : cat.items[size_t(i)].group;
        if (g < 1 || g > kMaxGroup) {
            add(i);
            continue;
        }
        add(i);
        for (int k = 1; k <= kMaxItem; ++k)
            if (cat.items[size_t(k)].group == g) add(k);
    }

    const bool pending = c.target == BulkTarget::Pending;
    // The price a group's change starts from: its own pending price, else the price of the
    // member its row shows.
    auto group_start = [&](int g) {
        if (cat.groups[size_t(g)].new_price > 0) return cat.groups[size_t(g)].new_price;
        int shown = 0;
        // The row's item counts only while it still belongs to the group; otherwise the first
        // named member is used.
        if (auto f = group_rows.find(g);
            f != group_rows.end() && f->second >= 1 && f->second <= kMaxItem && cat.items[size_t(f->second)].group == g)
            shown = f->second;
        for (int k = 1; k <= kMaxItem && !shown; ++k)
            if (cat.items[size_t(k)].group == g && !cat.items[size_t(k)].name.empty()) shown = k;
        return shown ? pending_or_current(cat.items[size_t(shown)]) : 0;
    };

    std::vector<BulkRow> rows;
    std::map<int, int> amounts;    // item -> the amount sets add after the change
    std::map<int, int> group_new;  // group -> its one new pending price (0: no price)
    for (int i : order) {
        const CatalogueItem& it = cat.items[size_t(i)];
        BulkRow r;
        r.item = i;
        r.name = it.name;
        r.current = current_grosze(it);
        r.pending = it.new_price > 0 ? it.new_price : 0;
        // Groups matter for pending prices only. With the Current target g is 0 and each member
        // changes from its own price.
        const int g = pending && it.group >= 1 && it.group <= kMaxGroup ? it.group : 0;
        r.old_price = pending ? pending_or_current(it) : r.current;
        r.new_price = r.old_price;
        // Worked out once, at the group's first row, so that all its members get the same price.
        // -1 marks a group with no price to start from, which keeps it apart from the 0 of
        // bulk_price.
        if (g && !group_new.count(g)) {
            int start = group_start(g);
            group_new[g] = start > 0 ? bulk_price(start, c) : -1;
        }
        // Tested before the group, so a mirror of another item is skipped even when its group gets
        // a new price.
        if (it.promo_source > 1)
            r.skip = "lustro pozycji " + std::to_string(it.promo_source);
        else if (g) {
            if (group_new[g] < 0)
                r.skip = "brak ceny";
            else if (group_new[g] == 0)
                r.skip = "cena spadłaby do 0 lub poniżej";
            else {
                r.new_price = group_new[g];
                r.group = g;
            }
        } else if (r.old_price <= 0)
            r.skip = "brak ceny";
        else {
            int n = bulk_price(r.old_price, c);
            if (n <= 0)
                r.skip = "cena spadłaby do 0 lub poniżej";
            else
                r.new_price = n;
        }
        // An item whose current price changes while it has a pending one is left out, so the sums
        // below go on using its pending price.
        if (r.skip.empty()) {
            if (pending)
                amounts[i] = r.new_price;
            else if (it.new_price <= 0)
                amounts[i] = r.new_price;
        }
        rows.push_back(r);
    }

    // The sets' sums as the change leaves their items.
    std::unique_ptr<Catalogue> after;
    if (!sets.empty()) {
        after = std::make_unique<Catalogue>(cat);
        // The new amounts go into new_price for both targets, and only in this copy: an item at
        // 1000 raised to 1100 counts as 1100 in the sums while cat stays as it was.
        for (auto [i, amount] : amounts) after->items[size_t(i)].new_price = amount;
    }
    std::set<int> seen_sets;
    for (int code : sets) {
        // Unlike item numbers, slot codes start at 0, so 0 is a valid set here.
        if (code < 0 || code >= kSlots || !seen_sets.insert(code).second) continue;
        const MenuSlot& s = cat.slots[size_t(code)];
        BulkRow r;
        r.slot = code;
        r.name = "Zestaw " + set_name(cat, s);
        r.current = r.old_price = r.new_price = s.new_price;
        if (set_priced_as_sum(s, code))
            r.skip = "cena zestawu to suma składników";
        else if (s.new_price <= 0)
            r.skip = "brak ceny";
        else {
            int n = bulk_price(s.new_price, c);
            // The limit is the sum after the change, so a set raised together with its items is
            // measured against their raised prices.
            if (n <= 0)
                r.skip = "cena spadłaby do 0 lub poniżej";
            else if (n > set_pricing(*after, code).sum)
                r.skip = "cena zestawu byłaby wyższa niż suma składników";
            else
                r.new_price = n;
        }
        rows.push_back(r);
    }
    return rows;
}

BulkUndo bulk_difference(const Catalogue& before, const Catalogue& after)
{
    BulkUndo u;
    // Keeps the whole record from both sides, as bulk_undo needs the later one to see what has
    // been edited since.
    for (int i = 1; i <= kMaxItem; ++i)
        if (before.items[size_t(i)] != after.items[size_t(i)])
            u.items.push_back({i, before.items[size_t(i)], after.items[size_t(i)]});
    for (int g = 1; g <= kMaxGroup; ++g)
        if (before.groups[size_t(g)] != after.groups[size_t(g)])
            u.groups.push_back({g, before.groups[size_t(g)], after.groups[size_t(g)]});
    const size_t slots = std::min(before.slots.size(), after.slots.size());
    for (size_t s = 0; s < slots; ++s)
        if (before.slots[s] != after.slots[s]) u.slots.push_back({int(s), before.slots[s], after.slots[s]});
    return u;
}

BulkUndo bulk_apply(Catalogue& cat, const std::vector<BulkRow>& rows, BulkTarget target)
{
    const Catalogue before = cat;
    std::set<int> groups;
    for (const BulkRow& r : rows) {
        // A group member takes the group's price even where its own was that already.
        if (!r.skip.empty() || (r.new_price == r.old_price && r.group == 0)) continue;
        // A valid slot code marks a set's row. Its pending price is what changes, whichever target
        // was chosen, as bulk_plan started from it too.
        if (r.slot >= 0 && r.slot < kSlots) {
            cat.slots[size_t(r.slot)].new_price = r.new_price;
            continue;
        }
        if (r.item < 1 || r.item > kMaxItem) continue;
        CatalogueItem& it = cat.items[size_t(r.item)];
        if (target == BulkTarget::Current) {
            double z = r.new_price / 100.0;
            // The number and its text change together, or the two would show different prices:
            // 1023 grosze is stored as 10.23.
            it.price = z;
            it.price_text = core::money_text(z);
        } else {
            it.new_price = r.new_price;
            int g = it.group;
            // The first row of a group sets the group's price; the others carry the same amount
            // from bulk_plan.
            if (g >= 1 && g <= kMaxGroup && groups.insert(g).second) cat.groups[size_t(g)].new_price = r.new_price;
        }
    }
    return bulk_difference(before, cat);
}

namespace {

// Fields that go back together: only when each of them is as the change left it, and only
// when the change altered one of them.
template <class T, class... M>
void restore(T& now, const T& before, const T& after, M T::*... m)
{
    // A price changed from 1000 to 1100 goes back to 1000 only if it is still 1100; one edited to
    // 1200 since then stays. In a set of fields, a later edit to one keeps them all.
    const bool changed = ((before.*m != after.*m) || ...);
    const bool untouched = ((now.*m == after.*m) && ...);
    if (changed && untouched) ((now.*m = before.*m), ...);
}

void restore_item(CatalogueItem& now, const CatalogueItem& b, const CatalogueItem& a)
{
    using I = CatalogueItem;
    restore(now, b, a, &I::price, &I::price_text);
    // The pending price and its option amounts go back as one, so an undo cannot mix old and new
    // parts.
    restore(now, b, a, &I::new_price, &I::new_option_extra, &I::new_option_value);
    // From here each field stands alone: a name edited after the change does not stop the price
    // from going back. A field added to CatalogueItem needs its own line here, or an undo leaves
    // it out.
    restore(now, b, a, &I::name);
    restore(now, b, a, &I::photo_link);
    restore(now, b, a, &I::linked_items);
    restore(now, b, a, &I::discount);
    restore(now, b, a, &I::option_key);
    restore(now, b, a, &I::option_value);
    restore(now, b, a, &I::option_extra);
    restore(now, b, a, &I::vat);
    restore(now, b, a, &I::receipt_name);
    restore(now, b, a, &I::category);
    restore(now, b, a, &I::category_aux);
    restore(now, b, a, &I::tag_name);
    restore(now, b, a, &I::sale_mode);
    restore(now, b, a, &I::weight);
    restore(now, b, a, &I::promo_source);
    restore(now, b, a, &I::promo_text);
    restore(now, b, a, &I::group);
    restore(now, b, a, &I::menu_slot);
}

void restore_group(PriceGroup& now, const PriceGroup& b, const PriceGroup& a)
{
    using G = PriceGroup;
    restore(now, b, a, &G::new_price, &G::new_option_extra, &G::new_option_value);
    restore(now, b, a, &G::group_number);
    restore(now, b, a, &G::name);
    restore(now, b, a, &G::promo_source);
    restore(now, b, a, &G::sale_mode);
    restore(now, b, a, &G::weight);
}

void restore_slot(MenuSlot& now, const MenuSlot& b, const MenuSlot& a)
{
    using S = MenuSlot;
    restore(now, b, a, &S::value);
    restore(now, b, a, &S::name);
    restore(now, b, a, &S::price);
    restore(now, b, a, &S::register_price);
    restore(now, b, a, &S::new_price);
    restore(now, b, a, &S::pricing_kind);
    restore(now, b, a, &S::pricing_flags);
    restore(now, b, a, &S::slot_aux);
    restore(now, b, a, &S::photo_link);
    restore(now, b, a, &S::tag_name);
    // The list goes back as a whole; one item changed in it since then keeps the present list.
    restore(now, b, a, &S::items);
}

}  // namespace

void bulk_undo(Catalogue& cat, const BulkUndo& u)
{
    // A second undo with the same data changes nothing, because the fields no longer hold the
    // values the change left. Numbers outside the tables are passed over.
    for (const auto& e : u.items)
        if (e.number >= 1 && e.number <= kMaxItem) restore_item(cat.items[size_t(e.number)], e.before, e.after);
    for (const auto& e : u.groups)
        if (e.number >= 1 && e.number <= kMaxGroup) restore_group(cat.groups[size_t(e.number)], e.before, e.after);
    for (const auto& e : u.slots)
        if (e.number >= 0 && size_t(e.number) < cat.slots.size())
            restore_slot(cat.slots[size_t(e.number)], e.before, e.after);
}
