#include <gtest/gtest.h>

#include "app/program_state.h"
#include "catalogue/catalogue.h"
#include "editing/item_move.h"
#include "catalogue/price_rules.h"
#include "catalogue/group_sync.h"
#include "window/scrolling.h"

namespace {

// All four values are in grosze, and the first three are passed to price_click_step in this order.
struct ClickCase {
    int p, n, step, want;
};

TEST(PriceClickStep, AlternatesAndNeverGoesBelowTenGrosze)
{
    const ClickCase cases[] = {
        {1200, 0, 100, 1300},     // no pending price: step up
        {1200, 1300, 100, 1200},  // second click: back to the current price
        {1200, 1200, 100, 1300},  // pending equal to current counts as none
        {1200, 1500, 100, 1300},  // another pending price: stepped from the current one
        {1200, 0, -100, 1100},    // a price cut
        {5, 0, -100, 10},         // 0.05 zł cut by 1.00 stops at 10 grosze
        {50, 70, -100, 50},       // the cut would go below 10: back to the current price
        {0, 0, 0, 10},            // nothing priced: still 10 at least
    };
    for (const auto& c : cases)
        EXPECT_EQ(price_click_step(c.p, c.n, c.step), c.want) << c.p << " " << c.n << " " << c.step;
    // Three clicks from 12.00 by 1.00.
    int n = 0;
    // Each result goes back in as the pending price: 0 gives 1300, 1300 gives 1200, and 1200
    // equals the current price, so it counts as none and gives 1300 again.
    n = price_click_step(1200, n, 100);
    n = price_click_step(1200, n, 100);
    n = price_click_step(1200, n, 100);
    EXPECT_EQ(n, 1300);
}

TEST(PricingKind, CyclesThroughThree)
{
    EXPECT_EQ(next_pricing_kind(0), 1);
    EXPECT_EQ(next_pricing_kind(1), 2);
    EXPECT_EQ(next_pricing_kind(2), 0);
}

// The first argument is a bit mask: Shift 1, Ctrl 2, Alt 4. Ctrl+Alt, 6, returns the second
// argument unchanged.
TEST(WheelStep, ByModifierKeys)
{
    EXPECT_EQ(wheel_step(0, 25), 0);
    EXPECT_EQ(wheel_step(1, 25), 1);
    EXPECT_EQ(wheel_step(2, 25), 10);
    EXPECT_EQ(wheel_step(6, 25), 25);
    EXPECT_EQ(wheel_step(3, 25), 0);  // Shift+Ctrl does nothing
    EXPECT_EQ(wheel_step(4, 25), 0);  // Alt alone
}

// The flag swaps two cells: erodzaj answers only without it and erabat only with it. This fits
// wheel_slot, which takes Discount and refuses SaleMode.
TEST(WheelColumn, CellsByPage)
{
    EXPECT_EQ(wheel_column("enowacena", false), WheelColumn::NewPrice);
    EXPECT_EQ(wheel_column("erodzaj", false), WheelColumn::SaleMode);
    EXPECT_EQ(wheel_column("ecenamax", false), WheelColumn::MaxPrice);
    EXPECT_EQ(wheel_column("ecenamay", false), WheelColumn::MinPrice);
    EXPECT_EQ(wheel_column("erabat", false), WheelColumn::None);
    EXPECT_EQ(wheel_column("enowacena", true), WheelColumn::NewPrice);
    EXPECT_EQ(wheel_column("erabat", true), WheelColumn::Discount);
    EXPECT_EQ(wheel_column("erodzaj", true), WheelColumn::None);
    EXPECT_EQ(wheel_column("enazwa", false), WheelColumn::None);
}

class CatalogueTest : public ::testing::Test {
protected:
    // kat outlives each test, so an item or pending price left behind would change the next
    // result. Resetting after the test as well protects tests that do not use this fixture.
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
    // Returns a reference into kat itself, so callers can set further fields and later see what an
    // operation wrote. highest_item is only ever raised, which lets a test fill numbers in any
    // order.
    static CatalogueItem& item(int i, const char* name, double price)
    {
        CatalogueItem& it = kat.items[i];
        it.name = name;
        it.price = price;
        kat.highest_item = std::max(kat.highest_item, i);
        return it;
    }
};

TEST_F(CatalogueTest, WheelOnItemPrices)
{
    CatalogueItem& it = item(1, "Schabowy", 12.00);
    // With nothing pending the step starts from the current price: 1200 + 10 = 1210. The next turn
    // starts from that pending 1210.
    ASSERT_TRUE(wheel_item(1, WheelColumn::NewPrice, 10, 120, false));
    EXPECT_EQ(it.new_price, 1210);
    wheel_item(1, WheelColumn::NewPrice, 1, -120, false);
    EXPECT_EQ(it.new_price, 1209);
    it.new_price = 15;
    // 15 - 10 would be 5, so the result stops at the 10 grosze minimum.
    wheel_item(1, WheelColumn::NewPrice, 10, -120, false);
    EXPECT_EQ(it.new_price, 10);

    // Maximum: pending, else stored option, else the current price.
    wheel_item(1, WheelColumn::MaxPrice, 10, 120, false);
    EXPECT_EQ(it.new_option_extra, 1210);
    it.new_option_extra = 0;
    it.option_extra = 1500;
    wheel_item(1, WheelColumn::MaxPrice, 10, -120, false);
    EXPECT_EQ(it.new_option_extra, 1490);

    // Minimum: option_value is in złoty.
    it.option_value = 9.5;
    // 9.5 złoty becomes 950 grosze before the step of 1 is added.
    wheel_item(1, WheelColumn::MinPrice, 1, 120, false);
    EXPECT_EQ(it.new_option_value, 951);

    // False reports that nothing was handled. A step of 0 is what wheel_step gives for keys that
    // do nothing.
    EXPECT_FALSE(wheel_item(1, WheelColumn::None, 10, 120, false));
    EXPECT_FALSE(wheel_item(1, WheelColumn::NewPrice, 0, 120, false));
}

TEST_F(CatalogueTest, WheelOnSaleModeStaysWithinOneToFour)
{
    CatalogueItem& it = item(2, "Kompot", 4.00);
    it.sale_mode = kSaleMax;
    wheel_item(2, WheelColumn::SaleMode, 10, -120, false);  // towards the operator
    EXPECT_EQ(it.sale_mode, kSaleMax);
    wheel_item(2, WheelColumn::SaleMode, 10, 120, false);  // away
    EXPECT_EQ(it.sale_mode, kSaleWaga);
    it.sale_mode = kSaleSzt;
    wheel_item(2, WheelColumn::SaleMode, 10, 120, false);
    EXPECT_EQ(it.sale_mode, kSaleSzt);
}

TEST_F(CatalogueTest, WheelOnItemOfAGroupMovesTheGroupAndInGroupModeItsMembers)
{
    item(1, "Pierogi ruskie", 10.00).group = 3;
    item(2, "Pierogi z mięsem", 11.00).group = 3;
    item(3, "Barszcz", 6.00);
    kat.groups[3].name = "Pierogi";
    // Another group without a pending price, its members at different prices.
    item(4, "Woda", 5.00).group = 7;
    item(5, "Lemoniada", 9.00).group = 7;
    kat.groups[7].name = "Napoje";

    wheel_item(1, WheelColumn::NewPrice, 10, 120, false);
    EXPECT_EQ(kat.groups[3].new_price, 1010);
    EXPECT_EQ(kat.items[2].new_price, 0);  // group mode off: members keep theirs

    // The step continues from the pending 1010 to 1020, and item 2 receives that price although
    // its own current price is 11.00.
    wheel_item(1, WheelColumn::NewPrice, 10, 120, true);
    EXPECT_EQ(kat.groups[3].new_price, 1020);
    EXPECT_EQ(kat.items[2].new_price, 1020);
    EXPECT_EQ(kat.items[3].new_price, 0);
    // Only the turned item's group may spread its price. Group 7 has nothing pending, and copying
    // one member's price would wipe out the difference between 5.00 and 9.00.
    EXPECT_EQ(kat.groups[7].new_price, 0);
    EXPECT_EQ(kat.items[4].new_price, 0);
    EXPECT_EQ(kat.items[5].new_price, 0);

    // A sale-mode change with no pending price hands the current price to the group.
    kat.items[3].group = 4;
    kat.items[3].sale_mode = 1;
    wheel_item(3, WheelColumn::SaleMode, 10, -120, false);
    EXPECT_EQ(kat.groups[4].new_price, 600);
    EXPECT_EQ(kat.groups[4].sale_mode, 2);
}

// The direction of the copy depends on the group: the first item fills it, and the second, priced
// 12.00, takes the group's 1000 and weight.
TEST_F(CatalogueTest, GroupSyncSeedsAnEmptyGroupAndOtherwiseTakesFromIt)
{
    CatalogueItem& a = item(1, "Pierogi", 10.00);
    a.group = 2;
    a.weight = "250";
    a.promo_source = 1;
    grupa_sync(1);
    EXPECT_EQ(kat.groups[2].new_price, 1000);
    EXPECT_EQ(kat.groups[2].weight, "250");
    EXPECT_EQ(kat.groups[2].promo_source, 1);

    CatalogueItem& b = item(2, "Pierogi II", 12.00);
    b.group = 2;
    grupa_sync(2);
    EXPECT_EQ(b.new_price, 1000);
    EXPECT_EQ(b.weight, "250");

    CatalogueItem& c = item(3, "Zupa", 5.00);
    // Items in no group carry group 0, so storing a price there would tie unrelated items
    // together.
    grupa_sync(3);  // group 0 is not a group
    EXPECT_EQ(kat.groups[0].new_price, 0);
    EXPECT_EQ(c.new_price, 0);
}

TEST_F(CatalogueTest, WheelOnSetSlots)
{
    MenuSlot& s = kat.slots[102];
    s.pricing_kind = 2;
    s.new_price = 1500;
    wheel_slot(102, WheelColumn::NewPrice, 10, 120);
    EXPECT_EQ(s.new_price, 1510);
    // No set price of its own yet: the step starts from the sum the row shows.
    item(1, "Zupa", 10.00);
    s.items[0] = 1;
    s.new_price = 0;
    wheel_slot(102, WheelColumn::NewPrice, 10, 120);
    EXPECT_EQ(s.new_price, 1010);
    // For a discount, turning towards the operator raises the value, here from 0 to 10, and the
    // slot keeps it in price.
    wheel_slot(102, WheelColumn::Discount, 10, -120);
    EXPECT_EQ(s.price, 10);
    EXPECT_FALSE(wheel_slot(102, WheelColumn::SaleMode, 10, 120));
}

// The lowest place shows the last row at the viewport's bottom, whatever the rows' height.
TEST(Scrolling, OffsetsAndBar)
{
    EXPECT_EQ(lowest_offset(10, 30, 545), 0);  // all rows fit: no scrolling
    EXPECT_EQ(lowest_offset(18, 30, 545), 0);
    EXPECT_EQ(lowest_offset(19, 30, 545), -25);
    EXPECT_EQ(lowest_offset(114, 30, 545), -2875);  // 3420 pixels of rows
    EXPECT_EQ(lowest_offset(40, 35, 545), -855);

    EXPECT_EQ(scrolled_offset(0, 0, -120), 0);
    int off = 0;
    for (int k = 0; k < 200; ++k) off = scrolled_offset(off, -2875, -120);
    EXPECT_EQ(off, -2875);
    EXPECT_EQ(scrolled_offset(off, -2875, 120), -2855);
    EXPECT_EQ(scrolled_offset(-20, -2875, 120), 0);

    // The bar reaches the lowest place, and stands at its end there.
    EXPECT_EQ(bar_maximum(-2875), 72);
    EXPECT_EQ(bar_maximum(-2810), 71);  // 70.25 units: 70 would stop 10 pixels short
    EXPECT_EQ(bar_maximum(0), 0);
    EXPECT_EQ(bar_value(-2810, -2810), 71);
    EXPECT_EQ(bar_value(-200, -2810), 5);
    EXPECT_EQ(bar_value(-875, -2810), 22);  // 21.875 rounded
}

TEST(EditedStep, WholeNotchesOnlyAndNeverNegative)
{
    EXPECT_EQ(edited_step(100, 10, 120), 110);
    EXPECT_EQ(edited_step(100, 1, -120), 99);
    // Half a notch, 60 of 120, must change nothing.
    EXPECT_EQ(edited_step(100, 10, 60), 100);
    // The floor here is 0, not the 10 grosze used for prices.
    EXPECT_EQ(edited_step(5, 10, -120), 0);
}

TEST_F(CatalogueTest, ExchangeMovesFieldsAndEveryReference)
{
    // This reference stays with number 5, not with the dish: after the exchange it shows Rosół.
    CatalogueItem& five = item(5, "Kotlet", 18.00);
    five.group = 2;
    five.new_price = 1900;
    five.menu_slot = 12;
    item(6, "Rosół", 7.00).tag_name = "Rosół z makaronem";
    CatalogueItem& set = item(9, "Obiad", 0);
    // Holding both numbers in one list catches a replacement done in two passes: 5 to 6 and then 6
    // to 5 would turn both entries into 5.
    set.linked_items = {1, 5, 6, 3};
    item(8, "Kotlet promocyjny", 0).promo_source = 5;  // mirrors item 5
    kat.slots[12].items[0] = 5;
    // A removed entry does not end a slot's list, so the 6 behind it must still be renumbered.
    kat.slots[12].items[1] = kRemovedEntry;
    kat.slots[12].items[2] = 6;
    kat.slots[430].items[0] = 6;

    exchange_items(5, 6);

    EXPECT_EQ(kat.items[6].name, "Kotlet");
    EXPECT_EQ(kat.items[6].group, 2);
    EXPECT_EQ(kat.items[6].new_price, 1900);
    EXPECT_EQ(kat.items[6].menu_slot, 12);
    EXPECT_EQ(kat.items[5].name, "Rosół");
    EXPECT_EQ(kat.items[5].tag_name, "Rosół z makaronem");
    EXPECT_EQ(kat.items[5].group, 0);
    // The same goods under their new numbers.
    EXPECT_EQ(kat.items[9].linked_items[1], 6);
    EXPECT_EQ(kat.items[9].linked_items[2], 5);
    EXPECT_EQ(kat.items[9].linked_items[3], 3);
    EXPECT_EQ(kat.items[8].promo_source, 6);
    EXPECT_EQ(kat.slots[12].items[0], 6);
    EXPECT_EQ(kat.slots[12].items[1], kRemovedEntry);
    EXPECT_EQ(kat.slots[12].items[2], 5);
    EXPECT_EQ(kat.slots[430].items[0], 5);
}

TEST_F(CatalogueTest, ExchangeLeavesLinksAfterTheFirstZeroAlone)
{
    item(5, "A", 1);
    item(6, "B", 1);
    CatalogueItem& x = item(7, "C", 1);
    x.linked_items = {5, 0, 6};  // entries after the first 0 are not part of the list
    exchange_items(5, 6);
    EXPECT_EQ(x.linked_items[0], 6);
    EXPECT_EQ(x.linked_items[2], 6);
}

// The two kinds of reference are cleared differently. A slot entry is marked in place, while
// linked_items closes up from 1, 7, 4 to 1, 4, 0, because a 0 left in the middle would end the
// list and lose item 4.
TEST_F(CatalogueTest, DeleteRemovesNameAndReferences)
{
    item(7, "Surówka", 3.00);
    item(3, "Obiad", 0).linked_items = {1, 7, 4};
    kat.slots[11].items[0] = 2;
    kat.slots[11].items[1] = 7;
    delete_item(7);
    EXPECT_TRUE(kat.items[7].name.empty());
    EXPECT_EQ(kat.slots[11].items[1], kRemovedEntry);
    EXPECT_EQ(kat.items[3].linked_items[1], 4);
    EXPECT_EQ(kat.items[3].linked_items[2], 0);
}

}  // namespace

TEST(PriceRules, TypedPrice)
{
    struct Case {
        const char* text;
        int grosze;  // -1: refused
    } cases[] = {
        {"12,34", 1234},
        {"12.34", 1234},
        {" 7.5 ", 750},
        {"13", 1300},
        {"13,", 1300},
        {"0", 0},
        {"0,00", 0},
        {"0.10", 10},
        {"0.09", -1},
        {"", -1},
        {"  ", -1},
        {"abc", -1},
        {"-3", -1},
        {"+3", -1},
        {"1.234", -1},
        {",5", -1},
        {"1,2,3", -1},
        {"12 zł", -1},
        {"99999.99", 9999999},
        {"100000", -1},
        {"9999999999999", -1},
    };
    for (const Case& c : cases) {
        std::optional<int> p = typed_price(c.text);
        EXPECT_EQ(p.value_or(-1), c.grosze) << '"' << c.text << '"';
    }
    EXPECT_EQ(typed_price_refusal(" 1.234 "), "Nieprawidłowa cena: 1.234");
}
