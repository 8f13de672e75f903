// The grid rows of the list pages, the row table and the row renderer, read back from the
// labels of the real window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "catalogue/catalogue.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "window/grid.h"
#include "app/startup.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/filters.h"
#include "window/rows.h"

namespace {

using ui::rgb;

// Green marks a pending value that differs from the current one: a new price, a sale mode or a
// maximum price. Pink is the name strip of a selected item row, and the light grey is an item row
// at rest.
constexpr ui::Rgb kGreen = rgb(0, 255, 100);
constexpr ui::Rgb kPink = rgb(255, 150, 150);
constexpr ui::Rgb kItemRow = rgb(245, 245, 245);

// The tests work on the program's global state: they fill kat and kat_ctx, call buduj_okno to
// build the window, then read label captions, colours and positions. Order matters. The catalogue
// has to be ready before the build, a changed value shows after pokaz_wiersz redraws its row, and
// a change in which rows exist needs buduj_wiersze.
class Rows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The catalogue, the selection and the filters are globals, so whatever an earlier test
        // left in them would otherwise add rows here.
        reset_program_state();
        kat_ctx.biezaca_kasa = 1;
        kat_ctx.firma = "Smakosz";
        kat_ctx.kasa = "Kasa1";
        // Distinct names let a test tell which menu a tag came from: slot 401 shows "Menu1" and
        // slot 501 shows "Menu2".
        for (int m = 0; m < kMenuNames; ++m) kat.menu_names[size_t(m)] = "Menu" + std::to_string(m);
    }
    void TearDown() override
    {
        reset_program_state();
        // Drops the fixed date that the header test sets, so that it does not leak into the tests
        // after it.
        core::set_today_for_tests(0);
    }

    // An item listed in the menu (slot code `code`), so that it gets a row.
    CatalogueItem& item(int i, const std::string& name, double price, int category = 0, int code = 0)
    {
        CatalogueItem& it = kat.items[size_t(i)];
        it.name = name;
        it.receipt_name = "Obiad " + name;
        it.price = price;
        it.category = category;
        // Taking the maximum lets the calls come in any order of item numbers, as when item 12 is
        // added before item 1.
        kat.highest_item = std::max(kat.highest_item, i);
        // The first free place among the eight of a slot of the grid, from `code` on
        // (menus 0..3 together, an upper menu on its own).
        for (int c = code; c < (code < 400 ? 400 : code / 100 * 100 + 100); ++c) {
            // The last two digits of a code are the row and the column in the grid, so 37 is row
            // 3, column 7. Codes outside the grid in use are passed over. Starting from 401 the
            // search ends at 499, from 1 it ends at 399.
            if (c % 100 / 10 > kat.max_row || c % 10 > kat.max_col) continue;
            auto& list = kat.slots[size_t(c)].items;
            for (int k = 0; k < 8; ++k)
                if (list[size_t(k)] == 0) {
                    // Zero means a free place. The ninth item given the same code therefore lands
                    // in the next slot of the grid, which is how 300 items fit in one call
                    // pattern.
                    list[size_t(k)] = i;
                    return it;
                }
        }
        // ADD_FAILURE records the failure without leaving the function, so the caller still gets a
        // valid reference, to an item that is in no slot.
        ADD_FAILURE() << "menu full";
        return it;
    }

    // A set at `code` with the given components.
    MenuSlot& set(int code, const std::string& name, std::vector<int> parts, int kind = 2)
    {
        MenuSlot& s = kat.slots[size_t(code)];
        s.name = name;
        s.value = 1;
        s.pricing_kind = kind;
        // Writes from place 0 on and leaves the later places as they were. The code should be a
        // slot that item() has not filled, and the parts must fit in the slot's places.
        for (size_t k = 0; k < parts.size(); ++k) s.items[k] = parts[k];
        return s;
    }

    // Selects row n as the current row and draws it.
    void select(int n)
    {
        // Two separate marks: several rows may be selected, but biezacy_wiersz names the one whose
        // details go to the side panel. Both are set before the draw, because pokaz_wiersz reads
        // them.
        row_table.row_selected[size_t(n)] = 1;
        lista.biezacy_wiersz = n;
        pokaz_wiersz(n);
    }
};

