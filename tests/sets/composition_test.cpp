// Changing, adding and removing a set's components, picking them from the list with clicks.
#include "sets_fixture.h"

#include "core/text.h"
#include "window/filters.h"

class PickTest : public SetsTest {
protected:
    void SetUp() override
    {
        SetsTest::SetUp();
        open_set(101);
    }

    // Right click on component row p, then the entry of the component menu.
    static void component_menu(int p, int entry)
    {
        ui::script().popup_answers.push_back(entry);
        ui::click("eedit", 69 + p, 2);
    }
    // A left click on the item's line of the product page the pick mode shows.
    static void pick(int item)
    {
        ASSERT_EQ(lista.tryb_listy, 2);
        ASSERT_EQ(item_page(item), 2);
        ui::click("enazwa", row_control(item_position(item)));
    }
    // The set's line is open again: its page shown, the line current and selected.
    static void expect_set_open(int code)
    {
        EXPECT_EQ(lista.tryb_listy, 1);
        EXPECT_EQ(lista.biezacy_wiersz, slot_position(code));
        EXPECT_TRUE(row_is_selected(slot_position(code)));
        EXPECT_EQ(lista.sklad[0], code);
    }
    // "Filtr", its first entry (the first menu's name), then the set's line again.
    static void filter_first_menu()
    {
        ui::script().popup_answers.push_back(0);
        ui::click("filtr4", 0, 1);
        ASSERT_EQ(filtry.filtr_menu, 1);
        open_set(101);
    }
    static std::vector<int> items_of(const MenuSlot& s) { return pozycje_zestawu(s); }
    static bool picking() { return ui::exists("etlo") && ui::label("etlo").visible; }
};

TEST_F(PickTest, ChangeAComponentWithTheFilterOffWhilePicking)
{
    // The operator's filter hides Sernik; the set's line is opened under it.
    filter_first_menu();
    EXPECT_EQ(item_position(70), 0);
    shown_messages().clear();

    component_menu(2, 0);
    EXPECT_EQ(ui::script().popups_shown.back(),
              (std::vector<std::string>{"Zmień składnik", "Dodaj składnik", "Usuń składnik"}));
    EXPECT_EQ(lista.tryb_wyboru, Pick::Change);
    EXPECT_EQ(filtry.filtr_menu, 0);
    EXPECT_GT(item_position(70), 0);
    EXPECT_TRUE(picking());
    EXPECT_EQ(ui::label("etlo").rect(), QRect(0, 0, 1024, 60));
    EXPECT_EQ(ui::label("etlo").back, ui::rgb(170, 170, 170));
    EXPECT_FALSE(ui::label("emeni", 1).visible);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Wybierz składnik", "end"}));

    pick(70);
    EXPECT_EQ(items_of(kat.slots[101]), (std::vector<int>{12, 70, 7}));
    EXPECT_EQ(lista.tryb_wyboru, Pick::None);
    EXPECT_EQ(filtry.filtr_menu, 1);
    EXPECT_FALSE(picking());
    EXPECT_TRUE(ui::label("emeni", 1).visible);
    EXPECT_EQ(lista.sklad[2], 70);
    // The set's line is open again with the new component and the new sum.
    expect_set_open(101);
    EXPECT_EQ(caption("eedit", 71), "Sernik   9.00");
    EXPECT_EQ(caption("eedit", 55), "Suma:");
    EXPECT_EQ(caption("eedit", 73), "  27.50 zł.");
    EXPECT_EQ(caption("ecena", row_control(slot_position(101))), "27.50 zł.");
    EXPECT_EQ(texts(), (std::vector<std::string>{"Wybierz składnik", "end", "Zmiana składnika", "end"}));
    EXPECT_EQ(items_of(saved().slots[101]), (std::vector<int>{12, 70, 7}));
}

TEST_F(PickTest, AddAComponentInFrontOfTheSelectedOne)
{
    filter_first_menu();
    component_menu(2, 1);
    EXPECT_EQ(lista.tryb_wyboru, Pick::Add);
    EXPECT_EQ(filtry.filtr_menu, 1);  // an add keeps the filter
    EXPECT_TRUE(picking());
    EXPECT_FALSE(ui::label("etb").visible);
    pick(60);
    EXPECT_EQ(items_of(kat.slots[101]), (std::vector<int>{12, 60, 40, 7}));
    EXPECT_FALSE(picking());
    expect_set_open(101);
    // The new component's row is the selected one, with the overlay over it.
    EXPECT_EQ(edycja.skladnik_biezacy, 2);
    EXPECT_EQ(edycja.pole_biezace, 0);
    EXPECT_TRUE(ui::label("etb").visible);
    EXPECT_EQ(ui::label("etb").rect(), ui::label("eedit", 71).rect());
    EXPECT_EQ(caption("etb", 0), "Zupa   6.00  ");
    EXPECT_EQ(items_of(saved().slots[101]), (std::vector<int>{12, 60, 40, 7}));
}

