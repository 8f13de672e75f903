// "Grupa", the price step, "Filtr" and the promotion buttons driven on the demo register.
#include "support/workdir.h"

#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "catalogue/group_sync.h"
#include "base/registers.h"
#include "ui/ui.h"
#include "sets/details.h"
#include "support/full_catalogue.h"
#include "window/build.h"
#include "window/category.h"
#include "window/filters.h"
#include "window/groups.h"
#include "window/rows.h"
#include "server/executor.h"
#include "server/status_report.h"

namespace {

using ui::rgb;

// Sets up one register and selects it before the catalogue is read, because the working files
// carry the register's name. The handlers are connected after the window exists. The tests rely on
// exactly two groups, so a failed ASSERT here keeps their bodies from running, and the messages of
// the setup itself are dropped so that texts() starts empty.
class Filters : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        copy_demo_catalogue();
        put("einit.inf", "~Smakosz=Kasa1#\r\n");
        czytaj_kasy();
        ustaw_kase(1);
        wczytaj_katalog();
        buduj_okno();
        connect_detail_handlers();  // the name box's Enter
        ASSERT_EQ(kat.group_count, 2);
        shown_messages().clear();
    }

    static std::string products() { return get("produkty Smakosz_Kasa1.baz"); }
    // Lists item numbers in ascending order. Group numbers can shift when groups are deleted, so a
    // test that needs the old membership has to take this list beforehand.
    static std::vector<int> members(int g)
    {
        std::vector<int> m;
        for (int i = 1; i <= kMaxItem; ++i)
            if (item_exists(i) && kat.items[i].group == g) m.push_back(i);
        return m;
    }
    static ui::Label& L(const char* name, int index = 0) { return ui::label(name, index); }
    // Needs at least one popup to have been shown, because back() on an empty list is undefined.
    static std::vector<std::string> last_popup() { return ui::script().popups_shown.back(); }
};

// The border is 1 in both looks of a filter button; only the colour and the edge (15 when on, 0
// when off) tell them apart.
void expect_look(const ui::Label& l, ui::Rgb back, int edge)
{
    EXPECT_EQ(l.back, back) << l.name;
    EXPECT_EQ(l.border, 1) << l.name;
    EXPECT_EQ(l.edge, edge) << l.name;
}

TEST_F(Filters, WithoutRegisterTheButtonsOnlyAskForOne)
{
    ustaw_kase(0);
    std::string before = products();
    // Answers lie ready for popups that must not come: if a button did open its menu, it would be
    // recorded in popups_shown and could go on to change something.
    ui::script().popup_answers = {0, 0, 0};
    ui::click("filtr2", 0, 1);
    ui::click("filtr2", 0, 2);
    ui::click("filtr3", 0, 1);
    ui::click("filtr3", 0, 2);
    ui::click("filtr4", 0, 1);
    EXPECT_EQ(texts(), std::vector<std::string>(5, "Wybierz kasę."));
    EXPECT_TRUE(ui::script().popups_shown.empty());
    EXPECT_FALSE(kat_ctx.tryb_grup);
    EXPECT_EQ(filtry.tryb_kroku, 0);
    EXPECT_EQ(filtry.filtr_menu, 0);
    EXPECT_EQ(products(), before);

    // The deactivation needs no register.
    efrm1_Deactivate();
    // Still the five messages from the five clicks, so the deactivation added none.
    EXPECT_EQ(texts().size(), 5u);
}

