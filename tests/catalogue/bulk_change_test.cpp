#include <gtest/gtest.h>

#include "catalogue/catalogue.h"
#include "catalogue/bulk_change.h"

#include <map>

namespace {

using R = BulkRounding;

struct PriceCase {
    int old_price;
    BulkKind kind;
    bool up;
    int value;
    R rounding;
    int want;
};

TEST(BulkPrice, RoundsInTheDirectionOfTheChange)
{
    const BulkKind P = BulkKind::Percent, A = BulkKind::Amount;
    const PriceCase cases[] = {
        // Percent, plain rounding half away from zero.
        {1000, P, true, 1000, R::To001, 1100},   // exact: no floating-point 1100.0000001
        {1226, P, true, 1000, R::To001, 1349},   // 1348.6
        {1225, P, false, 1000, R::To001, 1103},  // 1102.5: half away from zero
        {999, P, true, 250, R::To001, 1024},     // 2.5 %: 1023.975
        // Steps: a rise up to the step, a fall down to it.
        {1000, P, true, 1000, R::To010, 1100},  // already on a step stays
        {1226, P, true, 0, R::To010, 1230},
        {1226, P, false, 0, R::To010, 1220},
        {1226, P, true, 0, R::To050, 1250},
        {1226, P, false, 0, R::To050, 1200},
        {1226, P, true, 0, R::To100, 1300},
        {1226, P, false, 0, R::To100, 1200},
        // Endings.
        {1226, P, true, 0, R::End90, 1290},
        {1226, P, false, 0, R::End90, 1190},
        {1290, P, true, 0, R::End90, 1290},  // on the ending stays
        {1226, P, true, 0, R::End99, 1299},
        {1226, P, false, 0, R::End99, 1199},
        {1150, P, true, 1000, R::End90, 1290},  // 12.65 -> 12.90
        {1200, P, false, 1000, R::End90, 990},  // 10.80 -> 9.90
        // Amounts.
        {1226, A, true, 50, R::To001, 1276},
        {1226, A, false, 226, R::To100, 1000},
        {1226, A, false, 1226, R::To001, 0},  // falls to 0: skipped
        {500, A, false, 600, R::To001, 0},    // below 0: skipped
        {100, P, false, 10000, R::To001, 0},  // -100 %
        // The floor of 0.10 zł, and a fall never ends above the old price.
        {20, P, false, 9000, R::To001, 10},  // 0.02 -> 0.10
        {50, P, false, 1000, R::End90, 10},  // 0.45 -> -0.10 -> 0.10
        {8, P, false, 1000, R::To001, 8},    // 0.08 falls: the floor would raise it
        {5, P, true, 1000, R::To001, 10},    // a rise from below the floor
        {15, A, false, 10, R::To001, 10},
    };
    for (const auto& c : cases) {
        BulkChange ch;
        ch.kind = c.kind;
        ch.up = c.up;
        ch.value = c.value;
        ch.rounding = c.rounding;
        EXPECT_EQ(bulk_price(c.old_price, ch), c.want)
            << c.old_price << (c.up ? " +" : " -") << c.value << " rounding " << int(c.rounding);
    }
}

class BulkPlan : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_catalogue();
        item(1, "Żurek", 12.26);
        item(2, "Barszcz", 10.00);
        item(3, "Rosół", 9.00);
        item(4, "Woda", 0.0);

        kat.highest_item = 5;
    }
    static void item(int i, const char* name, double price)
    {
        kat.items[i].name = name;
        kat.items[i].price = price;
        kat.items[i].price_text = name;
    }
    static void set(int code, int kind, int price, std::initializer_list<int> parts)
    {
        MenuSlot& s = kat.slots[code];
        s.name = "S" + std::to_string(code);
        s.pricing_kind = kind;
        s.new_price = price;
        int k = 0;
        for (int p : parts) s.items[k++] = p;
    }
    static BulkChange rise(int pct, BulkTarget t = BulkTarget::Current)
    {
        BulkChange c;
        c.value = pct * 100;
        c.rounding = R::End90;
        c.target = t;
        return c;
    }
    static const BulkRow* row(const std::vector<BulkRow>& rows, int item, int slot = -1)
    {
        for (const auto& r : rows)
            if ((item && r.item == item) || (slot >= 0 && r.slot == slot)) return &r;
        return nullptr;
    }
};

