// Changing, adding and removing a set's components, picking them from the list with clicks.
#include "sets_fixture.h"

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
    static void pick(int item)
    {
        lista.tryb_listy = 2;  // the product page the pick mode shows
        ui::click("enazwa", row_control(item_position(item)));
    }
    static std::vector<int> items_of(const MenuSlot& s) { return pozycje_zestawu(s); }
    static bool picking() { return ui::exists("etlo") && ui::label("etlo").visible; }
};

TEST_F(PickTest, ChangeAComponentWithTheFilterOffWhilePicking)
{
    filtr_menu = 2;
    component_menu(2, 0);
    EXPECT_EQ(ui::script().popups_shown.back(),
              (std::vector<std::string>{"Zmień składnik", "Dodaj skladnik", "Usuń składnik"}));
    EXPECT_EQ(tryb_wyboru, 1);
    EXPECT_EQ(filtr_menu, 0);
    EXPECT_TRUE(picking());
    EXPECT_EQ(ui::label("etlo").rect(), QRect(0, 0, 1024, 60));
    EXPECT_EQ(ui::label("etlo").back, ui::rgb(170, 170, 170));
    EXPECT_FALSE(ui::label("emeni", 1).visible);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Wybierz składnik", "end"}));

    pick(50);
    EXPECT_EQ(items_of(kat.slots[101]), (std::vector<int>{12, 50, 7}));
    EXPECT_EQ(tryb_wyboru, 0);
    EXPECT_EQ(filtr_menu, 2);
    EXPECT_FALSE(picking());
    EXPECT_TRUE(ui::label("emeni", 1).visible);
    EXPECT_EQ(sklad[2], 50);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Wybierz składnik", "end", "Zmiana składnika", "end"}));
    EXPECT_EQ(items_of(saved().slots[101]), (std::vector<int>{12, 50, 7}));
}

TEST_F(PickTest, AddAComponentInFrontOfTheSelectedOne)
{
    filtr_menu = 2;
    component_menu(2, 1);
    EXPECT_EQ(tryb_wyboru, 2);
    EXPECT_EQ(filtr_menu, 2);  // an add keeps the filter
    EXPECT_TRUE(picking());
    EXPECT_FALSE(ui::label("etb").visible);
    pick(60);
    EXPECT_EQ(items_of(kat.slots[101]), (std::vector<int>{12, 60, 40, 7}));
    EXPECT_FALSE(picking());
    EXPECT_EQ(items_of(saved().slots[101]), (std::vector<int>{12, 60, 40, 7}));
}

TEST_F(PickTest, FullSetHasNoRoom)
{
    set(101, "Obiad", {12, 40, 7, 50, 60, 12, 40, 7});
    open_set(101);
    component_menu(3, 1);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Wybierz składnik", "Brak miejsca"}));
    EXPECT_EQ(tryb_wyboru, 0);
    EXPECT_FALSE(picking());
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
    lista.row_selected[lista.biezacy_wiersz] = 0;
    ui::click("eedit", 70, 2);
    ui::click("etb", 0, 1, 2);  // Ctrl-click counts as a right click on a component
    EXPECT_TRUE(ui::script().popups_shown.empty());
    lista.row_selected[lista.biezacy_wiersz] = 1;
    ui::click("etb", 0, 1, 2);
    EXPECT_EQ(ui::script().popups_shown.size(), 1u);
}