// cell takes a control index and row_cell a position in the list, which it converts first:
// position 5 on page 2 is control 2005. Mixing them up reads another label.
ui::Label& cell(const char* name, int control) { return ui::label(name, control); }
ui::Label& row_cell(const char* name, int position) { return ui::label(name, row_control(position)); }

// Five items on page 2; item 12 is the fifth row.
TEST_F(Rows, ProductRowNamePriceAndPendingPrice)
{
    for (int i = 1; i <= 4; ++i) item(i, "Pozycja" + std::to_string(i), 1, 0, 1);
    CatalogueItem& schab = item(12, "Schabowy", 18.50);
    buduj_okno();
    // Item 12 sits in slot 0, ahead of slot 1 with the other four, and still comes fifth: the rows
    // follow the item numbers, not the slots.
    ASSERT_EQ(item_position(12), 5);
    EXPECT_EQ(row_control(5), 2005);
    EXPECT_EQ(row_cell("enazwa", 5).caption, " 5.  Schabowy");
    EXPECT_EQ(row_cell("ecena", 5).caption, "18.50 zł.");

    // The current price is in złoty and new_price in hundredths, with 0 for none. So 1990 against
    // 18.50 is a change and shows green, while 1850 equals the current price and behaves just like
    // 0: the cell appears only when the row is selected, in the plain row colour.
    struct Case {
        int new_price;
        bool selected;
        bool shown;
        ui::Rgb back;
        const char* caption;
    } cases[] = {
        {0, false, false, {}, "18.50 zł."},       {0, true, true, kItemRow, "18.50 zł."},
        {1990, false, true, kGreen, "19.90 zł."}, {1990, true, true, kGreen, "19.90 zł."},
        {1850, false, false, {}, "18.50 zł."},    {1850, true, true, kItemRow, "18.50 zł."},
    };
    for (const Case& c : cases) {
        schab.new_price = c.new_price;
        row_table.row_selected[5] = c.selected;
        pokaz_wiersz(5);
        const ui::Label& nowa = row_cell("enowacena", 5);
        SCOPED_TRACE(std::to_string(c.new_price) + (c.selected ? " selected" : ""));
        EXPECT_EQ(nowa.visible, c.shown);
        // The caption is checked for hidden cells too: it falls back to the current price, so no
        // text of the previous case stays behind.
        EXPECT_EQ(nowa.caption, c.caption);
        if (c.shown) {
            EXPECT_EQ(nowa.back, c.back);
        }
        EXPECT_EQ(row_cell("enazwa", 5).back, c.selected ? kPink : kItemRow);
        EXPECT_EQ(row_cell("enazwa", 5).border, c.selected ? 2 : 0);
    }
}

TEST_F(Rows, CurrentProductRowFillsTheSidePanel)
{
    CatalogueItem& it = item(12, "Schabowy", 18.5);
    it.tag_name = "Schab";
    it.vat = "A";
    it.promo_source = 1;
    item(13, "Mielony", 15);
    buduj_okno();
    select(1);
    row_table.row_selected[2] = 1;  // selected but not current: leaves the panel alone
    // The start and end marks go through the same parameter as row numbers. Row 2 is drawn between
    // them, as in a redraw of many rows, and must not replace the panel of row 1.
    pokaz_wiersz(kBulkRedrawStart);
    pokaz_wiersz(2);
    pokaz_wiersz(kBulkRedrawEnd);
    // The number is the item's own, 12, not its position in the list, which is 1.
    EXPECT_EQ(ui::label("eedit", 2).caption, " 12  Schabowy");
    EXPECT_EQ(ui::label("eedit", 3).caption, "Na ekran:");
    EXPECT_EQ(ui::label("eedit", 10).caption, "Grupa");
    EXPECT_EQ(ui::label("eedit", 21).caption, "  Schabowy");
    EXPECT_EQ(ui::label("eedit", 23).caption, "  Schab");
    EXPECT_EQ(ui::label("eedit", 27).caption, "   Tak ");
    EXPECT_EQ(ui::label("eedit", 27).back, rgb(255, 0, 0));
    EXPECT_EQ(ui::label("eedit", 28).caption, "   - - -");
    EXPECT_EQ(ui::label("eedit", 51).caption, "  Skład produktu:");
}

