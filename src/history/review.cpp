/*
 * Gathers what should be seen before a price list is sent: refusals, warnings and the changes
 * since an earlier snapshot. review_of takes the refusals from the catalogue and the rest from the
 * snapshots, so `sending` and `now` need to describe the same price list. Zero prices are checked
 * even without an earlier snapshot; with one, the lines of diff are sorted into price rows, added,
 * removed and other.
 */
#include "history/review.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"

namespace history {

namespace {

using history::Change;
using history::Entry;
using history::Field;
using history::price_text;

// What the register charges once the pending price applies.
long long effective(const Entry& e) { return e.new_price > 0 ? e.new_price : e.price; }

// The share is taken of the earlier price, so 1000 → 1500 is 0.5 but 1500 → 1000 only about 0.33.
// Prices of zero or less are left out, as no useful share can be worked out from them.
bool suspicious(long long before, long long after)
{
    if (before <= 0 || after <= 0 || before == after) return false;
    double share = std::fabs(double(after - before)) / double(before);
    return share > kSuspiciousShare;
}

std::string item_name(const Entry& e)
{
    if (!e.name.empty()) return e.name;
    return (e.set ? "zestaw " : "nr ") + std::to_string(e.number);
}

void refusals_of(const Catalogue& k, core::Day today, Review& r)
{
    // A date equal to today passes; only a missing or an earlier one is refused.
    if (k.new_prices_date == 0)
        r.refusals.push_back("Brak daty nowych cen");
    else if (k.new_prices_date < today)
        r.refusals.push_back("Data nowych cen wcześniejsza niż dzisiaj: " + core::date_to_text(k.new_prices_date));
    for (int code = 0; code < int(k.slots.size()); ++code) {
        const MenuSlot& s = k.slots[code];
        if (!is_listed_set(s)) continue;
        SetPricing p = set_pricing(k, code);
        if (p.valid) continue;
        std::string name = s.name;
        if (name.empty() && p.first > 0) name = k.items[p.first].name;
        r.refusals.push_back("Cena zestawu wyższa niż suma jego pozycji: " + name + " (" + price_text(p.price) + " > " +
                             price_text(p.sum) + ")");
    }
}

// A moved date moves every pending price, not only the changed ones.
void on_new_date(const history::Snapshot& now, Review& r)
{
    for (const Entry& e : now.entries) {
        // A pending price equal to the current one changes nothing on the day, so it gets no row.
        if (e.new_price <= 0 || e.new_price == e.price) continue;
        PriceRow row;
        row.set = e.set;
        row.number = e.number;
        row.name = item_name(e);
        // Before and after are equal because the row reports only the new day, held in
        // takes_effect. An item whose prices changed as well also gets a row in r.prices.
        row.price_before = row.price_after = e.price;
        row.new_before = row.new_after = e.new_price;
        row.takes_effect = now.new_prices_date;
        r.on_new_date.push_back(std::move(row));
    }
}

}  // namespace

std::string percent_text(long long before, long long after)
{
    // No percentage exists from a price of zero, and dividing by it has to be avoided.
    if (before == 0) return "";
    // 1000 → 1250 gives "+25 %". Only the plus is added by hand, since to_string writes the minus
    // itself. A tiny change either way rounds to "+0 %".
    long long p = std::llround(100.0 * double(after - before) / double(before));
    return (p >= 0 ? "+" : "") + std::to_string(p) + " %";
}

Review review_of(const Catalogue& sending, const history::Snapshot& now, const history::Snapshot* before,
                 core::Day today)
{
    Review r;
    r.first = before == nullptr;
    refusals_of(sending, today, r);

    // Sold at nothing: a set always stands on a menu, a product when a menu key lists it or
    // a set holds it.
    std::vector<bool> in_set(kMaxItem + 1, false);
    // Needs a pass of its own: products come before sets in the list, so in_set must be complete
    // before the first product is judged.
    for (const Entry& e : now.entries)
        if (e.set)
            for (int v : e.components)
                if (v >= 1 && v <= kMaxItem) in_set[v] = true;
    for (const Entry& e : now.entries) {
        ++(e.set ? r.sets : r.products);
        bool on_menu = e.set || !e.menu.empty() || (e.number >= 1 && e.number <= kMaxItem && in_set[e.number]);
        // The effective price is tested, so an item at 0 now with a pending price above 0 gives no
        // warning.
        if (effective(e) == 0 && on_menu)
            r.warnings.push_back(item_name(e) + (e.set ? ": zestaw z ceną " : ": cena ") + price_text(0) + " w menu");
    }
    if (!before) return r;

    std::vector<Change> all = history::diff(*before, now);
    std::map<std::pair<bool, int>, size_t> price_row;  // item -> its row of r.prices
    for (Change& c : all) {
        // Only lines of the register itself match here; a set at slot code 0 has the same number
        // but its `set` flag is true.
        if (c.number == 0 && !c.set && (c.field == Field::CenyOd || c.field == Field::Promocja)) {
            if (c.field == Field::CenyOd) on_new_date(now, r);
            r.other.push_back(std::move(c));
            continue;
        }
        switch (c.field) {
        case Field::Dodana: r.added.push_back(std::move(c)); break;
        case Field::Usunieta: r.removed.push_back(std::move(c)); break;
        case Field::Cena:
        case Field::NowaCena: {
            auto key = std::make_pair(c.set, c.number);
            // Cena and Nowa cena of one item come as two lines. The first builds a row with both
            // prices, so the second has nothing to add and would repeat the warning.
            if (price_row.count(key)) break;
            const Entry* a = before->find(c.set, c.number);
            const Entry* b = now.find(c.set, c.number);
            if (!a || !b) break;
            PriceRow row;
            row.set = c.set;
            row.number = c.number;
            row.name = item_name(*b);
            row.price_before = a->price;
            row.price_after = b->price;
            row.new_before = a->new_price;
            row.new_after = b->new_price;
            // Without a pending price there is no day to wait for, and 0 stands for that.
            row.takes_effect = b->new_price > 0 ? now.new_prices_date : 0;
            price_row[key] = r.prices.size();
            r.prices.push_back(std::move(row));
            // One warning per item: the price it ends at, else its current price.
            if (suspicious(effective(*a), effective(*b)))
                r.warnings.push_back(item_name(*b) + ": cena " + price_text(effective(*a)) + " → " +
                                     price_text(effective(*b)) + " (" + percent_text(effective(*a), effective(*b)) +
                                     ")");
            else if (suspicious(a->price, b->price))
                r.warnings.push_back(item_name(*b) + ": cena " + price_text(a->price) + " → " + price_text(b->price) +
                                     " (" + percent_text(a->price, b->price) + ")");
            break;
        }
        case Field::Vat:
            // The text is built before the move below, which may leave the strings of `c` empty.
            r.warnings.push_back(c.name + ": stawka VAT " + c.before + " → " + c.after);
            r.other.push_back(std::move(c));
            break;
        default: r.other.push_back(std::move(c)); break;
        }
    }
    return r;
}

}  // namespace history
