// Detail fields of the side panel: menus, the photo dialog, the text box and new groups.
#include "sets_fixture.h"
#include "window/filters.h"

#include "base/history_service.h"
#include "core/files.h"
#include "history/store.h"
#include "window/panel.h"

#include <QCoreApplication>
#include <QDir>

class DetailsTest : public SetsTest {
protected:
    void SetUp() override
    {
        SetsTest::SetUp();
        kat.group_count = 2;
        kat.groups[1] = {1, "Pierogi", 0, 0, 0, 0, 0, " 0"};
        kat.groups[2] = {2, "Zupy", 700, 1, 0, 0, 1, "300"};
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        wczytaj_katalog();
    }
    // Opens the item's line and clicks its field f (a right click when asked).
    void open_item_field(int f, int button = 1)
    {
        open_item(12);
        ui::click("eedit", 20 + f, button);
    }
    static void type(const std::string& text)
    {
        ui::text_box("eta").set_value(text);
        ui::key_press("eta", 0, 13);
    }
};

TEST_F(DetailsTest, VatMenuStoresTheLetter)
{
    ui::script().popup_answers = {0, 1};  // "Edycja", then "B"
    open_item_field(6, 2);
    ASSERT_EQ(ui::script().popups_shown.size(), 2u);
    EXPECT_EQ(ui::script().popups_shown[0], (std::vector<std::string>{"Edycja"}));
    EXPECT_EQ(ui::script().popups_shown[1], (std::vector<std::string>{"A", "B", "C", "D", "E", "F", "G"}));
    EXPECT_EQ(kat.items[12].vat, "B");
    EXPECT_EQ(caption("eedit", 26), "  B");
    EXPECT_EQ(saved().items[12].vat, "B");

    // A dismissed menu commits the old value.
    ui::click("etb", 0, 1, 2);
    EXPECT_EQ(kat.items[12].vat, "B");
    EXPECT_FALSE(ui::text_box("eta").isVisible());
}

TEST_F(DetailsTest, OverlayClicksThatDoNotEdit)
{
    open_item_field(6);
    ui::click("etb", 0, 1, 0);  // plain left click
    ui::click("etb", 0, 1, 3);  // Ctrl with Shift
    row_table.row_selected[lista.biezacy_wiersz] = 0;
    ui::click("etb", 0, 2, 0);  // right click, line not selected
    EXPECT_TRUE(ui::script().popups_shown.empty());

    // Locked while printing.
    row_table.row_selected[lista.biezacy_wiersz] = 1;
    kat_ctx.tryb_widoku = ViewMode::Printing;
    ui::click("etb", 0, 1, 2);
    EXPECT_TRUE(ui::script().popups_shown.empty());
}

TEST_F(DetailsTest, PhotoIsStoredByItsFileName)
{
    std::string here = QDir::currentPath().toStdString();
    ui::script().file_answers = {"C:\\Firma\\Kasa1\\Potrawy\\kotlet.jpg"};
    open_item_field(4);
    ui::click("etb", 0, 1, 2);
    // No photo folder yet: the dialog says so (and opens in the register's folder).
    EXPECT_EQ(ui::script().file_dialogs_shown, (std::vector<std::string>{"Wybierz plik (brak folderu Potrawy)"}));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(ks.folder_kasy + "Potrawy")));
    ui::script().file_dialogs_shown.clear();
    ui::script().file_answers = {"C:\\Firma\\Kasa1\\Potrawy\\kotlet.jpg"};
    ui::click("etb", 0, 1, 2);
    EXPECT_EQ(ui::script().file_dialogs_shown, (std::vector<std::string>{"Wybierz plik"}));
    EXPECT_EQ(kat.items[12].photo_link, "kotlet.jpg");
    EXPECT_EQ(caption("eedit", 24), "  kotlet.jpg");
    EXPECT_EQ(saved().items[12].photo_link, "kotlet.jpg");
    EXPECT_EQ(QDir::currentPath().toStdString(), here);

    // Cancelled, or a name the file cannot hold: nothing changes.
    ui::click("etb", 0, 1, 2);
    ui::script().file_answers = {"/x/Potrawy/a#b.jpg"};
    ui::click("etb", 0, 1, 2);
    EXPECT_EQ(kat.items[12].photo_link, "kotlet.jpg");
    EXPECT_EQ(texts().back(), "Niedozwolony znak: #");

    // The set panel's photo is its third field.
    open_set(101);
    ui::click("eedit", 23);
    ui::script().file_answers = {"/home/k/Potrawy/obiad.png"};
    ui::click("etb", 0, 1, 2);
    EXPECT_EQ(kat.slots[101].photo_link, "obiad.png");
    EXPECT_EQ(saved().slots[101].photo_link, "obiad.png");
}

