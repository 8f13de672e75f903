// Rules on a set's item list, its components and the price-group table.
#include <gtest/gtest.h>

#include "app/program_state.h"
#include "catalogue/catalogue.h"
#include "sets/composition.h"
#include "sets/link_window.h"

namespace {

// Checks the set and price-group rules directly on data, without building a window. Composition
// edits work on a Components copy, where position 0 holds the set's code and the items follow from
// position 1; sklad_z_zestawu fills such a copy from the catalogue and zapisz_sklad writes it back
// to the set named in position 0. The other rules read or change the shared catalogue, so their
// fixture resets the program state around each test.
Components list(std::initializer_list<int> items)
{
    Components c{};
    c[0] = 101;
    int k = 1;
    for (int v : items) c[k++] = v;
    return c;
}

struct CompositionCase {
    const char* what;
    Components before;
    int op;  // 'i' insert, 'r' remove
    int pos;
    int item;
    Components after;
    // Expected result of a removal; insert rows must hold true here, because no result is taken
    // from the insert.
    bool changed;
};

}  // namespace

TEST(SetComposition, InsertAndRemove)
{
    // A removal needs a listed position and must leave at least one item. An insert beyond the end
    // lands right after the last item: position 6 in a list of two becomes position 3.
    const CompositionCase cases[] = {
        {"remove the first of two", list({12, 40}), 'r', 1, 0, list({40}), true},
        {"removing the only one does nothing", list({40}), 'r', 1, 0, list({40}), false},
        {"remove from the middle", list({12, 40, 7}), 'r', 2, 0, list({12, 7}), true},
        {"remove past the listed ones does nothing", list({12, 40}), 'r', 3, 0, list({12, 40}), false},
        {"remove the eighth", list({1, 2, 3, 4, 5, 6, 7, 8}), 'r', 8, 0, list({1, 2, 3, 4, 5, 6, 7}), true},
        {"insert at 2", list({12, 40, 7}), 'i', 2, 99, list({12, 99, 40, 7}), true},
        {"insert after the last", list({12, 40}), 'i', 3, 99, list({12, 40, 99}), true},
        {"insert past the end closes the gap", list({12, 40}), 'i', 6, 99, list({12, 40, 99}), true},
        {"insert at 1 of seven", list({1, 2, 3, 4, 5, 6, 7}), 'i', 1, 99, list({99, 1, 2, 3, 4, 5, 6, 7}), true},
    };
    for (const auto& t : cases) {
        Components c = t.before;
        bool changed = true;
        if (t.op == 'r')
            changed = usun_skladnik(c, t.pos);
        else
            wstaw_skladnik(c, t.pos, t.item);
        EXPECT_EQ(c, t.after) << t.what;
        EXPECT_EQ(changed, t.changed) << t.what;
        // Position 9 lies just past the eight components and has to stay zero, also when the list
        // becomes full or its eighth item goes.
        EXPECT_EQ(c[9], 0) << t.what;
    }
    EXPECT_TRUE(sklad_pelny(list({1, 2, 3, 4, 5, 6, 7, 8})));
    EXPECT_FALSE(sklad_pelny(list({1, 2, 3, 4, 5, 6, 7})));
}

class SetItems : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
    // Fills from index 0, unlike Components, and leaves entries beyond the given items as they
    // were.
    static MenuSlot& slot(int code, std::initializer_list<int> items, const std::string& name = "")
    {
        MenuSlot& s = kat.slots[code];
        s.name = name;
        int k = 0;
        for (int v : items) s.items[k++] = v;
        return s;
    }
};