TEST_F(Filters, GrupaSwitchesGroupModeWithItsLookAndRewritesTheCatalogue)
{
    ASSERT_FALSE(kat_ctx.tryb_grup);
    expect_look(L("filtr2"), rgb(160, 225, 200), 0);
    // A pending group price reaches every member through the write and re-read.
    kat.groups[1].new_price = 1990;
    // Taken before the switch, because the loops below have to check the same items after the
    // write and the re-read.
    std::vector<int> m = members(1);
    ASSERT_GE(m.size(), 2u);

    przebuduj_liste();
    const int rows = row_table.row_count;
    // Answers the price question with yes; without it the switch would not go through to group
    // mode.
    ui::script().question_answers.push_back(true);
    ui::click("filtr2", 0, 1);
    EXPECT_TRUE(kat_ctx.tryb_grup);
    EXPECT_TRUE(filtry.grupa_wlaczona);
    // One row per group: no two product rows of the same group.
    std::array<int, kMaxGroup + 1> per_group{};
    // Rows count from 1. Each row leads through its control number to an item, and rows without an
    // item or without a group are skipped, so only grouped products are counted.
    for (int n = 1; n <= row_table.row_count; ++n) {
        int i = control_item(row_control(n));
        if (i > 0 && kat.items[i].group > 0) ++per_group[kat.items[i].group];
    }
    EXPECT_EQ(per_group[1], 1);
    EXPECT_EQ(per_group[2], 1);
    EXPECT_LT(row_table.row_count, rows);
    expect_look(L("filtr2"), rgb(255, 100, 100), 15);
    const std::vector<std::string> shown = texts();
    ASSERT_EQ(shown.size(), 3u);
    // rfind with position 0 looks only at the very start, so this checks a prefix. The item lines
    // that follow it depend on the demo data.
    EXPECT_EQ(shown[0].rfind(kGrupyZmieniaCeny, 0), 0u);  // the members' new price asked about
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 1, shown.end()),
              (std::vector<std::string>{"Grupowanie cen", "end"}));
    for (int i : m) EXPECT_EQ(kat.items[i].new_price, 1990) << i;

    // Saved on close and read again at the restart point (group mode in editing).
    zapisz_katalog(WriteMode::Edit);
    // Emptying the tables first makes sure the prices checked afterwards come from the files and
    // not from memory. The group flag is set again before the read, as the mode is not taken from
    // the catalogue.
    reset_catalogue();
    kat_ctx.tryb_grup = true;
    ustaw_kase(1);
    wczytaj_katalog();
    for (int i : m) EXPECT_EQ(kat.items[i].new_price, 1990) << i;

    shown_messages().clear();
    ui::click("filtr2", 0, 1);
    EXPECT_FALSE(kat_ctx.tryb_grup);
    EXPECT_FALSE(filtry.grupa_wlaczona);
    expect_look(L("filtr2"), rgb(160, 225, 200), 0);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Rozi indywidualne", "end"}));
    // Turning group mode off brings back the rows that were folded into one per group.
    EXPECT_EQ(row_table.row_count, rows);

    // Mode 2 is the same without the message.
    shown_messages().clear();
    ustaw_tryb_grup(2);
    EXPECT_EQ(texts(), std::vector<std::string>{"end"});
}

