// The set-price link window, driven by clicks on its elements.
#include "sets_fixture.h"

#include "sets/link_window.h"

namespace {

// Drives the window that ties one set's prices to another's by clicking its numbered labels and
// reading back captions, colours and catalogue flags. Labels 0 to 7 are the fixed parts; from 8 on
// come the source set's rows, then those of the set being edited, which is why the tags are
// collected over an index range. In pricing_flags, entry 0 is the switch and entry 1 the code of
// the source set.
std::vector<std::string> tags_of(int first, int last)
{
    std::vector<std::string> out;
    for (int i = first; i <= last; ++i) out.push_back(ui::label("powiazanie", i).tag);
    return out;
}

}  // namespace

TEST_F(SetsTest, LinkWindowShowsBothSetsSideBySide)
{
    kat.slots[101].pricing_flags[1] = 102;
    open_set(101);
    powiazanie_buduj();
    EXPECT_EQ(powiazanie_zestaw(), 101);

    // Label 0 is the background, and its value holds the index of the last element: 7 fixed ones
    // after it, 2 source rows and 3 current rows give 12.
    ui::Label& back = ui::label("powiazanie", 0);
    // Source 2 items, current 3: s = 1, c = 2.
    EXPECT_EQ(back.rect(), QRect(285, 315, 400, 175));
    EXPECT_EQ(back.value, 12);
    EXPECT_EQ(ui::label("powiazanie", 1).caption, "");
    EXPECT_EQ(ui::label("powiazanie", 1).rect(), QRect(290, 350, 167, 133));
    // Integer division matters here: 175 / 2 is 87, so the top is 409.
    EXPECT_EQ(ui::label("powiazanie", 7).rect(), QRect(458, 315 + 175 / 2 + 7, 26, 20));
    EXPECT_EQ(tags_of(8, 12), (std::vector<std::string>{"zrodlo", "zrodlo", "tabela00", "tabela01", "tabela02"}));
    EXPECT_EQ(ui::label("powiazanie", 8).caption, "Kompot");
    EXPECT_EQ(ui::label("powiazanie", 12).caption, "Surówka");
    // The third row of the current set ends at 445 + 30 = 475, 15 above the window's lower edge at
    // 490.
    EXPECT_EQ(ui::label("powiazanie", 12).rect(), QRect(285 + 206, 315 + 40 + 90, 150, 30));
    EXPECT_EQ(ui::label("powiazanie", 4).tag, "aktywacja");
    EXPECT_EQ(ui::label("powiazanie", 4).caption, "Połącz ceny zestawów");
    EXPECT_EQ(back.back, ui::rgb(160, 160, 160));
}

TEST_F(SetsTest, LinkWindowWithoutSourceAsksForOne)
{
    // Set 404 has two items and so gets source rows, while 102 is cut to one item only in its own
    // pass. That pass comes last, so the checks after the loop see 7 + 3 = 10 as the last index,
    // down from 12 with 404.
    for (int source : {0, 404 /* not offered, but stored: shown */, 102}) {
        kat.slots[102].items[1] = source == 102 ? 0 : 60;  // a one-item "set" counts as none
        kat.slots[101].pricing_flags[1] = source;
        powiazanie_buduj(101);
        bool none = source != 404;
        EXPECT_EQ(ui::label("powiazanie", 1).caption, none ? "Wybierz zestaw" : "") << source;
        EXPECT_EQ(ui::label("powiazanie", 8).tag, none ? "tabela00" : "zrodlo") << source;
    }
    // A rebuild with fewer elements leaves none of the old ones behind.
    EXPECT_EQ(ui::label("powiazanie", 0).value, 10);
    EXPECT_FALSE(ui::exists("powiazanie", 11));
}