TEST_F(Rows, SaleModeWordsAndMaxPrices)
{
    EXPECT_EQ(sale_mode_word(3), "Waga");
    EXPECT_EQ(sale_mode_word(5), "Menu");
    EXPECT_EQ(sale_mode_word(7), "");
    EXPECT_EQ(sale_mode_word(-1), "");

    CatalogueItem& it = item(1, "Kawa", 8);
    it.sale_mode = 9;  // unknown code: an empty word, not a crash
    CatalogueItem& mx = item(2, "Stek", 40);
    mx.sale_mode = kSaleMax;
    // The units differ: option_value is in złoty, so 30 shows as 30.00, while the two extras are
    // in hundredths. The pending 5500 is shown in place of the current 5000, and in green because
    // they differ.
    mx.option_value = 30;
    mx.option_extra = 5000;
    mx.new_option_extra = 5500;
    buduj_okno();
    EXPECT_EQ(row_cell("erodzaj", 1).caption, "");
    EXPECT_TRUE(row_cell("erodzaj", 1).visible);
    EXPECT_FALSE(row_cell("ecenamay", 1).visible);
    EXPECT_EQ(row_cell("erodzaj", 2).caption, "MAX");
    EXPECT_EQ(row_cell("erodzaj", 2).back, kGreen);  // pending mode differs from the option line
    EXPECT_TRUE(row_cell("ecenamay", 2).visible);
    EXPECT_EQ(row_cell("ecenamay", 2).caption, "30.00 zł.");
    EXPECT_EQ(row_cell("ecenamax", 2).caption, "55.00 zł.");
    EXPECT_EQ(row_cell("ecenamax", 2).back, kGreen);
}

TEST_F(Rows, SetPriceKindTwoShowsTheSumAndMarksAPriceAboveIt)
{
    item(1, "Zupa", 10.00, 4);
    item(2, "Kompot", 5.50, 5);
    // Both sets hold the same two items, so each has a sum of 10.00 + 5.50 = 15.50 to compare its
    // own price with.
    MenuSlot& s = set(101, "Obiad", {1, 2});
    MenuSlot& t = set(102, "Lunch", {1, 2});
    buduj_okno();
    const int n = slot_position(101);
    ASSERT_GT(n, 0);
    EXPECT_EQ(slot_page(101), 1);
    // The slot keeps 0 although the new price cell shows 15.50: the sum is worked out for display
    // and not written back.
    EXPECT_EQ(s.new_price, 0);  // drawing only draws
    EXPECT_EQ(row_cell("enazwa", n).caption, "Zestaw Obiad");
    EXPECT_EQ(row_cell("ecena", n).caption, "15.50 zł.");
    EXPECT_EQ(row_cell("ecena", n).back, rgb(150, 150, 150));
    const ui::Label& nowa = row_cell("enowacena", n);
    EXPECT_TRUE(nowa.visible);
    EXPECT_EQ(nowa.caption, "15.50 zł");
    EXPECT_EQ(nowa.back, rgb(255, 255, 0));  // the kind's colour wins over the equal-sum colour
    EXPECT_EQ(row_cell("ecenamap", n).caption, "Reklama");
    EXPECT_EQ(row_cell("enazwb", n).caption, " - Zupa, Kompot, ");
    EXPECT_FALSE(any_invalid_set());

    // Both sets above their sums keep their marks after a redraw of the whole list.
    s.new_price = 1600;
    t.new_price = 1700;
    pokaz_wszystkie_wiersze();
    EXPECT_TRUE(any_invalid_set());
    // The warning takes the place of the component names in the same cell.
    EXPECT_EQ(row_cell("enazwb", n).caption, "* Nieprawidłowa cena zestawu *");
    EXPECT_EQ(row_cell("enazwb", n).fore, rgb(255, 0, 0));
    EXPECT_EQ(row_cell("enazwb", n).back, rgb(255, 255, 255));
    EXPECT_EQ(row_cell("enowacena", n).caption, "16.00 zł");
    EXPECT_EQ(row_cell("enowacena", slot_position(102)).caption, "17.00 zł");

    s.new_price = 1500;  // below the sum: a discount of 0.50
    pokaz_wiersz(n);
    EXPECT_TRUE(any_invalid_set());  // 102, not redrawn, is still above its sum
    t.new_price = 1550;
    // True to false without a redraw: the check works from the prices in the slots, not from what
    // the labels show. It also fixes the limit, as 1550 equals the sum and is still valid.
    EXPECT_FALSE(any_invalid_set());
    EXPECT_EQ(row_cell("erabat", n).caption, "0.50");
    // The discount belongs to the set's row; drawing it leaves the component's own discount alone.
    EXPECT_DOUBLE_EQ(kat.items[1].discount, 0);
    EXPECT_EQ(row_cell("enowacena", n).back, rgb(255, 255, 0));
}