TEST_F(BulkPlan, SkipsWithReasonsAndKeepsTheRest)
{
    kat.items[3].promo_source = 2;  // a mirror of item 2
    auto rows = bulk_plan(kat, {1, 3, 4}, {}, rise(10));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(row(rows, 1)->old_price, 1226);
    EXPECT_EQ(row(rows, 1)->new_price, 1390);  // 13.486 -> 13.90
    EXPECT_EQ(row(rows, 1)->skip, "");
    EXPECT_EQ(row(rows, 3)->skip, "lustro pozycji 2");
    EXPECT_EQ(row(rows, 4)->skip, "brak ceny");
    EXPECT_EQ(row(rows, 4)->new_price, 0);

    BulkChange cut;
    cut.kind = BulkKind::Amount;
    cut.up = false;
    cut.value = 1100;
    rows = bulk_plan(kat, {2, 1}, {}, cut);
    EXPECT_EQ(row(rows, 2)->skip, "cena spadłaby do 0 lub poniżej");
    EXPECT_EQ(row(rows, 2)->new_price, 1000);
    EXPECT_EQ(row(rows, 1)->new_price, 126);
}

TEST_F(BulkPlan, PendingStartsFromThePendingPrice)
{
    kat.items[1].new_price = 1500;
    auto rows = bulk_plan(kat, {1, 2}, {}, rise(10, BulkTarget::Pending));
    EXPECT_EQ(row(rows, 1)->old_price, 1500);
    EXPECT_EQ(row(rows, 1)->new_price, 1690);  // 16.50 -> 16.90
    EXPECT_EQ(row(rows, 2)->old_price, 1000);  // no pending: the current price
    EXPECT_EQ(row(rows, 2)->new_price, 1190);

    BulkUndo u = bulk_apply(kat, rows, BulkTarget::Pending);
    EXPECT_EQ(kat.items[1].new_price, 1690);
    EXPECT_EQ(kat.items[2].new_price, 1190);
    EXPECT_DOUBLE_EQ(kat.items[2].price, 10.00);  // current prices untouched
    kat.items[2].new_price = 1250;                // edited since
    bulk_undo(kat, u);
    EXPECT_EQ(kat.items[1].new_price, 1500);
    EXPECT_EQ(kat.items[2].new_price, 1250);
}

TEST_F(BulkPlan, CurrentPricesAndTheirTextComeBackOnUndo)
{
    auto rows = bulk_plan(kat, {1, 2}, {}, rise(10));
    BulkUndo u = bulk_apply(kat, rows, BulkTarget::Current);
    EXPECT_DOUBLE_EQ(kat.items[1].price, 13.90);
    EXPECT_EQ(kat.items[1].price_text, "13.90");
    EXPECT_EQ(kat.items[1].new_price, 0);
    bulk_undo(kat, u);
    EXPECT_DOUBLE_EQ(kat.items[1].price, 12.26);
    EXPECT_EQ(kat.items[1].price_text, "Żurek");
    EXPECT_DOUBLE_EQ(kat.items[2].price, 10.00);
}

TEST_F(BulkPlan, GroupMembersChangeTogetherOnce)
{
    kat.groups[1].name = "Zupy";
    kat.groups[1].new_price = 1100;
    kat.group_count = 1;
    kat.items[2].group = 1;
    kat.items[3].group = 1;
    // Only one member named; the other comes along, both from the group's price, once.
    auto rows = bulk_plan(kat, {3, 3, 2}, {}, rise(10, BulkTarget::Pending));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(row(rows, 2)->new_price, 1290);  // 12.10 -> 12.90
    EXPECT_EQ(row(rows, 3)->new_price, 1290);
    BulkUndo u = bulk_apply(kat, rows, BulkTarget::Pending);
    EXPECT_EQ(kat.groups[1].new_price, 1290);
    EXPECT_EQ(kat.items[2].new_price, 1290);
    bulk_undo(kat, u);
    EXPECT_EQ(kat.groups[1].new_price, 1100);
    EXPECT_EQ(kat.items[2].new_price, 0);
    EXPECT_EQ(kat.items[3].new_price, 0);

    // Current prices: each member from its own price, each once.
    rows = bulk_plan(kat, {2}, {}, rise(10));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(row(rows, 2)->new_price, 1190);
    EXPECT_EQ(row(rows, 3)->new_price, 990);
}