TEST_F(DetailsTest, PromotionMenu)
{
    struct Case {
        int before, answer, after;
    };
    const Case cases[] = {{0, 0, 1}, {1, 1, 0}, {1, -1, 1}, {0, -1, 0}, {3, 0, 3}, {3, 1, 0}};
    for (const auto& t : cases) {
        kat.items[12].promo_source = t.before;
        ui::script().popup_answers = {0, t.answer};
        open_item_field(7, 2);
        EXPECT_EQ(ui::script().popups_shown.back(), (std::vector<std::string>{"Tak", "nie"}));
        EXPECT_EQ(kat.items[12].promo_source, t.after) << t.before << " " << t.answer;
        EXPECT_FALSE(ui::label("etb").visible);
    }
    EXPECT_EQ(saved().items[12].promo_source, 0);
}

TEST_F(DetailsTest, GroupMenuJoinsAGroupAndAsksForAReload)
{
    // An item without a pending price leaves a group without one as it is: its current price
    // would reach every other member as their new price.
    ASSERT_EQ(kat.groups[1].new_price, 0);
    kat.items[12].new_price = 0;
    ui::script().popup_answers = {1};  // right click on "Grupa" opens the menu at once
    open_item_field(8, 2);
    EXPECT_EQ(kat.items[12].group, 1);
    EXPECT_EQ(kat.groups[1].new_price, 0);
    EXPECT_EQ(kat.items[12].new_price, 0);
    EXPECT_EQ(saved().groups[1].new_price, 0);

    kat.items[12].new_price = 1650;
    ui::script().popup_answers = {1};
    ui::click("etb", 0, 2, 0);
    EXPECT_EQ(ui::script().popups_shown.back(), (std::vector<std::string>{"Brak", "Pierogi", "Zupy"}));
    EXPECT_EQ(kat.items[12].group, 1);
    EXPECT_EQ(kat.groups[1].new_price, 1650);  // an empty group takes the item's values
    EXPECT_EQ(caption("eedit", 28), "   Pierogi");
    EXPECT_EQ(shell.kasa_do_otwarcia, 1);
    EXPECT_EQ(saved().items[12].group, 1);

    ui::script().popup_answers = {2};
    ui::click("etb", 0, 2, 0);
    EXPECT_EQ(kat.items[12].new_price, 700);  // a priced group gives its values
    EXPECT_EQ(kat.items[12].weight, "300");

    ui::script().popup_answers = {0};
    ui::click("etb", 0, 2, 0);
    EXPECT_EQ(kat.items[12].group, 0);
    EXPECT_EQ(caption("eedit", 28), " - - -");

    shell.kasa_do_otwarcia = 0;
    ui::click("etb", 0, 2, 0);  // dismissed
    EXPECT_EQ(shell.kasa_do_otwarcia, 0);
}

TEST_F(DetailsTest, TextBoxCommitsWithWriteRereadWrite)
{
    open_set(101);
    ui::click("eedit", 21);
    EXPECT_EQ(caption("etb", 0), "Obiad  ");
    ui::click("etb", 0, 1, 2);
    ui::TextBox& box = ui::text_box("eta");
    EXPECT_TRUE(box.isVisibleTo(main_));
    EXPECT_EQ(box.geometry(), ui::label("eedit", 21).rect());
    EXPECT_EQ(box.value(), "Obiad  ");
    // What is typed is seen: nothing lies over the box.
    QCoreApplication::processEvents();
    EXPECT_EQ(main_->childAt(box.geometry().center()), &box);

    type("  Obiad duży ");
    EXPECT_FALSE(box.isVisibleTo(main_));
    EXPECT_EQ(caption("etb", 0), "Obiad duży  ");
    EXPECT_TRUE(ui::label("etb").visible);
    EXPECT_EQ(kat.slots[101].name, "Obiad duży");
    EXPECT_EQ(saved().slots[101].name, "Obiad duży");

    // Refused texts: the field and the catalogue keep their values.
    const std::pair<const char*, const char*> refused[] = {
        {"Obiad{1", "Niedozwolony znak: {"},
        {"Obiad ☺", "Niedozwolony znak: ☺"},
        {"Obiad \U0001F355", "Niedozwolony znak: U+1F355"},
        {"Obiad e\u0301", "Niedozwolony znak: U+0301"},
        {"Obiad #2", "Niedozwolony znak: #"},
    };
    for (auto [text, message] : refused) {
        ui::click("etb", 0, 1, 2);
        type(text);
        EXPECT_EQ(texts().back(), message);
        EXPECT_EQ(kat.slots[101].name, "Obiad duży");
        EXPECT_EQ(caption("eedit", 21), "  Obiad duży");
        EXPECT_EQ(caption("etb", 0), "Obiad duży  ");
    }

    // Focus leaving the open box: the overlay is back with what was typed, nothing stored.
    ui::click("etb", 0, 1, 2);
    EXPECT_FALSE(ui::label("etb").visible);
    ui::text_box("eta").set_value("Obiad mały");
    eta_LostFocus();
    EXPECT_TRUE(ui::label("etb").visible);
    EXPECT_EQ(caption("etb", 0), "Obiad mały  ");
    EXPECT_EQ(kat.slots[101].name, "Obiad duży");
    // A row click closes the box and leaves the overlay hidden.
    ui::click("etb", 0, 1, 2);
    open_set(102);
    eta_LostFocus();
    EXPECT_FALSE(ui::label("etb").visible);
    EXPECT_FALSE(box.isVisibleTo(main_));

    // Item fields have their own limits.
    open_item_field(6);
    ui::click("etb", 0, 1, 2);
    type("ABCDEFGHIJK");
    EXPECT_EQ(kat.items[12].vat, "A");
    open_item_field(2);
    ui::click("etb", 0, 1, 2);
    type("Kotlet schabowy");
    EXPECT_EQ(saved().items[12].receipt_name, "Kotlet schabowy");
    EXPECT_EQ(saved().items[12].name, "Kotlet");
}