TEST_F(Rows, UpperMenuSetsGetTheirFixedPricingKind)
{
    item(1, "Zupa", 10.00, 4, 1);
    item(2, "Kompot", 5.50, 5, 1);
    MenuSlot& s512 = set(512, "Piątek", {1, 2}, 1);
    MenuSlot& s405 = set(405, "Czwartek", {1, 2}, 0);
    buduj_okno();
    EXPECT_EQ(s512.pricing_kind, 1);  // the stored kinds stay until the save
    EXPECT_EQ(s405.pricing_kind, 0);
    // The second draw goes over rows already shown, and the expectations below must hold after it
    // as well as after the build.
    pokaz_wszystkie_wiersze();
    const int n512 = slot_position(512), n405 = slot_position(405);
    EXPECT_FALSE(row_cell("enowacena", n512).visible);
    EXPECT_FALSE(row_cell("ecenamaz", n512).visible);  // codes 400 and above hide it too
    EXPECT_EQ(row_cell("ecena", n512).caption, "15.50 zł.");
    EXPECT_FALSE(row_cell("ecenamap", n405).visible);
    EXPECT_EQ(row_cell("enowacena", n405).back, rgb(255, 150, 255));
}

TEST_F(Rows, EmptyAndRemovedSetPositionsNeverAddressTheItemTable)
{
    item(5, "Zupa", 10.00, 4);
    item(7, "", 3);  // an item without a name gets no row
    kat.items[7].price = 3;
    // Of these five entries only the 5 counts. The removed mark, 1500, -3 and 0 add nothing to the
    // sum, which stays at item 5's 10.00, and are not used as indices.
    MenuSlot& s = set(103, "", {5, kRemovedEntry, 1500, -3, 0});
    buduj_okno();
    // Position 0 means that the item has no row; real positions start at 1.
    EXPECT_EQ(item_position(7), 0);
    const int n = slot_position(103);
    ASSERT_GT(n, 0);
    EXPECT_EQ(row_cell("enowacena", n).caption, "10.00 zł");
    EXPECT_EQ(s.new_price, 0);
    EXPECT_EQ(row_cell("enazwa", n).caption, "Zestaw Zupa");  // no name: the first component's
}