// A group without a pending price starts from the member its row shows (else its lowest
// member); each row keeps its own old price, and the one that moves by more than half is
// flagged. A group's own pending price comes first.
TEST_F(BulkPlan, AGroupStartsFromItsOwnPrice)
{
    kat.groups[1].name = "Zupy";
    kat.group_count = 1;
    kat.items[2].group = 1;  // 10.00
    kat.items[3].group = 1;  //  9.00
    struct Case {
        std::map<int, int> rows;
        int group_price;
        int want;
    };
    const Case cases[] = {
        {{{1, 3}}, 0, 990},      // the row shows Rosół: 9.00 -> 9.90
        {{}, 0, 1190},           // no row: Barszcz, the lowest member
        {{{1, 1}}, 0, 1190},     // an item outside the group is no group row
        {{{1, 3}}, 1500, 1690},  // the group's pending price
    };
    for (const Case& c : cases) {
        kat.groups[1].new_price = c.group_price;
        auto rows = bulk_plan(kat, {3}, {}, rise(10, BulkTarget::Pending), c.rows);
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(row(rows, 2)->old_price, 1000);
        EXPECT_EQ(row(rows, 3)->old_price, 900);
        EXPECT_EQ(row(rows, 2)->current, 1000);
        for (int i : {2, 3}) {
            EXPECT_EQ(row(rows, i)->new_price, c.want) << i;
            EXPECT_EQ(row(rows, i)->group, 1);
        }
    }
    kat.groups[1].new_price = 0;
    kat.items[2].price = 4.0;
    auto rows = bulk_plan(kat, {2}, {}, rise(10, BulkTarget::Pending), {{1, 3}});
    EXPECT_TRUE(bulk_large_change(*row(rows, 2)));   // 4.00 -> 9.90
    EXPECT_FALSE(bulk_large_change(*row(rows, 3)));  // 9.00 -> 9.90
}

// The undo works on what the change left after it was read back, field by field: fields the
// read derived go back too, and a field edited since keeps its later value, a pending price
// with its option values as one.
TEST_F(BulkPlan, UndoGoesBackFieldByFieldFromTheReadBackState)
{
    const Catalogue before = kat;
    auto rows = bulk_plan(kat, {1, 2, 3}, {}, rise(10, BulkTarget::Pending));
    bulk_apply(kat, rows, BulkTarget::Pending);
    // What a read derives: option values from the pending price, a mirror's copy.
    for (int i : {1, 2, 3}) kat.items[i].new_option_extra = kat.items[i].new_option_value = kat.items[i].new_price;
    kat.items[5] = kat.items[1];
    kat.items[5].promo_source = 1;
    const BulkUndo u = bulk_difference(before, kat);
    EXPECT_EQ(u.items.size(), 4u);

    kat.items[2].new_price = 1250;       // edited since: the pending price and its values stay
    kat.items[3].name = "Rosół domowy";  // renamed since: the name stays, the price goes back
    bulk_undo(kat, u);
    EXPECT_EQ(kat.items[1], before.items[1]);
    EXPECT_EQ(kat.items[5], before.items[5]);
    EXPECT_EQ(kat.items[2].new_price, 1250);
    EXPECT_EQ(kat.items[2].new_option_extra, 1190);
    EXPECT_EQ(kat.items[3].name, "Rosół domowy");
    EXPECT_EQ(kat.items[3].new_price, 0);
    EXPECT_EQ(kat.items[3].new_option_value, 0);
}

TEST_F(BulkPlan, SetsFollowTheirRulesAndTheirSum)
{
    set(10, 2, 1800, {1, 2});  // fixed, sum 22.26
    set(11, 0, 2226, {1, 2});  // the sum
    set(12, 1, 2100, {1, 2});  // a discount off the sum
    kat.slots[12].price = 126;
    set(13, 2, 2200, {1, 2});   // fixed, would end above its sum
    set(14, 2, 0, {1});         // no set price yet: takes the sum
    set(405, 0, 1800, {1, 2});  // upper menu 4: always a set price
    auto rows = bulk_plan(kat, {}, {10, 11, 12, 13, 14, 405}, rise(10));
    EXPECT_EQ(row(rows, 0, 10)->new_price, 1990);
    EXPECT_EQ(row(rows, 0, 10)->name, "Zestaw S10");
    EXPECT_EQ(row(rows, 0, 11)->skip, "cena zestawu to suma składników");
    EXPECT_EQ(row(rows, 0, 12)->skip, "cena zestawu to suma składników");
    EXPECT_EQ(row(rows, 0, 13)->skip, "cena zestawu byłaby wyższa niż suma składników");
    EXPECT_EQ(row(rows, 0, 14)->skip, "cena zestawu to suma składników");
    EXPECT_EQ(row(rows, 0, 405)->new_price, 1990);

    // With its items raised in the same change the sum grows and set 13 may follow.
    rows = bulk_plan(kat, {1, 2}, {13}, rise(10));
    EXPECT_EQ(row(rows, 0, 13)->new_price, 2490);  // sum 13.90 + 11.90 = 25.80
    BulkUndo u = bulk_apply(kat, rows, BulkTarget::Current);
    EXPECT_EQ(kat.slots[13].new_price, 2490);
    bulk_undo(kat, u);
    EXPECT_EQ(kat.slots[13].new_price, 2200);
}

}  // namespace
