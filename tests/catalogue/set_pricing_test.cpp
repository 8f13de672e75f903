/*
 * Prices sets, menu slots that list several items, in whole grosze. The helpers build a small
 * catalogue and fill slots in it; set_pricing works out sum, price, discount and validity from a
 * slot without changing anything, and normalise_sets stores such results. It writes the price and
 * kind to the slot but the discount, in złote, to the set's first component. Slots in the 400s and
 * 500s have a fixed kind that overrides the stored one.
 */
#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"

namespace {

// Components 1 (10.00 zł) and 2 (5.50 zł now, 6.00 zł pending): the sum is 16.00 zł.
Catalogue two_items()
{
    Catalogue k;
    k.items[1].name = "Zupa";
    k.items[1].price = 10.00;
    k.items[2].name = "Kompot";
    k.items[2].price = 5.50;
    k.items[2].new_price = 600;
    return k;
}

// Writes over the leading entries and adds no positions, so the list must fit the slot's existing
// ones, and entries beyond it keep their values. The returned reference points into k.
MenuSlot& set(Catalogue& k, int code, int kind, int price, int new_price, std::vector<int> items = {1, 2})
{
    MenuSlot& s = k.slots[size_t(code)];
    s.value = 1;
    s.name = "Obiad";
    s.pricing_kind = kind;
    s.price = price;
    s.new_price = new_price;
    for (size_t e = 0; e < items.size(); ++e) s.items[e] = items[e];
    return s;
}

}  // namespace

TEST(SetPricing, PriceDiscountKindAndValidity)
{
    struct Case {
        const char* what;
        int code, kind, price, new_price;
        SetPricing expected;  // kind, sum, price, discount, valid, first
    } cases[] = {
        {"advertised, none set: the sum", 101, 2, 0, 0, {2, 1600, 1600, 0, true, 1}},
        {"advertised below the sum", 101, 2, 0, 1500, {2, 1600, 1500, 100, true, 1}},
        {"advertised at the sum", 101, 2, 0, 1600, {2, 1600, 1600, 0, true, 1}},
        {"advertised above the sum: invalid", 101, 2, 0, 1700, {2, 1600, 1700, -100, false, 1}},
        {"discount from the set price", 101, 1, 0, 1450, {1, 1600, 1450, 150, true, 1}},
        {"discount of the slot's price wins", 101, 1, 200, 1450, {1, 1600, 1400, 200, true, 1}},
        {"discount kind, no set price: the slot's price off the sum", 101, 1, 200, 0, {1, 1600, 1400, 200, true, 1}},
        {"discount kind, neither: the sum", 101, 1, 0, 0, {1, 1600, 1600, 0, true, 1}},
        {"sum kind: the slot's price is the discount", 101, 0, 300, 999, {0, 1600, 1600, 300, true, 1}},
        {"unknown kind keeps the set price", 101, 7, 300, 999, {7, 1600, 999, 0, true, 1}},
        {"400s are advertised whatever is stored", 405, 0, 300, 1700, {2, 1600, 1700, -100, false, 1}},
        {"500s are sums whatever is stored", 512, 2, 0, 1700, {0, 1600, 1600, 0, true, 1}},
    };
    // For kind 1 the slot's own price is a discount and beats the set price: 1600 - 200 = 1400,
    // although 1450 is stored. Without it the discount follows from the set price, 1600 - 1450 =
    // 150. Kind 0 leaves the price at the sum and reports the discount beside it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Catalogue k = two_items();
        // A copy, not a reference: it must hold the slot as it was before pricing for the
        // comparisons below to mean anything.
        const MenuSlot before = set(k, c.code, c.kind, c.price, c.new_price);
        const SetPricing p = set_pricing(k, c.code);
        EXPECT_EQ(p.kind, c.expected.kind);
        EXPECT_EQ(p.sum, c.expected.sum);
        EXPECT_EQ(p.price, c.expected.price);
        EXPECT_EQ(p.discount, c.expected.discount);
        EXPECT_EQ(p.valid, c.expected.valid);
        EXPECT_EQ(p.first, c.expected.first);
        // No other slot is filled, so the answer for the whole catalogue is this set's own.
        EXPECT_EQ(any_invalid_set_in(k), !c.expected.valid);
        // Working it out changes nothing.
        EXPECT_EQ(k.slots[size_t(c.code)].new_price, before.new_price);
        EXPECT_EQ(k.slots[size_t(c.code)].pricing_kind, before.pricing_kind);
        EXPECT_EQ(k.items[1].discount, 0);
    }
}