TEST_F(Rows, ItemsAndSlotsWithTheSameNumberKeepTheirOwnRows)
{
    item(12, "Schabowy", 18.5, 0, 1);
    item(1, "Zupa", 10, 4, 1);
    set(12, "Zestaw dnia", {1, 12});
    buduj_okno();
    // An item's page is its category plus 2, so category 0 goes to page 2. Page 1 belongs to the
    // sets.
    EXPECT_EQ(item_page(12), 2);
    EXPECT_EQ(slot_page(12), 1);
    EXPECT_NE(item_position(12), slot_position(12));
    EXPECT_EQ(control_item(row_control(item_position(12))), 12);
    EXPECT_EQ(control_slot(row_control(slot_position(12))), 12);
    // A set's control answers 0 for the item, so the two kinds of row can be told apart even when
    // both numbers are 12.
    EXPECT_EQ(control_item(row_control(slot_position(12))), 0);
    // Control indices and list positions are different numbers.
    EXPECT_EQ(control_position(row_control(slot_position(12))), slot_position(12));
}

TEST_F(Rows, GroupRowsListTheirMembersAndStayGroupRows)
{
    kat.groups[1].name = "Pierogi";
    kat.group_count = 1;
    for (int i = 1; i <= 14; ++i) item(20 + i, "Pierogi " + std::to_string(i), 12, 1, 2).group = 1;
    item(40, "Barszcz", 9, 1, 2);
    kat_ctx.tryb_grup = true;
    buduj_okno();
    // The fourteen members fold into one row, and item 40, which has no group, keeps its own: two
    // rows on the page of category 1.
    EXPECT_EQ(row_table.page_rows[3], 2);
    // The group row is found through its first member, item 21.
    const int n = item_position(21);
    EXPECT_EQ(row_cell("enazwa", n).caption, core::num_text(n) + ".  Pierogi");
    EXPECT_EQ(row_cell("enazwa", n).back, rgb(210, 230, 250));
    EXPECT_EQ(row_cell("ecenamay", n).caption, "Grupa");
    EXPECT_FALSE(row_cell("erodzaj", n).visible);

    select(n);
    EXPECT_EQ(ui::label("eedit", 2).caption, "  Grupa Pierogi");
    EXPECT_EQ(ui::label("eedit", 3).caption, " 1");
    // Label 12 holds the number of the tenth member and label 30 its name.
    EXPECT_EQ(ui::label("eedit", 12).caption, " 10");
    EXPECT_EQ(ui::label("eedit", 30).caption, "  Pierogi 10");
    EXPECT_EQ(row_cell("enazwa", n).border, 2);
    EXPECT_TRUE(row_cell("erodzaj", n).visible);

    // The kind of row was fixed when it was built.
    kat_ctx.tryb_grup = false;
    pokaz_wiersz(n);
    EXPECT_EQ(row_cell("enazwa", n).caption, core::num_text(n) + ".  Pierogi");

    buduj_wiersze();
    // With groups off the rebuild gives every member a row: 14 + 1 = 15.
    EXPECT_EQ(row_table.page_rows[3], 15);
    // The reverse case: switching groups on without a rebuild leaves item 21 an item row with its
    // own name.
    kat_ctx.tryb_grup = true;
    pokaz_wiersz(item_position(21));
    EXPECT_EQ(row_cell("enazwa", item_position(21)).caption, core::num_text(item_position(21)) + ".  Pierogi 1");
}

TEST_F(Rows, OnlyPositiveRowsAreDrawn)
{
    item(1, "Zupa", 10);
    buduj_okno();
    // The "x" serves as a tripwire, since any draw of row 1 would write the caption anew.
    row_cell("enazwa", 1).caption = "x";
    pokaz_wiersz(0);
    pokaz_wiersz(-5);
    pokaz_wiersz(kMaxRows + 1);
    EXPECT_EQ(row_cell("enazwa", 1).caption, "x");
    // Numbers out of range, -5 included, must not be taken for the bulk marks and change the flag.
    EXPECT_EQ(lista.odswiezanie_zbiorcze, 0);
    pokaz_wiersz(kBulkRedrawStart);
    EXPECT_EQ(lista.odswiezanie_zbiorcze, 1);
    pokaz_wiersz(kBulkRedrawEnd);
    EXPECT_EQ(lista.odswiezanie_zbiorcze, 0);
}