// Lemoniada's price changed while "Grupa" was off: turning it on would give Woda that price.
// The question names each item whose price would change; NIE keeps the individual prices.
TEST_F(Filters, GrupaAsksBeforeItChangesAnyPrice)
{
    const int woda = 28, lemoniada = 30;
    // The item numbers are tied to the demo catalogue; the two ASSERTs stop the test if the data
    // no longer matches them.
    ASSERT_EQ(kat.items[woda].name, "Woda mineralna 0,5 l");
    ASSERT_EQ(kat.items[lemoniada].group, kat.items[woda].group);
    kat.items[lemoniada].new_price = 950;
    group_take_item(kat, lemoniada, false);  // as a price step with "Grupa" off
    // Woda has no pending price (its new_price is 0), so the question gives its present 5.00 as
    // the old price. Lemoniada's 950 hundredths read as 9.50. Lemoniada itself is not listed, as
    // its price would stay the same.
    const std::string question =
        "Grupowanie cen zmieni ceny:\r\nWoda mineralna 0,5 l: 5.00 zł → 9.50 zł\r\nWyrównać ceny do grup?\r\n"
        "(NIE: ceny indywidualne)";

    ui::script().question_answers.push_back(false);
    ui::click("filtr2", 0, 1);
    // A refusal leaves the question as the only message: neither the "Grupowanie cen" text nor
    // "end" follows.
    EXPECT_EQ(texts(), std::vector<std::string>{question});
    EXPECT_FALSE(kat_ctx.tryb_grup);
    expect_look(L("filtr2"), rgb(160, 225, 200), 0);
    EXPECT_EQ(kat.items[woda].new_price, 0);
    EXPECT_EQ(kat.items[lemoniada].new_price, 950);
    // The files are read into a separate catalogue, so their content can be checked without
    // touching the tables in kat.
    auto files = std::make_unique<Catalogue>();
    read_working_files(*files, false);
    EXPECT_EQ(files->items[woda].new_price, 0);
    EXPECT_EQ(files->items[lemoniada].new_price, 950);

    shown_messages().clear();
    ui::script().question_answers.push_back(true);
    ui::click("filtr2", 0, 1);
    EXPECT_EQ(texts().front(), question);
    EXPECT_TRUE(kat_ctx.tryb_grup);
    EXPECT_EQ(kat.items[woda].new_price, 950);

    // In step, it asks nothing.
    ui::click("filtr2", 0, 1);
    // The click before this line turned the mode off. Clearing now leaves only the messages of
    // turning it on again, where both items already hold 950 and no question is due.
    shown_messages().clear();
    ui::click("filtr2", 0, 1);
    EXPECT_TRUE(kat_ctx.tryb_grup);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Grupowanie cen", "end"}));
}

TEST(GroupQuestion, ALongListNamesTheFirstItemsAndCountsTheRest)
{
    auto k = std::make_unique<Catalogue>();
    std::vector<GroupStep> steps;
    // Each step gives the item, its old price and its new one, so item 1 reads "1.00 zł → 10.00
    // zł". Of the eleven, eight are named and the remaining 11 - 8 = 3 are only counted, which is
    // why "P9" must not occur.
    for (int i = 1; i <= 11; ++i) {
        k->items[size_t(i)].name = "P" + std::to_string(i);
        steps.push_back({i, 100 * i, 1000});
    }
    const std::string t = pytanie_o_grupy("Nagłówek:", steps, *k);
    EXPECT_EQ(t.rfind("Nagłówek:\r\nP1: 1.00 zł → 10.00 zł\r\nP2: 2.00 zł → 10.00 zł\r\n", 0), 0u) << t;
    EXPECT_NE(t.find("\r\nP8: 8.00 zł → 10.00 zł\r\ni 3 inne pozycje\r\nWyrównać"), std::string::npos) << t;
    EXPECT_EQ(t.find("P9"), std::string::npos);
}

TEST_F(Filters, GroupMenuOffersGroupsAddAndDelete)
{
    std::string before = products();
    // Answers are entry positions counted from 0: with two groups, 0 and 1 are the groups, 2 adds
    // and 3 deletes. A click that finds no answer left counts as a dismissed menu.
    ui::script().popup_answers = {0};  // a group entry: nothing
    ui::click("filtr2", 0, 2);
    EXPECT_EQ(last_popup(), (std::vector<std::string>{"- Zupy dnia", "- Napoje zimne", " + dodaj nową grupę",
                                                      " - usuń grupę", "-", "Zmiana cen..."}));
    ui::click("filtr2", 0, 2);  // dismissed
    EXPECT_FALSE(ui::try_widget("eta")->isVisible());
    EXPECT_EQ(filtry.nowa_grupa, 0);
    EXPECT_EQ(products(), before);

    ui::script().popup_answers = {2};
    // The click position is given in units of kTwips per pixel, here 30 and 10 pixels. The box
    // opens 100 pixels to the left of that point and level with it, as the checks on x and y show.
    ui::click("filtr2", 0, 2, 0, 30 * ui::kTwips, 10 * ui::kTwips);
    auto& eta = ui::text_box("eta");
    EXPECT_FALSE(eta.isHidden());
    EXPECT_EQ(eta.value(), "  nazwa grupy...");
    // The whole prompt is selected, so the first key typed replaces it.
    EXPECT_EQ(eta.selectedText().toStdString(), "  nazwa grupy...");
    EXPECT_EQ(eta.width(), 150);
    EXPECT_EQ(eta.height(), 35);
    EXPECT_EQ(eta.x(), L("filtr2").x + 30 - 100);
    EXPECT_EQ(eta.y(), L("filtr2").y + 10);
    EXPECT_EQ(filtry.nowa_grupa, 1);
}