TEST(SetPricing, ComponentsEndAtAZeroEntryOrAMissingItemAndCountEight)
{
    Catalogue k = two_items();
    // At 1.00 apiece, the sum divided by 100 tells how many of these items were counted.
    for (int n = 3; n <= 12; ++n) {
        k.items[n].name = "P";
        k.items[n].price = 1.00;
    }
    // Removed and impossible entries are skipped; the list ends at 0.
    set(k, 7, 0, 0, 0, {kRemovedEntry, 1, 1500, 2, 0, 3});
    // 1500 is beyond the highest item number. Items 1 and 2 give 1000 + 600, and item 3 after the
    // 0 adds nothing.
    EXPECT_EQ(set_pricing(k, 7).sum, 1600);
    EXPECT_EQ(set_pricing(k, 7).first, 1);
    // An item that does not exist ends it too.
    set(k, 8, 0, 0, 0, {1, 50, 2});
    EXPECT_EQ(set_pricing(k, 8).sum, 1000);
    // At most eight.
    set(k, 9, 0, 0, 0, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    EXPECT_EQ(set_pricing(k, 9).sum, 800);
    // No components: nothing to add up.
    set(k, 10, 2, 0, 500, {});
    EXPECT_EQ(set_pricing(k, 10).sum, 0);
    // The advertised 500 lies above a sum of 0.
    EXPECT_FALSE(set_pricing(k, 10).valid);
    EXPECT_EQ(set_pricing(k, 10).first, 0);
}

TEST(SetPricing, NormalisingWritesEveryListedSetBack)
{
    // The four listed sets below start with different items (1, 4, 3 and 2), because discounts
    // land on the first component and a shared one could hold just one result.
    Catalogue k = two_items();
    k.items[3].name = "Chleb";
    k.items[3].price = 2.00;
    k.items[4].name = "Herbata";
    k.items[4].price = 3.00;
    set(k, 101, 1, 0, 1450);
    set(k, 102, 1, 250, 0, {4, 2});  // a discount, no set price stored yet
    set(k, 405, 0, 0, 0, {3, 1});
    set(k, 512, 2, 300, 0, {2});
    // Not a listed set: no name and a single entry.
    MenuSlot& key = set(k, 20, 2, 0, 0, {3});
    // set() names the slot "Obiad", so the name has to be cleared afterwards. Slot 512 has a
    // single entry too, but its name keeps it listed.
    key.name.clear();

    normalise_sets(k);
    EXPECT_EQ(k.slots[101].new_price, 1450);
    EXPECT_DOUBLE_EQ(k.items[1].discount, 1.50);
    // Items 4 and 2 add up to 300 + 600 = 900, less the discount of 250.
    EXPECT_EQ(k.slots[102].new_price, 650);  // the price drawn before the save
    EXPECT_DOUBLE_EQ(k.items[4].discount, 2.50);
    EXPECT_EQ(k.slots[405].pricing_kind, 2);
    EXPECT_EQ(k.slots[405].new_price, 1200);
    EXPECT_DOUBLE_EQ(k.items[3].discount, 0);
    EXPECT_EQ(k.slots[512].pricing_kind, 0);
    // The sum uses item 2's pending 6.00 rather than its current 5.50; the slot's 300 becomes the
    // discount of 3.00.
    EXPECT_EQ(k.slots[512].new_price, 600);
    EXPECT_DOUBLE_EQ(k.items[2].discount, 3.00);
    EXPECT_EQ(k.slots[20].new_price, 0);
    EXPECT_EQ(k.slots[20].pricing_kind, 2);

    // A second pass finds nothing to change.
    Catalogue once = k;
    // Slot 102 now stores both 250 and 650. The discount still wins, so 900 - 250 gives 650 again
    // instead of being taken off twice.
    normalise_sets(k);
    for (int c = 0; c < kSlots; ++c) {
        EXPECT_EQ(k.slots[size_t(c)].new_price, once.slots[size_t(c)].new_price) << c;
        EXPECT_EQ(k.slots[size_t(c)].pricing_kind, once.slots[size_t(c)].pricing_kind) << c;
    }
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(k.items[i].discount, once.items[i].discount) << i;
}