TEST_F(DetailsTest, NewGroupFromTheTextBox)
{
    kat.groups[2].group_number = 4;  // numbers 1 and 4 in use
    filtry.nowa_grupa = 1;
    type("Napoje");
    EXPECT_EQ(filtry.nowa_grupa, 0);
    EXPECT_EQ(kat.group_count, 3);
    EXPECT_EQ(kat.groups[3].name, "Napoje");
    EXPECT_EQ(kat.groups[3].group_number, 2);
    EXPECT_EQ(texts().back(), "Dodano grupę Napoje");
    Catalogue k = saved();
    EXPECT_EQ(k.group_count, 3);
    EXPECT_EQ(k.groups[3].name, "Napoje");

    // Names that would break the group section, and no room left.
    for (const char* name : {"a_b", "a,b", "   "}) {
        filtry.nowa_grupa = 1;
        type(name);
        EXPECT_EQ(kat.group_count, 3) << name;
        EXPECT_EQ(filtry.nowa_grupa, 0);
    }
    for (int g = 1; g <= kMaxGroup; ++g) kat.groups[g] = {g, "G", 0, 0, 0, 0, 0, ""};
    kat.group_count = kMaxGroup;
    filtry.nowa_grupa = 1;
    type("Setna");
    EXPECT_EQ(texts().back(), "Brak miejsca");
    EXPECT_EQ(kat.group_count, kMaxGroup);
}

// "Porcja", "Alergeny" and "Skład" of a product: typed in the panel, kept in the history and
// shown again, the register's files untouched; a text that is no portion or allergen is told.
TEST_F(DetailsTest, DescriptionFieldsKeepTheirValuesInTheHistory)
{
    ASSERT_TRUE(historia.baza.open(history::kPlikHistorii).ok);
    open_item(12);  // the save of a page switch settles the files first
    const std::string files = core::read_file(kat_ctx.plik_produkty).value_or("");
    const std::tuple<int, const char*, const char*> typed[] = {
        {panel::kPortion, "300ml", "  300 ml"},
        {panel::kAllergens, "mleko, 1", "  1, 7"},
        {panel::kComposition, " mąka,\tjaja ", "  mąka, jaja"},
    };
    for (auto [f, text, shown] : typed) {
        open_item_field(f);
        ui::click("etb", 0, 1, 2);
        type(text);
        EXPECT_EQ(caption("eedit", 20 + f), shown) << text;
    }
    EXPECT_EQ(opis_pozycji(12), (OpisPozycji{"300 ml", (1u << 0) | (1u << 6), "mąka, jaja"}));
    EXPECT_EQ(core::read_file(kat_ctx.plik_produkty).value_or(""), files);

    for (auto [f, text] : {std::pair{panel::kPortion, "duża"}, std::pair{panel::kAllergens, "15"}}) {
        shown_messages().clear();
        open_item_field(f);
        ui::click("etb", 0, 1, 2);
        type(text);
        ASSERT_EQ(shown_messages().size(), 1u) << text;
    }
    EXPECT_EQ(opis_pozycji(12), (OpisPozycji{"300 ml", (1u << 0) | (1u << 6), "mąka, jaja"}));
    // The panel shows them again when the item is opened anew.
    open_item(12);
    EXPECT_EQ(caption("eedit", panel::field_value(panel::kPortion)), "  300 ml");
    EXPECT_EQ(caption("eedit", 2 + panel::kComposition), "Skład:");
}