TEST_F(Filters, NewGroupNamesAreCheckedAndTheTableHasRoomFor99)
{
    // As the operator does it: the menu's add entry opens the box, Enter takes the name.
    auto add = [](const char* name) {
        // Positions count from 0, so the number of groups is also the position of the entry that
        // follows them. It is read anew on each call, since a created group moves that entry by
        // one.
        ui::script().popup_answers = {kat.group_count};  // the entry after the groups
        ui::click("filtr2", 0, 2);
        ui::text_box("eta").set_value(name);
        ui::key_press("eta", 0, 13);
    };
    struct Case {
        // An underscore, a comma, a "#" and a name of blanks alone are each refused. The accepted
        // name stands last because it raises the group count that the other cases compare with 2.
        const char* name;
        bool created;
    } cases[] = {{"Zupy_2", false}, {"Obiady, zupy", false}, {"Lody#", false}, {"   ", false}, {"Desery", true}};
    for (const Case& c : cases) {
        shown_messages().clear();
        add(c.name);
        EXPECT_EQ(filtry.nowa_grupa, 0);
        EXPECT_TRUE(ui::text_box("eta").isHidden());
        // One message either way, a refusal or a confirmation. As the list is cleared for each
        // case, the check after the loop sees the message of the last case only.
        EXPECT_EQ(texts().size(), 1u) << c.name;
        EXPECT_EQ(kat.group_count, c.created ? 3 : 2) << c.name;
    }
    EXPECT_EQ(texts()[0], "Dodano grupę Desery");
    ASSERT_EQ(kat.group_count, 3);  // read back from the file
    EXPECT_EQ(kat.groups[3].name, "Desery");
    EXPECT_EQ(kat.groups[3].group_number, 3);

    // A full table: the add entry says so and opens nothing.
    for (int g = 4; g <= kMaxGroup; ++g) {
        // Fills the free slots in memory up to the last one, so the table is full without 96 trips
        // through the name box.
        kat.groups[g] = PriceGroup{};
        kat.groups[g].name = "G" + std::to_string(g);
        kat.groups[g].group_number = g;
    }
    kat.group_count = kMaxGroup;
    shown_messages().clear();
    // With the table full, the entry for adding stands at position kMaxGroup.
    ui::script().popup_answers = {kMaxGroup};
    ui::click("filtr2", 0, 2);
    EXPECT_TRUE(ui::text_box("eta").isHidden());
    EXPECT_EQ(filtry.nowa_grupa, 0);
    ASSERT_EQ(texts().size(), 1u);
    EXPECT_EQ(kat.group_count, kMaxGroup);
}