TEST_F(Rows, HeaderShowsTheRegisterAndItsDates)
{
    // Today is fixed before the build because the header compares with it: a new prices date of
    // the 15th is past on the 16th and shows dashes, while the 16th itself is shown.
    core::set_today_for_tests(core::make_day(2026, 12, 16));
    item(1, "Zupa", 10);
    kat.last_sent = core::make_day(2026, 12, 1);
    kat.new_prices_date = core::make_day(2026, 12, 15);
    buduj_okno();
    EXPECT_EQ(ui::label("edata", 2).caption, "2026-12-01");
    EXPECT_EQ(ui::label("edata", 5).caption, "- - -");
    EXPECT_EQ(ui::label("edata", 3).caption, "Smakosz Kasa1");

    // Only another register refreshes the header.
    kat.new_prices_date = core::make_day(2026, 12, 16);
    pokaz_wiersz(1);
    EXPECT_EQ(ui::label("edata", 5).caption, "- - -");
    // The row drawn is the same as before; the changed register number alone makes pokaz_wiersz
    // refresh the header.
    kat_ctx.biezaca_kasa = 2;
    pokaz_wiersz(1);
    EXPECT_EQ(ui::label("edata", 5).caption, "2026-12-16");
}

TEST_F(Rows, ItemRowTemplatesAndNumbering)
{
    item(1, "Zupa", 10, 0, 1);
    item(2, "Deser", 10, 0, 401);  // menu 4: a row with its menu tag
    item(3, "Kawa", 10, 6, 1);
    buduj_okno();
    // Numbering: page·1000 + 1 + row in the page; positions run over the pages.
    EXPECT_EQ(row_control(1), 2001);
    EXPECT_EQ(row_control(2), 2002);
    EXPECT_EQ(row_control(3), 8001);
    EXPECT_EQ(row_table.page_rows[2], 2);
    EXPECT_EQ(row_table.page_rows[8], 1);
    // The second index counts from 0 within the page, so [2][1] is the second row of page 2.
    EXPECT_EQ(row_table.page_row_control[2][1], 2002);

    struct Geometry {
        const char* name;
        int x, y, w, h;
    } b_cells[] = {
        {"enazwa", 0, 30, 460, 30},   {"ecena", 170, 38, 50, 16},    {"enowacena", 240, 36, 50, 18},
        {"erodzaj", 305, 36, 35, 18}, {"ecenamax", 345, 36, 50, 18}, {"ecenamay", 403, 36, 50, 18},
        {"efirma", 117, 38, 53, 16},
    };
    // The menu-4 row keeps the columns of the others, its tag just before the price.
    for (const Geometry& g : b_cells) {
        // Control 2002 is the second row, so its strip starts at y 30 and the other cells are
        // offset from there: the price at 38 is 8 below the top.
        const ui::Label& l = cell(g.name, 2002);
        EXPECT_EQ(l.rect(), QRect(g.x, g.y, g.w, g.h)) << g.name;
        EXPECT_EQ(l.surface, strona(2)) << g.name;
    }
    EXPECT_EQ(cell("efirma", 2002).caption, "Menu1");
    EXPECT_EQ(cell("efirma", 2002).back, rgb(255, 255, 255));
    // Cells an item row does not use are not made; the tag only where a menu tag is shown.
    for (const char* unused : {"enazwb", "erabat", "ecenamap", "ecenamaq", "ecenamaz", "efirma"})
        EXPECT_EQ(ui::try_label(unused, 2001), nullptr) << unused;
    EXPECT_EQ(cell("enazwa", 2001).back, kItemRow);
    EXPECT_EQ(row_table.row_colour[1], kItemRow);
    // A long name keeps clear of the cells over the strip: the price, and the menu tag.
    for (int c : {2001, 2002, 8001}) {
        const ui::Label& name = cell("enazwa", c);
        const ui::Label& over = c == 2002 ? cell("efirma", c) : cell("ecena", c);
        EXPECT_GT(name.text_w, 0) << c;
        EXPECT_LE(name.x + name.text_w, over.x) << c;
        // The lower bound keeps the text from being cut too short. With the tag at x 117 the name
        // must end between 108 and 117.
        EXPECT_GT(name.x + name.text_w, over.x - 10) << c;
    }
}