TEST_F(SetsTest, LinkButtonTogglesTheSwitchOfTheSetItWasOpenedFor)
{
    kat.slots[101].pricing_flags[1] = 102;
    open_set(101);
    powiazanie_buduj();
    open_set(102);  // the current line moves on; the window keeps its set

    ui::click("powiazanie", 4);
    EXPECT_EQ(kat.slots[101].pricing_flags[0], 1);
    EXPECT_EQ(kat.slots[102].pricing_flags[0], 0);
    // This reference is read again after the second click, so the toggle has to leave the label
    // object in place.
    ui::Label& button = ui::label("powiazanie", 4);
    EXPECT_EQ(button.caption, "Rozłącz");
    EXPECT_EQ(button.back, ui::rgb(255, 100, 100));
    EXPECT_TRUE(button.bold);
    EXPECT_EQ(ui::label("powiazanie", 0).back, ui::rgb(255, 255, 255));
    EXPECT_EQ(ui::label("powiazanie", 7).fore, ui::rgb(255, 100, 100));
    EXPECT_EQ(ui::label("promd").back, ui::rgb(255, 50, 50));

    ui::click("powiazanie", 4);
    EXPECT_EQ(kat.slots[101].pricing_flags[0], 0);
    EXPECT_EQ(kat.slots[101].pricing_flags[1], 102);
    EXPECT_EQ(button.caption, "Połącz ceny zestawów");
    EXPECT_FALSE(button.bold);
    EXPECT_EQ(ui::label("powiazanie", 0).back, ui::rgb(160, 160, 160));
    EXPECT_EQ(ui::label("promd").back, ui::rgb(180, 180, 180));

    // The switch reaches the menu file with the next write.
    kat.slots[101].pricing_flags[0] = 1;
    // The second click left the switch off, so it is set by hand to make the value read back
    // differ from the default.
    ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
    EXPECT_EQ(saved().slots[101].pricing_flags[0], 1);
    EXPECT_EQ(saved().slots[101].pricing_flags[1], 102);
}

TEST_F(SetsTest, SourceMenuStoresTheChosenSetOrNone)
{
    powiazanie_buduj(101);
    // Answers are zero-based menu positions. Position 0 is "brak", so 2 means the second set, 102,
    // whose name comes from its first item.
    ui::script().popup_answers = {2};  // brak, Zestaw Obiad, Zestaw Kompot
    ui::click("powiazanie", 5);
    EXPECT_EQ(ui::script().popups_shown.back(), (std::vector<std::string>{"brak", "Zestaw Obiad", "Zestaw Kompot"}));
    EXPECT_EQ(kat.slots[101].pricing_flags[1], 102);
    EXPECT_EQ(ui::label("powiazanie", 8).caption, "Kompot");  // rebuilt with the source

    // The single scripted answer is already used up, and a menu without an answer counts as
    // dismissed.
    ui::click("powiazanie", 1);  // dismissed
    EXPECT_EQ(kat.slots[101].pricing_flags[1], 102);

    ui::script().popup_answers = {0};
    ui::click("powiazanie", 1);
    EXPECT_EQ(kat.slots[101].pricing_flags[1], 0);
    EXPECT_EQ(ui::label("powiazanie", 1).caption, "Wybierz zestaw");
}

TEST_F(SetsTest, OtherElementsChangeNothingAndCloseHidesAll)
{
    powiazanie_buduj(101);
    // Without a source, the current set's rows start right at 8.
    ui::click("powiazanie", 8);  // tabela00
    EXPECT_EQ(ui::label("powiazanie", 8).value, 0);
    ui::click("powiazanie", 2);
    ui::click("powiazanie", 7);
    EXPECT_EQ(kat.slots[101].pricing_flags[0], 0);
    EXPECT_TRUE(ui::script().popups_shown.empty());

    ui::click("powiazanie", 3);
    for (int i = 0; i <= ui::label("powiazanie", 0).value; ++i) EXPECT_FALSE(ui::label("powiazanie", i).visible) << i;

    // Not on a set line: nothing opens.
    ui::remove_label("powiazanie", 0);
    open_item(40);
    powiazanie_buduj();
    EXPECT_FALSE(ui::exists("powiazanie", 0));
}