TEST_F(Filters, DeletingAGroupKeepsTheLaterGroupsMembers)
{
    // Both lists are taken now, because after the deletion the second group's members carry the
    // number 1.
    std::vector<int> first = members(1), second = members(2);
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    std::string before = products();

    // Dismissed, or the title chosen: nothing.
    ui::script().popup_answers = {3};
    ui::click("filtr2", 0, 2);
    // 3 opens the delete menu and 0 picks its title line, which does nothing. The earlier click
    // gave only the 3, so its delete menu was dismissed.
    ui::script().popup_answers = {3, 0};
    ui::click("filtr2", 0, 2);
    EXPECT_EQ(last_popup(), (std::vector<std::string>{"- **** Usuń: ****", " - Zupy dnia", " - Napoje zimne"}));
    EXPECT_EQ(products(), before);
    EXPECT_TRUE(texts().empty());

    // In the delete menu the title takes position 0, so here position 1 is group 1, while in the
    // first menu group 1 stands at 0.
    ui::script().popup_answers = {3, 1};
    ui::click("filtr2", 0, 2);
    EXPECT_EQ(texts(), std::vector<std::string>{"Usuwanie grupy Zupy dnia"});
    // State after the re-read: one group left, holding the old second group's members.
    ASSERT_EQ(kat.group_count, 1);
    EXPECT_EQ(kat.groups[1].name, "Napoje zimne");
    for (int i : first) EXPECT_EQ(kat.items[i].group, 0) << i;
    // The remaining group moved down from 2 to 1, and its items had to be renumbered with it or
    // they would point at a group that no longer exists.
    for (int i : second) EXPECT_EQ(kat.items[i].group, 1) << i;
    EXPECT_EQ(products().find("Zupy dnia"), std::string::npos);
}

TEST_F(Filters, PriceStepButtonAndItsPopup)
{
    // Kept as a reference so that the later checks see the button as each click leaves it.
    ui::Label& b = L("filtr3");
    ui::click("filtr3", 0, 1);
    // The left click only toggles the mode; the right click opens the menu that leads to the step
    // popup.
    EXPECT_EQ(filtry.tryb_kroku, 1);
    expect_look(b, rgb(255, 100, 100), 15);
    ui::click("filtr3", 0, 1);
    EXPECT_EQ(filtry.tryb_kroku, 0);
    expect_look(b, rgb(160, 200, 220), 0);

    ui::click("filtr3", 0, 2);  // dismissed
    EXPECT_FALSE(krok_widoczny());
    ui::script().popup_answers = {0};
    ui::click("filtr3", 0, 2);
    EXPECT_EQ(last_popup(), std::vector<std::string>{"Edycja"});
    EXPECT_TRUE(krok_widoczny());
    EXPECT_TRUE(L("kroklabel_c").visible);
    EXPECT_EQ(L("kroklabel").caption, "1.00");

    // Losing activation hides the popup and leaves the caption.
    filtry.krok_ceny = 250;
    efrm1_Deactivate();
    EXPECT_FALSE(krok_widoczny());
    EXPECT_FALSE(L("kroklabel_c").visible);
    EXPECT_EQ(b.caption, "1.00");

    ui::script().popup_answers = {0};
    ui::click("filtr3", 0, 2);
    // The popup shows the step set above, 250 hundredths, although the button still reads "1.00".
    // The button takes over the new value only when the popup is closed with its own X.
    EXPECT_EQ(L("kroklabel").caption, "2.50");
    ui::click("kroklabel_c");
    EXPECT_FALSE(krok_widoczny());
    EXPECT_FALSE(L("kroklabel_c").visible);
    EXPECT_EQ(b.caption, "2.50");
    // Opening and closing the popup does not turn the step mode on; that is left to the left
    // click.
    EXPECT_EQ(filtry.tryb_kroku, 0);

    // The window built anew shows the button plain, and the mode is off with it.
    filtry.tryb_kroku = 1;
    buduj_okno();
    EXPECT_EQ(filtry.tryb_kroku, 0);
}