TEST_F(PickTest, PickWaitsWhilePrinting)
{
    component_menu(2, 0);
    ui::click("end_druk2");
    ASSERT_EQ(kat_ctx.tryb_widoku, ViewMode::Printing);
    pick(50);
    EXPECT_EQ(items_of(kat.slots[101]), (std::vector<int>{12, 40, 7}));
    EXPECT_EQ(lista.tryb_wyboru, Pick::Change);
    EXPECT_TRUE(picking());
    ui::click("end_druk");
    pick(50);
    EXPECT_EQ(lista.tryb_wyboru, Pick::None);
    EXPECT_EQ(items_of(saved().slots[101]), (std::vector<int>{12, 50, 7}));
}

TEST_F(PickTest, FullSetHasNoRoom)
{
    set(101, "Obiad", {12, 40, 7, 50, 60, 12, 40, 7});
    open_set(101);
    // The sum takes the ninth row: no add line.
    EXPECT_EQ(caption("eedit", 60), "Suma:");
    EXPECT_NE(core::trim(caption("eedit", 78)), "+ Dodaj składnik");
    component_menu(3, 1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Wybierz składnik", "Brak miejsca"}));
    EXPECT_EQ(lista.tryb_wyboru, Pick::None);
    EXPECT_FALSE(picking());
}

TEST_F(PickTest, AddLineOnTheNinthRowAddsAfterTheLast)
{
    EXPECT_EQ(caption("eedit", 73), "  22.50 zł.");  // the sum under the three components
    EXPECT_EQ(caption("eedit", 77), "");
    EXPECT_EQ(caption("eedit", 78), " + Dodaj składnik");
    ui::click("eedit", 78);
    EXPECT_EQ(lista.tryb_wyboru, Pick::Add);
    EXPECT_TRUE(picking());
    pick(60);
    EXPECT_EQ(items_of(saved().slots[101]), (std::vector<int>{12, 40, 7, 60}));
    expect_set_open(101);
    EXPECT_EQ(edycja.skladnik_biezacy, 4);
    EXPECT_EQ(caption("eedit", 73), "Zupa   6.00");
    EXPECT_EQ(caption("eedit", 78), " + Dodaj składnik");
}

TEST_F(PickTest, RemoveAComponent)
{
    component_menu(1, 2);
    EXPECT_EQ(items_of(kat.slots[101]), (std::vector<int>{40, 7}));
    EXPECT_EQ(items_of(saved().slots[101]), (std::vector<int>{40, 7}));
    EXPECT_FALSE(ui::label("etb").visible);
    component_menu(2, 2);
    EXPECT_EQ(items_of(kat.slots[101]), (std::vector<int>{40}));
    component_menu(1, 2);  // the only component stays
    EXPECT_EQ(items_of(kat.slots[101]), (std::vector<int>{40}));
}

TEST_F(PickTest, ComponentMenuNeedsTheSelectedLine)
{
    row_table.row_selected[lista.biezacy_wiersz] = 0;
    ui::click("eedit", 70, 2);
    ui::click("etb", 0, 1, 2);  // Ctrl-click counts as a right click on a component
    EXPECT_TRUE(ui::script().popups_shown.empty());
    row_table.row_selected[lista.biezacy_wiersz] = 1;
    ui::click("etb", 0, 1, 2);
    EXPECT_EQ(ui::script().popups_shown.size(), 1u);
}

// The set's line under its name: the second word of the receipt names of its first three
// components, each followed by ", ".
TEST_F(SetsTest, SetLineListsTheSecondWordOfTheFirstThreeReceiptNames)
{
    struct Case {
        const char* names[4];
        const char* line;
    };
    const Case cases[] = {
        {{"Żurek z jajkiem", "Kotlet schabowy", "Kompot", "Kompot z truskawek"}, " - z, schabowy, , "},
        {{"", "Ziemniaki z koperkiem", "Surówka  z marchwi", "Kompot"}, " - z, , "},
        {{"Żurek", "", "", "Zupa dnia"}, " - , "},
    };
    set(101, "Obiad", {12, 40, 7, 50});
    for (const Case& t : cases) {
        int k = 0;
        for (int i : {12, 40, 7, 50}) kat.items[i].receipt_name = t.names[k++];
        open_set(101);
        EXPECT_EQ(caption("enazwb", row_control(slot_position(101))), t.line) << t.names[0];
    }
}
