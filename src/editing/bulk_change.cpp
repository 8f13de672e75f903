/*
 * Raises or lowers many catalogue prices at once in three steps: bulk_plan works out the rows
 * without touching the catalogue, bulk_apply writes those that carry no skip reason and returns
 * what it replaced, and bulk_undo puts the old values back. The arithmetic is done on integers in
 * 1/10000 of a grosz, so percentages lose nothing before rounding. Items are planned before sets,
 * because a set's new price is checked against the amounts its components will have afterwards.
 * The target given to bulk_apply must be the one the plan was made for, since the rows do not
 * record it.
 */
#include "editing/bulk_change.h"

#include <algorithm>
#include <map>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"
#include "core/numbers.h"

namespace {

constexpr long long kExact = 10000;  // the raw result is kept in 1/10000 of a grosz
constexpr int kSetComponents = 8;

// Division in C++ truncates toward zero, so a negative inexact quotient needs one less:
// floor_div(-13, 10) is -2, and ceil_div(13, 10), built on it, is 2.
long long floor_div(long long a, long long b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
long long ceil_div(long long a, long long b) { return -floor_div(-a, b); }

// Raw result in 1/10000 grosz.
long long raw_price(int old_price, const BulkChange& c)
{
    long long old = old_price;
    if (c.kind == BulkKind::Percent) {
        // A value of 1000 is 10%: 1250 grosze raised gives 1250 × 11000 = 13750000, that is 1375
        // grosze in the 1/10000 scale.
        long long factor = c.up ? 10000 + c.value : 10000 - c.value;  // hundredths of a percent
        return old * factor;
    }
    return (c.up ? old + c.value : old - c.value) * kExact;
}

long long rounded(long long raw, const BulkChange& c)
{
    auto to_step = [&](long long step) {
        long long unit = step * kExact;
        return (c.up ? ceil_div(raw, unit) : floor_div(raw, unit)) * step;
    };
    // Takes the nearest price of the form k × 100 + ending in the direction of the change. For
    // 1375 grosze, raised with ending 99, (1375 - 99) / 100 rounds up to 13 and gives 1399.
    // Lowering to 50 grosze gives k = -1 and so -1 grosz, which bulk_price brings up to at least
    // kBulkMinPrice.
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

// The sum of a set's components: pending prices, else current ones; `changed` overrides an
// item's amount with what the change gives it.
int set_sum(const Catalogue& cat, const MenuSlot& s, const std::map<int, int>& changed)
{
    long long sum = 0;
    int n = 0;
    for (int e : s.items) {
        // A 0 or an unnamed item ends the list, while an out-of-range number is merely passed
        // over; at most kSetComponents items count.
        if (e == 0 || n == kSetComponents) break;
        if (e < 1 || e > kMaxItem) continue;
        const CatalogueItem& it = cat.items[size_t(e)];
        if (it.name.empty()) break;
        ++n;
        auto f = changed.find(e);
        sum += f != changed.end() ? f->second : pending_or_current(it);
    }
    return int(std::min<long long>(sum, 1LL << 30));
}

std::string set_name(const Catalogue& cat, const MenuSlot& s)
{
    if (!s.name.empty()) return s.name;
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
    if (raw <= 0) return 0;
    // The minimum is applied first and the old price last, so a lowering does not raise a price
    // that already lies below the minimum.
    long long r = std::max<long long>(rounded(raw, c), kBulkMinPrice);
    if (!c.up) r = std::min<long long>(r, old_price);
    return int(std::min<long long>(r, 1LL << 30));
}

std::vector<BulkRow> bulk_plan(const Catalogue& cat, const std::vector<int>& items,
                               const std::vector<int>& sets, const BulkChange& c)
{
    // Whole groups, in the order their first member came; each item once.
    std::vector<int> order;
    std::set<int> seen;
    auto add = [&](int i) {
        if (i < 1 || i > kMaxItem || cat.items[size_t(i)].name.empty() || !seen.insert(i).second) return;
        order.push_back(i);
    };
    for (int i : items) {
        if (i < 1 || i > kMaxItem || seen.count(i)) continue;
        int g = cat.items[size_t(i)].name.empty() ? 0 : cat.items[size_t(i)].group;
        if (g < 1 || g > kMaxGroup) {
            add(i);
            continue;
        }
        // The chosen item goes in before its group's other members, so in a pending change its
        // price is the starting one when the group has none.
        add(i);
        for (int k = 1; k <= kMaxItem; ++k)
            if (cat.items[size_t(k)].group == g) add(k);
    }

    const bool pending = c.target == BulkTarget::Pending;
    std::vector<BulkRow> rows;
    std::map<int, int> amounts;   // item -> the amount sets add after the change
    std::map<int, int> group_new; // group -> its one new pending price (0: skipped)
    std::map<int, int> group_old;
    for (int i : order) {
        const CatalogueItem& it = cat.items[size_t(i)];
        BulkRow r;
        r.item = i;
        r.name = it.name;
        int g = it.group >= 1 && it.group <= kMaxGroup ? it.group : 0;
        r.old_price = pending ? pending_or_current(it) : current_grosze(it);
        if (pending && g) {
            // The group's price, worked out once from the group's pending price or from
            // its first member's.
            if (!group_old.count(g)) {
                int start = cat.groups[size_t(g)].new_price > 0 ? cat.groups[size_t(g)].new_price : r.old_price;
                group_old[g] = start;
                group_new[g] = start > 0 ? bulk_price(start, c) : 0;
            }
            // Each member shows the group's price as its old one, even where its own differs.
            r.old_price = group_old[g];
        }
        r.new_price = r.old_price;
        if (it.promo_source > 1)
            r.skip = "lustro pozycji " + std::to_string(it.promo_source);
        else if (r.old_price <= 0)
            r.skip = "brak ceny";
        else {
            int n = pending && g ? group_new[g] : bulk_price(r.old_price, c);
            if (n <= 0)
                r.skip = "cena spadłaby do 0 lub poniżej";
            else
                r.new_price = n;
        }
        if (r.skip.empty()) {
            // set_sum counts an item at its pending price when there is one, so a change to the
            // current price enters the sum only for items without one.
            if (pending)
                amounts[i] = r.new_price;
            else if (it.new_price <= 0)
                amounts[i] = r.new_price;
        }
        rows.push_back(r);
    }

    std::set<int> seen_sets;
    for (int code : sets) {
        if (code < 0 || code >= kSlots || !seen_sets.insert(code).second) continue;
        const MenuSlot& s = cat.slots[size_t(code)];
        BulkRow r;
        r.slot = code;
        r.name = "Zestaw " + set_name(cat, s);
        r.old_price = r.new_price = s.new_price;
        if (set_priced_as_sum(s, code))
            r.skip = "cena zestawu to suma składników";
        else if (s.new_price <= 0)
            r.skip = "brak ceny";
        else {
            // The limit uses the components' amounts after the change: a set raised to 2600 is
            // skipped when its components would come to 2500.
            int n = bulk_price(s.new_price, c);
            if (n <= 0)
                r.skip = "cena spadłaby do 0 lub poniżej";
            else if (n > set_sum(cat, s, amounts))
                r.skip = "cena zestawu byłaby wyższa niż suma składników";
            else
                r.new_price = n;
        }
        rows.push_back(r);
    }
    return rows;
}

BulkUndo bulk_apply(Catalogue& cat, const std::vector<BulkRow>& rows, BulkTarget target)
{
    BulkUndo u;
    std::set<int> groups;
    for (const BulkRow& r : rows) {
        if (!r.skip.empty() || r.new_price == r.old_price) continue;
        if (r.slot >= 0 && r.slot < kSlots) {
            MenuSlot& s = cat.slots[size_t(r.slot)];
            // The entry is made before the write, while s.new_price still holds the old value. Its
            // first field tells bulk_undo what was changed: 0 current price, 1 pending price, 2
            // group, 3 set.
            u.entries.push_back({3, r.slot, double(s.new_price), double(r.new_price), {}});
            s.new_price = r.new_price;
            continue;
        }
        if (r.item < 1 || r.item > kMaxItem) continue;
        CatalogueItem& it = cat.items[size_t(r.item)];
        if (target == BulkTarget::Current) {
            double z = r.new_price / 100.0;
            u.entries.push_back({0, r.item, it.price, z, it.price_text});
            it.price = z;
            it.price_text = core::money_text(z);
        } else {
            u.entries.push_back({1, r.item, double(it.new_price), double(r.new_price), {}});
            it.new_price = r.new_price;
            int g = it.group;
            // insert succeeds once per group, so the first member written sets the group's price
            // and the group gets a single undo entry.
            if (g >= 1 && g <= kMaxGroup && groups.insert(g).second) {
                PriceGroup& pg = cat.groups[size_t(g)];
                u.entries.push_back({2, g, double(pg.new_price), double(r.new_price), {}});
                pg.new_price = r.new_price;
            }
        }
    }
    return u;
}

void bulk_undo(Catalogue& cat, const BulkUndo& u)
{
    // Entries are taken back newest first. A value is restored only if it still equals what the
    // change wrote, which keeps edits made since. The numbers serve as indexes without a range
    // test here, relying on the one in bulk_apply.
    for (auto e = u.entries.rbegin(); e != u.entries.rend(); ++e) {
        switch (e->kind) {
        case 0: {
            CatalogueItem& it = cat.items[size_t(e->number)];
            if (it.price != e->new_value) break;
            it.price = e->old_value;
            it.price_text = e->old_text;
            break;
        }
        case 1: {
            CatalogueItem& it = cat.items[size_t(e->number)];
            if (it.new_price == int(e->new_value)) it.new_price = int(e->old_value);
            break;
        }
        case 2: {
            PriceGroup& g = cat.groups[size_t(e->number)];
            if (g.new_price == int(e->new_value)) g.new_price = int(e->old_value);
            break;
        }
        case 3: {
            MenuSlot& s = cat.slots[size_t(e->number)];
            if (s.new_price == int(e->new_value)) s.new_price = int(e->old_value);
            break;
        }
        default:
            break;
        }
    }
}