TEST_F(Rows, SetRowTemplatesAndAlternatingColours)
{
    item(1, "Zupa", 10, 4, 1);
    item(2, "Kompot", 5, 5, 1);
    set(0, "Pierwszy", {1, 2});
    set(7, "Drugi", {});               // a name alone gives a row
    MenuSlot& lone = set(8, "", {1});  // no name and one item: none
    lone.value = 1;
    set(501, "Weekend", {1, 2});
    buduj_okno();
    EXPECT_EQ(slot_position(8), 0);
    // The three rows are slots 0, 7 and 501. Slot 1, where item() listed both items, has no name
    // and gets no set row.
    ASSERT_EQ(row_table.page_rows[1], 3);
    EXPECT_EQ(cell("enazwa", 1001).back, rgb(230, 255, 230));
    EXPECT_EQ(cell("enazwa", 1002).back, rgb(220, 220, 255));
    EXPECT_EQ(cell("enazwa", 1003).back, rgb(230, 255, 230));
    EXPECT_EQ(cell("enazwa", 1002).rect(), QRect(0, 35, 460, 35));
    EXPECT_EQ(cell("ecenamaq", 1001).rect(), QRect(368, 11, 10, 10));
    EXPECT_EQ(cell("ecenamap", 1001).rect(), QRect(404, 8, 45, 15));
    // Template F: wider marker, narrower maximum, tag cell without size, menu tag.
    EXPECT_EQ(cell("ecenamaq", 1003).rect(), QRect(368, 81, 60, 10));
    EXPECT_EQ(cell("ecenamax", 1003).rect(), QRect(368, 78, 30, 15));
    EXPECT_EQ(cell("ecenamap", 1003).rect(), QRect(404, 78, 0, 0));
    EXPECT_EQ(cell("efirma", 1003).rect(), QRect(345, 78, 53, 17));
    EXPECT_EQ(cell("efirma", 1003).caption, "Menu2");
    EXPECT_EQ(cell("efirma", 1003).back, rgb(255, 245, 235));
    EXPECT_EQ(ui::try_label("efirma", 1001), nullptr);
    EXPECT_EQ(ui::try_label("erodzaj", 1001), nullptr);
    for (int c : {1001, 1003}) {
        EXPECT_GT(cell("enazwa", c).text_w, 0) << c;
        // In a set row the name runs right up to the price, with no gap allowed as in the item
        // rows.
        EXPECT_EQ(cell("enazwa", c).x + cell("enazwa", c).text_w, cell("ecena", c).x) << c;
    }
}

TEST_F(Rows, MenuFilterChoosesTheRows)
{
    item(1, "Zupa", 10, 0, 1);
    item(2, "Deser", 10, 0, 401);
    item(3, "Lody", 10, 0, 501);
    set(2, "Główny", {1});
    set(402, "Czwartek", {2});
    set(503, "Piątek", {3});
    struct Case {
        int filter;
        std::vector<int> items, slots;
    } cases[] = {
        {0, {1, 2, 3}, {2, 402, 503}}, {1, {1}, {2}}, {2, {2}, {402}}, {3, {3}, {503}}, {4, {}, {}},
    };
    buduj_okno();
    for (const Case& c : cases) {
        // The filter takes effect at the rebuild. 0 keeps all menus, 1 the codes below 400, 2
        // those from 400 and 3 those from 500; 4 matches nothing listed here.
        filtry.filtr_menu = c.filter;
        buduj_wiersze();
        SCOPED_TRACE(c.filter);
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(item_position(i) > 0, std::count(c.items.begin(), c.items.end(), i) > 0) << i;
        for (int code : {2, 402, 503})
            EXPECT_EQ(slot_position(code) > 0, std::count(c.slots.begin(), c.slots.end(), code) > 0) << code;
        EXPECT_EQ(row_table.row_count, int(c.items.size() + c.slots.size()));
        // Nothing of an earlier build is left on the pages: six cells an item row, and the
        // menu tag of the rows of menus 4 and 5.
        size_t cells = 0;
        for (int i : c.items) cells += i == 1 ? 6 : 7;
        // The page's list of labels can contain null entries, which are subtracted to leave the
        // cells that exist. With filter 0 that is 6 + 7 + 7 = 20.
        EXPECT_EQ(strona(2)->labels().size() -
                      std::count(strona(2)->labels().begin(), strona(2)->labels().end(), nullptr),
                  cells);
    }
}