TEST_F(Filters, FiltrChoosesAMenuOrAllProducts)
{
    ui::Label& f = L("filtr4");
    przebuduj_liste();
    // The row count without a filter, used to check that choosing a menu shortens the list and
    // that "Wszystkie" restores it.
    const int rows = row_table.row_count;
    ui::script().popup_answers = {1};
    ui::click("filtr4", 0, 1);
    EXPECT_GT(row_table.row_count, 0);
    EXPECT_LT(row_table.row_count, rows);
    EXPECT_EQ(last_popup(), (std::vector<std::string>{"Sala", "Obiady dnia", "Na wynos", "Wszystkie"}));
    // Popup positions count from 0 and menu numbers from 1, with 0 kept for "no filter", so answer
    // 1 gives menu 2, "Obiady dnia".
    EXPECT_EQ(filtry.filtr_menu, 2);
    EXPECT_EQ(filtry.wybor_filtra, 2);
    expect_look(f, rgb(255, 100, 100), 15);
    EXPECT_EQ(f.fore, rgb(0, 0, 0));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Obiady dnia", "end"}));
    EXPECT_EQ(ui::script().waits.back(), 1099);

    // Right click: rebuilt, filter unchanged. Dismissed: nothing at all.
    shown_messages().clear();
    ui::click("filtr4", 0, 2);
    ui::click("filtr4", 0, 1);
    EXPECT_EQ(filtry.filtr_menu, 2);
    EXPECT_EQ(texts(), std::vector<std::string>{"end"});

    shown_messages().clear();
    // Three menu names take positions 0 to 2, so 3 is "Wszystkie".
    ui::script().popup_answers = {3};
    ui::click("filtr4", 0, 1);
    EXPECT_EQ(filtry.filtr_menu, 0);
    expect_look(f, rgb(50, 120, 180), 0);
    EXPECT_EQ(f.fore, rgb(255, 255, 255));
    EXPECT_EQ(texts(), (std::vector<std::string>{"Wszystkie produkty", "end"}));
    EXPECT_EQ(row_table.row_count, rows);

    // Mode 2 re-applies the look last set.
    filtr4_disp(0);
    // The new build repaints the button, so the red look checked below can only come from the
    // remembered mode 0.
    buduj_okno();
    filtr4_disp(2);
    expect_look(f, rgb(255, 100, 100), 15);
}

TEST_F(Filters, FiltrWithOtherCountsOfMenuNames)
{
    // Each case gives the menu names, the look before the click, the answers in order, and the
    // resulting filter, look and message. With five names, "Wszystkie" is at position 5. On a
    // plain filter, {4, 4} asks twice and then takes E as menu 5, while {5, 0} asks again and
    // takes A as menu 1.
    struct Case {
        std::vector<std::string> names;
        bool active_before;
        std::deque<int> answers;
        int filtr_menu;
        bool active;
        const char* message;
    } cases[] = {
        // "Wszystkie" is the last entry whatever its place.
        {{"A", "B"}, false, {2}, 0, false, "Wszystkie produkty"},
        {{}, true, {0}, 0, false, "Wszystkie produkty"},
        {{"A", "B"}, false, {1}, 2, true, "B"},
        // Four or more names: the fourth entry turns the filter off ...
        {{"A", "B", "C", "D", "E"}, true, {3}, 0, false, "Wszystkie produkty"},
        // ... a later one turns an active filter off, or asks again on a plain one.
        {{"A", "B", "C", "D", "E"}, true, {4}, 0, false, "Wszystkie produkty"},
        {{"A", "B", "C", "D", "E"}, false, {4, 4}, 5, true, "E"},
        {{"A", "B", "C", "D", "E"}, false, {5, 0}, 1, true, "A"},
    };
    for (const Case& c : cases) {
        // All names are cleared first, or those of a longer earlier case would remain behind the
        // new ones.
        kat.menu_names = {};
        for (size_t i = 0; i < c.names.size(); ++i) kat.menu_names[i] = c.names[i];
        filtr4_disp(c.active_before ? 0 : 1);
        // No case expects 7, so a click that failed to set the filter would show up here.
        filtry.filtr_menu = 7;
        shown_messages().clear();
        ui::script().popup_answers = c.answers;
        ui::click("filtr4", 0, 1);
        SCOPED_TRACE(c.names.size());
        // An empty queue shows that the menu was opened at least as often as the case has answers.
        EXPECT_TRUE(ui::script().popup_answers.empty());
        EXPECT_EQ(filtry.filtr_menu, c.filtr_menu);
        EXPECT_EQ(L("filtr4").edge, c.active ? 15 : 0);
        EXPECT_EQ(texts(), (std::vector<std::string>{c.message, "end"}));
    }
}