TEST_F(SetItems, RemovedAndOutOfRangeEntriesAreSkippedAndZeroEnds)
{
    kat.items[12].name = "Kotlet";
    // 9999 and 1000 are passed over, 12 and 40 are kept, and the zero stops the reading before 7.
    // Item 40 counts although it has no name here.
    MenuSlot& s = slot(101, {9999, 12, 1000, 40, 0, 7});
    EXPECT_EQ(pozycje_zestawu(s), (std::vector<int>{12, 40}));
    EXPECT_TRUE(jest_zestawem(s));
    EXPECT_EQ(nazwa_zestawu(s), "Zestaw Kotlet");  // first real item names an unnamed set
    s.name = "Obiad";
    EXPECT_EQ(nazwa_zestawu(s), "Zestaw Obiad");

    MenuSlot& ten = slot(102, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // Ten entries are stored, but the default reading stops at nine.
    EXPECT_EQ(pozycje_zestawu(ten).size(), 9u);
    EXPECT_FALSE(jest_zestawem(slot(103, {5})));
}

TEST_F(SetItems, ComponentsGoBackToTheSamePositions)
{
    // A removed entry inside the first eight: written back without it and without a duplicate.
    slot(101, {12, 9999, 40, 7, 0});
    Components c = sklad_z_zestawu(101);
    EXPECT_EQ(c, list({12, 40, 7}));
    // The copy becomes 50, 12, 40, 7. Written back, it fills indexes 0 to 3, and index 4 must be
    // zero to end the list.
    wstaw_skladnik(c, 1, 50);
    zapisz_sklad(c);
    // The larger limit of 20 would also reveal an item left behind further along.
    EXPECT_EQ(pozycje_zestawu(kat.slots[101], 20), (std::vector<int>{50, 12, 40, 7}));
    EXPECT_EQ(kat.slots[101].items[4], 0);
}

TEST_F(SetItems, LinkWindowHeight)
{
    // The height is 85 plus 30 for each row of the longer list: 85 + 4 * 30 = 205, and nine source
    // rows give 355.
    EXPECT_EQ(wysokosc_powiazania(4, 3), 205);
    EXPECT_EQ(wysokosc_powiazania(0, 3), 175);
    EXPECT_EQ(wysokosc_powiazania(1, 2), 145);  // a one-item source counts as none
    EXPECT_EQ(wysokosc_powiazania(9, 2), 355);
}

TEST_F(SetItems, SourceMenuListsSetsOfTheUpperMenusButNotSlotZero)
{
    kat.items[12].name = "Kotlet";
    slot(0, {12, 40}, "Zero");
    slot(101, {12, 40});
    slot(102, {12}, "Jeden");  // not a set
    slot(234, {12, 40}, "Duży");
    slot(400, {12, 40}, "Menu4");
    std::vector<int> codes;
    EXPECT_EQ(menu_zrodel(codes), "brak|Zestaw Kotlet|Zestaw Duży");
    // The codes leave out "brak", so menu position n belongs to codes[n - 1].
    EXPECT_EQ(codes, (std::vector<int>{101, 234}));
}

TEST_F(SetItems, NewGroupTakesTheLowestFreeNumber)
{
    struct Case {
        std::vector<int> numbers;
        int expected;
    };
    // Order in the table does not matter, and an entry numbered 0 occupies no number: 1, 0, 2
    // gives 3.
    const Case cases[] = {{{}, 1}, {{1, 2, 4}, 3}, {{2}, 1}, {{3, 1, 2}, 4}, {{1, 0, 2}, 3}};
    for (const auto& t : cases) {
        reset_catalogue();
        for (size_t g = 0; g < t.numbers.size(); ++g) {
            // Table entries start at 1, hence the shift by one.
            kat.groups[g + 1].group_number = t.numbers[g];
            kat.groups[g + 1].name = t.numbers[g] ? "G" : "";
        }
        kat.group_count = static_cast<int>(t.numbers.size());
        EXPECT_EQ(wolny_numer_grupy(), t.expected) << ::testing::PrintToString(t.numbers);
    }
}

TEST_F(SetItems, AddedGroupIsEmptyAndFreesStaleMembers)
{
    kat.group_count = 2;
    kat.groups[1] = {1, "Pierogi", 900, 0, 0, 0, 1, " 0"};
    kat.groups[2] = {2, "Zupy", 0, 0, 0, 0, 0, " 0"};
    kat.items[5].name = "Stary";
    // The new group will take entry 3, so without clearing this reference the item would silently
    // become its member.
    kat.items[5].group = 3;  // points past the table
    kat.items[6].name = "Pierog";
    kat.items[6].group = 1;
    EXPECT_EQ(wstaw_grupe("Napoje"), 3);
    EXPECT_EQ(kat.group_count, 3);
    const PriceGroup& g = kat.groups[3];
    EXPECT_EQ(g.name, "Napoje");
    EXPECT_EQ(g.group_number, 3);
    EXPECT_EQ(g.new_price, 0);
    EXPECT_EQ(g.weight, " 0");
    EXPECT_EQ(kat.items[5].group, 0);
    EXPECT_EQ(kat.items[6].group, 1);

    // No room: all 99 entries used.
    for (int i = 1; i <= kMaxGroup; ++i) kat.groups[i] = {i, "G", 0, 0, 0, 0, 0, ""};
    kat.group_count = kMaxGroup;
    // Zero can signal failure because no group is stored at entry 0.
    EXPECT_EQ(wstaw_grupe("Sto"), 0);
    EXPECT_EQ(kat.group_count, kMaxGroup);
}

TEST(PhotoLink, FileNameWithoutFolder)
{
    // Both kinds of separator are recognised, whatever the platform; a name without one comes back
    // whole.
    EXPECT_EQ(nazwa_pliku("C:\\Firma\\Kasa1\\Potrawy\\kotlet.jpg"), "kotlet.jpg");
    EXPECT_EQ(nazwa_pliku("/home/k/Potrawy/zupa.png"), "zupa.png");
    EXPECT_EQ(nazwa_pliku("kompot"), "kompot");
}