TEST_F(Rows, NoRegisterKeepsThePagesAndALongPageGrows)
{
    for (int i = 1; i <= 300; ++i) item(i, "P" + std::to_string(i), 1, 2, 1);
    buduj_okno();
    EXPECT_EQ(row_table.page_rows[4], 300);
    EXPECT_GE(strona(4)->height(), 300 * kItemRowHeight);

    kat_ctx.biezaca_kasa = 0;
    buduj_wiersze();
    EXPECT_EQ(row_table.row_count, 300);
    // The last of 300 rows on page 4 has control 4 * 1000 + 1 + 299 = 4300, still there after the
    // rebuild without a register.
    EXPECT_TRUE(ui::exists("enazwa", 4300));
}

}  // namespace

#include "catalogue/catalogue_fixture.h"
#include "window/filters.h"

namespace {

// The demo register's catalogue as the operator sees it.
TEST_F(Rows, DemoCatalogue)
{
    const std::string dir = std::string(SOURCE_DIR) + "/examples/demo/";
    // A file that cannot be read becomes an empty string, which the assertion below turns into a
    // failure for the products.
    const std::string products = core::read_file(dir + "produkty Smakosz_Kasa1.baz").value_or("");
    const std::string menu = core::read_file(dir + "menu Smakosz_Kasa1.baz").value_or("");
    ASSERT_FALSE(products.empty());
    // Set before the build, because the kind of each row is decided there.
    kat_ctx.tryb_grup = true;
    read_bytes(kat, products, &menu, true);
    buduj_okno();
    // Without rows the loop below would check nothing and pass.
    ASSERT_GT(row_table.row_count, 10);

    int pending = 0, sets = 0, groups = 0;
    for (int n = 1; n <= row_table.row_count; ++n) {
        const int c = row_control(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(control_position(c), n);
        const ui::Label& nazwa = cell("enazwa", c);
        EXPECT_TRUE(nazwa.visible);
        EXPECT_EQ(nazwa.surface, strona(c / 1000));
        // Slot code 0 is a real slot, so a zero from control_slot does not rule out a set; the
        // page number settles it.
        if (control_slot(c) || c / 1000 == 1) {
            ++sets;
            EXPECT_NE(nazwa.caption.find("Zest"), std::string::npos) << nazwa.caption;
            EXPECT_TRUE(cell("enazwb", c).visible);
        } else {
            const CatalogueItem& it = kat.items[size_t(control_item(c))];
            EXPECT_EQ(c / 1000, it.category + 2);
            if (row_table.control_group[size_t(c)])
                ++groups;
            else
                EXPECT_EQ(nazwa.caption, core::num_text(n) + ".  " + it.name);
            // Visibility counts as well as colour, since a hidden cell does not show the operator
            // a pending price.
            if (cell("enowacena", c).visible && cell("enowacena", c).back == kGreen) ++pending;
        }
    }
    // The demo data must contain all three kinds, otherwise some branches of the loop would go
    // untested.
    EXPECT_GT(pending, 0);
    EXPECT_GT(sets, 0);
    EXPECT_GT(groups, 0);
}

}  // namespace