TEST_F(Filters, PromotionButtonsLooks)
{
    // Looks 1 and 2 are "promc" off and on, 3 and 4 "promd" off and on; 0 and 7 show neither.
    struct Case {
        int k;
        bool promc, promd, on;
    } cases[] = {{1, true, false, false}, {2, true, false, true},   {3, false, true, false},
                 {4, false, true, true},  {0, false, false, false}, {7, false, false, false}};
    for (const Case& c : cases) {
        // Both are made bold beforehand, so an "off" look passes only if it really takes the bold
        // away.
        L("promc").bold = L("promd").bold = true;
        pokaz_promo(PromoLook(c.k));
        EXPECT_EQ(L("promc").visible, c.promc) << c.k;
        EXPECT_EQ(L("promd").visible, c.promd) << c.k;
        // When neither button is visible this refers to promc, which must have the plain look even
        // while hidden; promd is then checked separately.
        ui::Label& shown = c.promd ? L("promd") : L("promc");
        EXPECT_EQ(shown.bold, c.on) << c.k;
        EXPECT_EQ(shown.back, c.on ? rgb(255, 50, 50) : rgb(180, 180, 180)) << c.k;
        EXPECT_EQ(shown.fore, rgb(255, 255, 255)) << c.k;
        if (!c.promc && !c.promd) {
            EXPECT_FALSE(L("promd").bold) << c.k;
        }
    }
}

TEST_F(Filters, PromoTogglesTheItemOrItsGroup)
{
    // No current row: nothing.
    std::vector<int> m = members(2);
    ASSERT_GE(m.size(), 2u);
    std::vector<int> marks;
    // The loop starts with element 0, so marks[i] belongs to kat.items[i], although the comparison
    // begins at 1.
    for (const auto& it : kat.items) marks.push_back(it.promo_source);
    ui::click("promc");
    for (int i = 1; i <= kMaxItem; ++i) ASSERT_EQ(kat.items[i].promo_source, marks[i]) << i;

    // Finds the first existing item with no group and no mark, so that the first click can only
    // turn its own mark on.
    int own = 0;
    for (int i = 1; i <= kMaxItem && !own; ++i)
        if (item_exists(i) && kat.items[i].group == 0 && kat.items[i].promo_source == 0) own = i;
    ASSERT_NE(own, 0);
    lista.tryb_listy = 2;
    // The rows are entered by hand: row 1 stands for the item without a group and row 2 for a
    // member of group 2. biezacy_wiersz then decides which of them the button acts on.
    zapamietaj_wiersz(1, 2001, 1, own, 2, 2);
    zapamietaj_wiersz(2, 2002, 2, m[0], 2, 2);
    lista.biezacy_wiersz = 1;
    ui::click("promc");
    EXPECT_EQ(kat.items[own].promo_source, 1);
    ui::click("promc");
    EXPECT_EQ(kat.items[own].promo_source, 0);

    // Group mode, a group without pending values: every member takes the new mark.
    kat_ctx.tryb_grup = true;
    // Group and members all start from 0, so a 1 in any member can only have come from the group's
    // click.
    for (int i : m) kat.items[i].promo_source = 0;
    kat.groups[2].new_price = 0;
    kat.groups[2].promo_source = 0;
    lista.biezacy_wiersz = 2;
    ui::click("promc");
    EXPECT_EQ(kat.groups[2].promo_source, 1);
    for (int i : m) EXPECT_EQ(kat.items[i].promo_source, 1) << i;

    // Outside group mode only the group's mark changes.
    kat_ctx.tryb_grup = false;
    ui::click("promc");
    EXPECT_EQ(kat.groups[2].promo_source, 0);
    // The group went back to 0 while its member kept the 1 from before, so the two may differ
    // outside group mode.
    EXPECT_EQ(kat.items[m[0]].promo_source, 1);
}

