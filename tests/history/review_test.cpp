// The review's checks and groups on small catalogues.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "history/review.h"
#include "history/review_fixture.h"

namespace {

using namespace review_fixture;
using Strings = std::vector<std::string>;

// Counts and message lists default to none, so a case states only what its edit should cause.
// Messages are compared word for word, the groups only by size.
struct Case {
    const char* what;
    std::function<void(Catalogue&)> edit;
    Strings refusals, warnings;
    size_t prices = 0, added = 0, removed = 0, other = 0;
};

}  // namespace

TEST(Review, ChecksAndGroups)
{
    // Percentages are taken from the earlier current price: 10.00 to 16.00 is +60 %, and 6.00 to
    // 2.70 is -55 %. A change of exactly half, 10.00 to 15.00, gives no warning.
    const Case cases[] = {
        {"nothing changed", [](Catalogue&) {}},
        {"a 60 % rise of the current price",
         [](Catalogue& k) { k.items[1].price = 16.0; },
         {},
         {"Kawa: cena 10.00 zł → 16.00 zł (+60 %)"},
         1},
        {"a 60 % rise through the pending price",
         [](Catalogue& k) { k.items[1].new_price = 1600; },
         {},
         {"Kawa: cena 10.00 zł → 16.00 zł (+60 %)"},
         1},
        {"half exactly is no warning", [](Catalogue& k) { k.items[1].price = 15.0; }, {}, {}, 1},
        {"a 55 % fall",
         [](Catalogue& k) { k.items[2].new_price = 270; },
         {},
         {"Herbata: cena 6.00 zł → 2.70 zł (-55 %)"},
         1},
        {"the current price falls under a pending price that stays",
         [](Catalogue& k) {
             // The pending 10.00 equals the earlier price, so only the fall to 4.00 is warned
             // about; the later rise from 4.00 to 10.00 adds no second line.
             k.items[1].price = 4.0;
             k.items[1].new_price = 1000;
         },
         {},
         {"Kawa: cena 10.00 zł → 4.00 zł (-60 %)"},
         1},
        {"VAT changes", [](Catalogue& k) { k.items[3].vat = "B"; }, {}, {"Woda: stawka VAT A → B"}, 0, 0, 0, 1},
        {"price 0 on a menu", [](Catalogue& k) { k.items[5].price = 0; }, {}, {"Ciastko: cena 0.00 zł w menu"}, 1},
        {"price 0 of an item only a set holds",
         [](Catalogue& k) {
             // Herbata leaves the plain key, where Ciastko takes its place, and is held only by
             // the set. Its zero price is warned about all the same, and also lowers the set's sum
             // to 10.00 + 0.00, under its own 12.00, which is a refusal.
             k.slots[0].items[1] = 5;
             k.slots[0].items[2] = 0;
             k.items[2].price = 0;
         },
         {"Cena zestawu wyższa niż suma jego pozycji: Śniadanie (12.00 zł > 10.00 zł)"},
         {"Herbata: cena 0.00 zł w menu"},
         1,
         0,
         0,
         1},
        {"price 0 off the menus is fine", [](Catalogue& k) { k.items[3].price = 0; }, {}, {}, 1},
        {"a set at 0",
         [](Catalogue& k) {
             k.slots[5].new_price = 0;
             k.slots[5].pricing_kind = 0;
         },
         {},
         {"Śniadanie: zestaw z ceną 0.00 zł w menu"},
         1},
        {"a new item, a removed one, a new name",
         [](Catalogue& k) {
             // Giving a name makes an item exist and clearing it removes the item; a changed
             // receipt name falls in the other group.
             k.items[4].name = "Sok";
             k.items[4].price = 7.0;
             k.items[3].name.clear();
             k.items[2].receipt_name = "HERBATA";
         },
         {},
         {},
         0,
         1,
         1,
         1},
        {"the new-prices date moves", [](Catalogue& k) { k.new_prices_date = day(2027, 3, 2); }, {}, {}, 0, 0, 0, 1},
        {"a new-prices date in the past",
         [](Catalogue& k) { k.new_prices_date = day(2027, 2, 1); },
         {"Data nowych cen wcześniejsza niż dzisiaj: 2027-02-01"},
         {},
         0,
         0,
         0,
         1},
        {"no new-prices date", [](Catalogue& k) { k.new_prices_date = 0; }, {"Brak daty nowych cen"}, {}, 0, 0, 0, 1},
        {"a set above the sum of its items",
         [](Catalogue& k) { k.slots[5].new_price = 1700; },
         {"Cena zestawu wyższa niż suma jego pozycji: Śniadanie (17.00 zł > 16.00 zł)"},
         {},
         1},
    };
    // A fixed day keeps the date checks independent of the clock. It lies before the fixture's
    // 2027-03-01, so an unedited date passes, and after 2027-02-01, which is refused.
    const core::Day today = day(2027, 2, 10);
    auto base = small();
    const history::Snapshot before = history::snapshot_of(*base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built afresh for each case, or the edits would pile up; the earlier snapshot is shared
        // by all of them.
        auto k = small();
        c.edit(*k);
        history::Review r = history::review_of(*k, history::snapshot_of(*k), &before, today);
        EXPECT_FALSE(r.first);
        EXPECT_EQ(r.refusals, c.refusals);
        EXPECT_EQ(r.warnings, c.warnings);
        EXPECT_EQ(r.prices.size(), c.prices);
        EXPECT_EQ(r.added.size(), c.added);
        EXPECT_EQ(r.removed.size(), c.removed);
        EXPECT_EQ(r.other.size(), c.other);
        // Warnings alone do not refuse the list.
        EXPECT_EQ(r.refused(), !c.refusals.empty());
    }
}

TEST(Review, PriceRowAndFirstSending)
{
    auto k = small();
    const history::Snapshot before = history::snapshot_of(*k);
    k->items[1].price = 11.0;
    k->items[1].new_price = 1250;
    history::Review r = history::review_of(*k, history::snapshot_of(*k), &before, day(2027, 2, 10));
    ASSERT_EQ(r.prices.size(), 1u);
    const history::PriceRow& p = r.prices[0];
    EXPECT_EQ(p.name, "Kawa");
    // Current and pending price share one row, in grosze: 10.00 to 11.00 now, and none (0) to
    // 12.50 from the new-prices date.
    EXPECT_EQ(std::vector<long long>({p.price_before, p.price_after, p.new_before, p.new_after}),
              std::vector<long long>({1000, 1100, 0, 1250}));
    EXPECT_EQ(p.takes_effect, day(2027, 3, 1));

    // Nothing to compare with: only the counts and the checks of the list itself.
    k->items[5].price = 0;
    // Kawa's price was edited above, yet with a null earlier snapshot it does not count as a
    // change, while Ciastko's zero price still brings its warning.
    history::Review first = history::review_of(*k, history::snapshot_of(*k), nullptr, day(2027, 2, 10));
    EXPECT_TRUE(first.first);
    EXPECT_EQ(first.products, 4);
    EXPECT_EQ(first.sets, 1);
    EXPECT_TRUE(first.no_changes());
    EXPECT_EQ(first.warnings, Strings{"Ciastko: cena 0.00 zł w menu"});
}