TEST_F(Filters, RebuildLeavesNoStaleRows)
{
    // The rebuild leaves no cell of a row it no longer builds.
    ui::Surface* page = strona(2);
    // Row 900 with control number 2900 lies beyond what the demo catalogue fills, so the rebuild
    // has to deal with cells it will not use again.
    for (const char* cell : {"enazwa", "ecena", "ecenamaq"}) ui::create_label(page, cell, 2900, 0, 0, 10, 10);
    zapamietaj_wiersz(900, 2900, 900, 1, 2, 2);
    przebuduj_liste();
    EXPECT_GT(row_table.row_count, 0);
    EXPECT_LT(row_table.row_count, 900);
    for (const char* cell : {"enazwa", "ecena", "ecenamaq"}) {
        // Both outcomes are accepted: the cell may have been removed or merely hidden.
        const ui::Label* l = ui::try_label(cell, 2900);
        EXPECT_TRUE(!l || !l->visible) << cell;
    }
}

// The switch reads the files back once where a second read would see the bytes just read:
// the tables and the files end as after the save, read, save, read it did before.
TEST_F(Filters, GroupModeSwitchEndsAsWithARereadAfterEachSave)
{
    int reads = 0;
    auto& hooks = reader_hooks();
    const auto keep_hook = hooks.files_status;
    // The hook counts reads and still passes the call on to the one installed before, so the
    // program behaves as usual while it is measured.
    hooks.files_status = [&](bool both) {
        ++reads;
        if (keep_hook) keep_hook(both);
    };
    for (bool full : {false, true})
        for (bool on : {true, false}) {
            SCOPED_TRACE(std::string(full ? "full catalogue" : "demo") + (on ? ", on" : ", off"));
            if (full)
                ASSERT_TRUE(write_full_register("Smakosz", "Kasa1"));
            else
                copy_demo_catalogue();
            // Starts from the opposite mode, so that in each of the four rounds the switch is a
            // real change in the direction under test.
            kat_ctx.tryb_grup = !on;
            wczytaj_katalog();
            emeni_Click(3);
            // Memory and both files are recorded at the same moment; the second run needs all
            // three to start from where the first did.
            const Catalogue before = kat;
            const std::string p0 = products(), m0 = get(kDemoMenu);

            // Save and read twice, as the switch did.
            kat_ctx.tryb_grup = on;
            filtr2_disp();
            przebuduj_liste();
            zapisz_i_wczytaj();
            emeni_Click(3);
            // The outcome of the longer way, saving and reading twice, is the reference for the
            // tables and, just below, for the files.
            const Catalogue twice = kat;
            const std::string p2 = products(), m2 = get(kDemoMenu);

            // Puts the files back before the tables and the mode are restored, otherwise the
            // switch under test would start from the results of the first run.
            ASSERT_TRUE(core::write_file_atomic(kDemoProdukty, p0));
            ASSERT_TRUE(core::write_file_atomic(kDemoMenu, m0));
            kat = before;
            kat_ctx.tryb_grup = !on;
            // Reads made while preparing and during the longer way do not count; only those of the
            // single call below do.
            reads = 0;
            ustaw_tryb_grup(on ? 1 : 0);
            EXPECT_TRUE(kat == twice);
            EXPECT_EQ(products(), p2);
            EXPECT_EQ(get(kDemoMenu), m2);
            // Both catalogues come out of the second save as the first wrote them: one read.
            EXPECT_EQ(reads, 1);
        }
    // The counting hook refers to a local variable, so it must not stay installed once this test
    // has returned.
    hooks.files_status = keep_hook;
}

}  // namespace
