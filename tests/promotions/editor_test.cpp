/*
 * Drives the promotion panel through simulated clicks and scripted popup answers, then compares
 * its labels, colours, messages and the text in kat.promo_block with expected values. The fixture
 * resets the shared globals and seeds a small catalogue; promocje_buduj then lays out the panel
 * from the stored block and writes the block back. The panel's labels form one numbered run, promx
 * 0 to promed.last, whose numbers shift with the days and hours shown, so tests mostly find them
 * by tag. Popup answers must be queued before the click that opens the menu.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <unistd.h>

#include <filesystem>

#include "app/program_state.h"
#include "catalogue/catalogue.h"
#include "promotions/editor.h"
#include "promotions/schedule.h"
#include "base/debug_log.h"
#include "base/messages.h"
#include "support/pixels.h"
#include "ui/ui.h"

namespace fs = std::filesystem;

namespace {

// An item's category c belongs to the caption at index c + 1: category 0 is "Mięso" and category 4
// is "Zupy". The product chooser offers no "Zestawy"; "[ brak ]" takes that first place.
const char* const kCategories[] = {"Zestawy", "Mięso", "Garmażer.", "Dodatki",
                                   "Surówki", "Zupy",  "Napoje",    "Pozostałe"};

// Gives a test a window with header labels and a catalogue of five items, four of them on menu
// keys. The panel's state lives in globals, not in this class, so isolation between tests rests on
// the resets in SetUp and TearDown.
class PromotionPanel : public ::testing::Test {
protected:
    fs::path dir;
    // Counts the menu keys handed out so far. googletest creates a new fixture object per test, so
    // the count starts at 0 again.
    int next_slot = 0;

    void SetUp() override
    {
        // The process id keeps test processes running at the same time out of each other's folder.
        dir = fs::temp_directory_path() / ("taryfik_promo_panel_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        reset_program_state();
        // Set after the reset, so the reset cannot undo it.
        promo.folder = dir.string();
        debug_log_reset_for_tests(dir.string());

        ui::Surface* w = ui::create_window("efrm1", 0, "Taryfik", 0, 0, 970, 700, ui::rgb(170, 170, 170));
        ui::set_main_window(w);
        // Label numbers start at 1 and the array at 0, hence i - 1. The labels share one spot
        // ending at x = 120, left of the default panel, so they stay out of the pixel check.
        for (int i = 1; i <= 8; ++i) ui::create_label(w, "emeni", i, 10, 100, 110, 50, kCategories[i - 1]);
        // Label 8 shows the promotion's state. Label 3 must keep its text, which is how a write to
        // the wrong header index is noticed.
        ui::create_label(w, "edata", 8, 702, 7, 105, 48, "Promocja");
        ui::create_label(w, "edata", 3, 142, 7, 435, 48, "Smakosz / Kasa1");

        kat_ctx.biezaca_kasa = 1;
        item(5, "Schabowy", 0, 12.34, 0, true);
        // A new_price above 0 wins over price: this item is offered at 12.34, not 15.00.
        item(12, "Kotlet", 0, 15.00, 1234, true);
        item(20, "Żurek", 4, 6.50, 0, true);
        item(30, "Poza menu", 0, 9.00, 0, false);
        item(31, "Pierogi", 0, 10.00, 1235, true);
        // The last item number the product menu looks at, inclusive. item() does not raise it, so
        // a test adding a higher number must do so itself.
        kat.highest_item = 31;
    }

    void TearDown() override
    {
        reset_program_state();
        debug_log_reset_for_tests("");
        // Deleted last, after the state and the log that were given this folder have been reset.
        fs::remove_all(dir);
    }

    // An item; `placed` puts it on a menu key so that it may take part in the promotion.
    void item(int n, const char* name, int category, double price, int new_price, bool placed)
    {
        // price is in złoty, new_price in whole grosze, with 0 meaning that there is none.
        CatalogueItem& it = kat.items[n];
        it.name = name;
        it.receipt_name = name;
        it.category = category;
        it.price = price;
        it.new_price = new_price;
        if (placed) {
            // Keys fill in rows of five: the fourth placed item has next_slot 3 and lands in row 3
            // / 5 = 0, column 3 % 5 = 3.
            kat.slots[slot_code(0, next_slot / 5, next_slot % 5)].items[0] = n;
            ++next_slot;
        }
    }

    // Searches the current build for a tag and returns the first matching number, or -1. Tests for
    // a label's absence use this directly.
    static int at(const std::string& tag)
    {
        for (int k = 0; k <= promed.last; ++k)
            if (ui::Label* l = ui::try_label("promx", k); l && l->tag == tag) return k;
        return -1;
    }
    // The tag must exist, since a failed search passes -1 on as the label number. The number is
    // looked up afresh on each call, so el, left and right keep working after a rebuild.
    static ui::Label& el(const std::string& tag) { return ui::label("promx", at(tag)); }
    static void left(const std::string& tag) { ui::click("promx", at(tag), 1); }
    static void right(const std::string& tag) { ui::click("promx", at(tag), 2); }
    // Replaces leftover answers from earlier clicks. An answer is the index of a menu entry, with
    // "-" separators counted too; a popup that finds no answer left is dismissed.
    static void answers(std::initializer_list<int> a) { ui::script().popup_answers.assign(a.begin(), a.end()); }
    static std::vector<std::string> list_entries()
    {
        std::vector<std::string> out;
        auto& l = ui::list_box("promL");
        for (int r = 0; r < l.count(); ++r) out.push_back(l.item(r)->text().toStdString());
        return out;
    }
    // Counts exact matches among the messages collected so far, so a test that needs a fresh count
    // must clear the list first.
    static int messages(const std::string& text)
    {
        int n = 0;
        for (const auto& m : shown_messages()) n += m.text == text;
        return n;
    }
    // Needs at least one popup to have been shown, because back() on an empty list is undefined.
    static std::vector<std::string> last_popup() { return ui::script().popups_shown.back(); }
};

// With no stored block the panel opens on its defaults: five days, 11 to 18, seven hour columns.
TEST_F(PromotionPanel, LayoutForElevenToEighteenFiveDays)
{
    promocje_buduj();
    ui::Label& panel = ui::label("promx", 0);
    EXPECT_EQ(panel.rect(), QRect(228, 175, 515, 380));
    EXPECT_EQ(panel.back, ui::rgb(200, 250, 250));
    EXPECT_TRUE(promocje_otwarte());

    ui::Label& close = ui::label("promx", 1);
    EXPECT_EQ(close.caption, " X");
    EXPECT_EQ(close.rect(), QRect(703, 185, 30, 30));
    EXPECT_EQ(ui::label("promx", 2).caption, "Godziny promocji:");
    EXPECT_EQ(ui::label("promx", 3).caption, "Godz.:");
    // Hour heads, then per day its name and its cells.
    EXPECT_EQ(ui::label("promx", 4).caption, "11-12");
    // The closing hour is exclusive: the last column for 18 is 17-18. Seven heads take numbers 4
    // to 10, so Monday's name comes at 11 and its first cell at 12.
    EXPECT_EQ(ui::label("promx", 10).caption, "17-18");
    EXPECT_EQ(ui::label("promx", 11).caption, "Poniedziałek");
    // A cell's tag is "promo", the day counted from Monday = 0, then the hour without padding:
    // promo011 is Monday 11:00, promo08 would be Monday 8:00.
    EXPECT_EQ(ui::label("promx", 12).tag, "promo011");
    EXPECT_EQ(ui::label("promx", 12).rect(), QRect(348, 265, 30, 30));
    // Cells are 30 wide on a pitch of 35 both ways. Thursday 17:00 is six columns and three rows
    // on: 348 + 6 * 35 = 558 and 265 + 3 * 35 = 370.
    EXPECT_EQ(el("promo317").rect(), QRect(558, 370, 30, 30));
    EXPECT_EQ(at("promo418"), -1);
    EXPECT_EQ(at("promo511"), -1);
    int days = 0, cells = 0;
    for (int k = 0; k <= promed.last; ++k) {
        const ui::Label& l = ui::label("promx", k);
        // Friday must be there and Saturday not, so the sum is 1.
        days += l.caption == "Piątek" || l.caption == "Sobota";
        // The length test leaves out promo90, promo91 and promo92. It works only while the hours
        // shown have two digits; a cell such as promo09 would be missed.
        cells += l.tag.rfind("promo", 0) == 0 && l.tag.size() > 7;
    }
    EXPECT_EQ(days, 1);
    EXPECT_EQ(cells, 35);

    EXPECT_EQ(ui::list_box("promL").geometry(), QRect(603, 265, 120, 171));
    EXPECT_EQ(el("promo90").rect(), QRect(378, 475, 160, 30));
    EXPECT_EQ(el("promo91").rect(), QRect(541, 475, 50, 30));
    EXPECT_EQ(el("promo92").rect(), QRect(594, 475, 110, 30));
    ui::Label& button = el("aktywacja");
    EXPECT_EQ(button.rect(), QRect(248, 185, 90, 30));
    EXPECT_EQ(button.caption, "Start");
    EXPECT_EQ(button.back, ui::rgb(255, 60, 60));
    ui::Label& on = el("on");
    EXPECT_EQ(on.rect(), QRect(368, 190, 220, 25));
    EXPECT_FALSE(on.visible);
    EXPECT_EQ(ui::label("promx", promed.last).tag, "on");

    // Nothing chosen: the discount and duration are hidden, so the build's save writes no item.
    EXPECT_EQ(el("promo90").caption, "- Wybierz produkt -");
    EXPECT_FALSE(el("promo91").visible);
    EXPECT_FALSE(el("promo92").visible);
    // The block's first line holds the running flag, the days code, and the opening and closing
    // hours. Chosen cells follow on the second line as day/hour/level, joined by "_"; here there
    // are none.
    EXPECT_EQ(kat.promo_block, "<0/0/11/18_\r\n\r\n>");
}

TEST_F(PromotionPanel, CorrectionsForNarrowAndWideHours)
{
    struct Case {
        int open, close;
        // Left edge of the panel. It moves left by half a column, 17.5 pixels, per extra hour,
        // which keeps the panel centred on x = 485; with 22 columns it starts outside the window
        // at -35.
        int lp;
        const char* title;
        QRect close_button, title_rect, button, on, list, discount;
    };
    for (const Case& c : {
             Case{11,
                  12,
                  333,
                  "Godz. promocji:",
                  {598, 185, 30, 30},
                  {433, 190, 165, 25},
                  {338, 185, 90, 30},
                  {373, 220, 220, 25},
                  {498, 265, 120, 171},
                  {483, 515, 45, 30}},
             Case{10,
                  13,
                  298,
                  "Godz. promocji:",
                  {633, 185, 30, 30},
                  {438, 190, 165, 25},
                  {303, 185, 90, 30},
                  {398, 220, 220, 25},
                  {533, 265, 120, 171},
                  {448, 515, 45, 30}},
             Case{9,
                  13,
                  280,
                  "Godziny promocji:",
                  {650, 185, 30, 30},
                  {420, 190, 190, 25},
                  {300, 185, 90, 30},
                  {420, 190, 220, 25},
                  {550, 265, 120, 171},
                  {430, 515, 45, 30}},
             Case{1,
                  23,
                  -35,
                  "Godziny promocji:",
                  {925, 185, 30, 30},
                  {405, 190, 190, 25},
                  {15, 185, 90, 30},
                  {405, 190, 220, 25},
                  {865, 265, 90, 171},
                  {278, 475, 50, 30}},
         }) {
        kat.promo_block = "<0/0/" + std::to_string(c.open) + "/" + std::to_string(c.close) + "_\r\n\r\n>";
        promocje_buduj();
        SCOPED_TRACE(std::to_string(c.open) + "-" + std::to_string(c.close));
        EXPECT_EQ(ui::label("promx", 0).x, c.lp);
        EXPECT_EQ(ui::label("promx", 1).rect(), c.close_button);
        EXPECT_EQ(ui::label("promx", 2).caption, c.title);
        EXPECT_EQ(ui::label("promx", 2).rect(), c.title_rect);
        EXPECT_EQ(el("aktywacja").rect(), c.button);
        EXPECT_EQ(el("on").rect(), c.on);
        EXPECT_EQ(ui::list_box("promL").geometry(), c.list);
        EXPECT_EQ(el("promo91").rect(), c.discount);
        // Four fixed labels and one head per hour come before Monday's name, so its number depends
        // on the hours.
        ui::Label& monday = ui::label("promx", 4 + (c.close - c.open));
        EXPECT_EQ(monday.caption, "Poniedziałek");
        EXPECT_EQ(monday.align, c.close - c.open > 20 ? ui::Align::Right : ui::Align::Center);
    }
    // A narrower rebuild leaves no stale elements behind.
    EXPECT_EQ(ui::try_label("promx", promed.last + 1), nullptr);
}

TEST_F(PromotionPanel, CellCyclesAndRightClickNeverChangesIt)
{
    promocje_buduj();
    const char* captions[] = {"10%", "20%", "50%", ""};
    const char* blocks[] = {"<0/0/11/18_\r\n2/14/1\r\n>", "<0/0/11/18_\r\n2/14/2\r\n>", "<0/0/11/18_\r\n2/14/3\r\n>",
                            "<0/0/11/18_\r\n\r\n>"};
    // A click raises the level by one and saves at once. After level 3 it wraps to 0, and a cell
    // at 0 is left out of the block instead of being written as a zero.
    for (int n = 0; n < 4; ++n) {
        left("promo214");
        EXPECT_EQ(el("promo214").caption, captions[n]);
        EXPECT_EQ(kat.promo_block, blocks[n]);
    }
    left("promo214");
    right("promo214");  // dismissed
    EXPECT_EQ(last_popup(), ui::popup_entries("Tydzień|-|Otwarcie|-|Zamknięcie"));
    EXPECT_EQ(el("promo214").value, 1);
    EXPECT_EQ(kat.promo_block, "<0/0/11/18_\r\n2/14/1\r\n>");
    // Clicks on the panel itself and on labels do nothing.
    ui::click("promx", 0, 1);
    ui::click("promx", 2, 1);
    EXPECT_EQ(kat.promo_block, "<0/0/11/18_\r\n2/14/1\r\n>");
}

TEST_F(PromotionPanel, DayAndHourMenusRebuildThePanel)
{
    promocje_buduj();
    left("promo417");  // Friday 17:00

    // Index 2 in the second menu is "Czynne 6 dni", as index 1 is a separator. The days code then
    // becomes 1 and the panel grows by one row of 35, from 380 to 415.
    answers({0, 2});  // Tydzień, Czynne 6 dni
    right("promo011");
    EXPECT_EQ(last_popup(), ui::popup_entries("Czynne 5 dni|-|Czynne 6 dni|-|Czynne 7 dni"));
    EXPECT_EQ(promo.settings.days_code, 1);
    EXPECT_NE(at("promo511"), -1);
    EXPECT_EQ(ui::label("promx", 0).h, 415);

    answers({2, 16});  // Otwarcie, 8:00
    right("promo011");
    std::vector<std::string> opening = last_popup();
    // 24 hours with 23 separators between them, so hour h sits at index 2 * h and the answer 16
    // means 8:00.
    ASSERT_EQ(opening.size(), 47u);
    EXPECT_EQ(opening[0], "Godz.0:00");
    EXPECT_EQ(opening[2], "Godz. 1:00");
    EXPECT_EQ(opening[46], "Godz. 23:00");
    EXPECT_EQ(promo.settings.opening_hour, 8);
    EXPECT_EQ(promo.settings.closing_hour, 18);
    EXPECT_NE(at("promo08"), -1);

    // The list of closing hours starts one hour after opening, at 9:00. Index 6 is three hours
    // further: 9 + 6 / 2 = 12.
    answers({4, 6});  // Zamknięcie, the fourth hour after opening: 12:00
    right("promo08");
    std::vector<std::string> closing = last_popup();
    EXPECT_EQ(closing.front(), "Godz. 9:00");
    EXPECT_EQ(closing.back(), "Godz. 24:00");
    EXPECT_EQ(promo.settings.closing_hour, 12);
    // Friday 17:00 is no longer shown, so it is gone from the block.
    EXPECT_EQ(at("promo417"), -1);
    EXPECT_EQ(kat.promo_block, "<0/1/8/12_\r\n\r\n>");

    // Index 40 is hour 20. The closing hour 12 would now lie before it, so it is moved to 21, the
    // earliest hour that leaves one column.
    answers({2, 40});  // opening at 20 moves the closing hour past it
    right("promo08");
    EXPECT_EQ(promo.settings.opening_hour, 20);
    EXPECT_EQ(promo.settings.closing_hour, 21);

    answers({0});  // Tydzień, then dismissed: nothing changes
    right("promo020");
    EXPECT_EQ(promo.settings.days_code, 1);
    EXPECT_EQ(kat.promo_block, "<0/1/20/21_\r\n\r\n>");
}

TEST_F(PromotionPanel, ProductDiscountAndDuration)
{
    promocje_buduj();
    // One click opens two menus in turn, first the category and then its products, so two answers
    // are queued.
    answers({1, 2});  // Mięso, the second listed product
    left("promo90");
    std::vector<std::string> cats = ui::script().popups_shown[0];
    EXPECT_EQ(cats, (std::vector<std::string>{"[ brak ]", "Mięso", "Garmażer.", "Dodatki", "Surówki", "Zupy", "Napoje",
                                              "Pozostałe"}));
    // Placed items of the category up to the highest number; item 30 is in no menu.
    EXPECT_EQ(last_popup(),
              (std::vector<std::string>{"[ brak ]", "Schabowy  12.34", "Kotlet  12.34", "Pierogi  12.35"}));
    EXPECT_EQ(el("promo90").value, 12);
    // The product menu lists the plain price, 12.34, while the chosen product shows the promotion
    // price, rounded to ten grosze even at 0%.
    EXPECT_EQ(el("promo90").caption, "Kotlet  12.30");
    EXPECT_EQ(el("promo91").caption, "0%");
    EXPECT_TRUE(el("promo92").visible);
    EXPECT_EQ(el("promo92").caption, "Tylko dzisiaj");
    EXPECT_EQ(kat.promo_block, "<0/0/11/18_\r\n9/0/12\r\n>");

    left("promo91");
    EXPECT_EQ(el("promo90").caption, "Kotlet  11.10");
    left("promo92");
    EXPECT_EQ(el("promo92").caption, "Do odwołania");
    // The product choice is stored under day 9: 9/0 is the item number, 9/1 the discount level and
    // 9/2 the duration. The last two are left out while they are 0.
    EXPECT_EQ(kat.promo_block, "<0/0/11/18_\r\n9/0/12_9/1/1_9/2/1\r\n>");
    // The discount stands at level 1, so three clicks take it through 2 and 3 back to 0.
    for (int n = 0; n < 3; ++n) left("promo91");
    EXPECT_EQ(el("promo91").caption, "0%");
    left("promo92");
    EXPECT_EQ(el("promo92").caption, "Tylko dzisiaj");

    // Reopened, the choice is back.
    promocje_buduj();
    EXPECT_EQ(el("promo90").caption, "Kotlet  12.30");

    // A category without listed items offers only "[ brak ]", which clears the choice.
    answers({7, 0});
    left("promo90");
    EXPECT_EQ(last_popup(), std::vector<std::string>{"[ brak ]"});
    EXPECT_EQ(el("promo90").value, 0);
    EXPECT_EQ(el("promo90").caption, "- Wybierz produkt -");
    EXPECT_FALSE(el("promo91").visible);
    EXPECT_EQ(kat.promo_block, "<0/0/11/18_\r\n\r\n>");

    // "[ brak ]" in the category menu clears it too, with no product menu after it.
    answers({5, 1});
    // Answer 5 is "Zupy", category 4, whose only product is item 20.
    left("promo90");
    EXPECT_EQ(el("promo90").value, 20);
    size_t shown = ui::script().popups_shown.size();
    answers({0});
    left("promo90");
    // Exactly one more popup proves that the product menu was not opened.
    EXPECT_EQ(ui::script().popups_shown.size(), shown + 1);
    EXPECT_EQ(el("promo90").value, 0);
    EXPECT_EQ(kat.promo_block, "<0/0/11/18_\r\n\r\n>");
}

// Checks the price calculation without a window. Levels 0 to 3 take off 0, 10, 20 and 50 percent,
// and the result is in grosze.
TEST(PromotionPrice, RoundedToTenGrosze)
{
    reset_catalogue();
    auto set = [](int n, double price, int new_price) {
        kat.items[n].name = "x";
        kat.items[n].price = price;
        kat.items[n].new_price = new_price;
    };
    set(1, 0, 1234);
    set(2, 12.34, 0);
    set(3, 0, 1235);
    set(4, 0.05, 0);
    struct Case {
        int item, level, grosze;
    };
    // The discount comes before the rounding: 1234 at level 1 is 1110.6, giving 1110, and 1235 at
    // level 2 is 988, giving 990. Exactly half rounds up, so 5 grosze become 10, while 2.5 become
    // 0.
    for (const Case& c : {Case{1, 1, 1110}, Case{1, 0, 1230}, Case{2, 0, 1230}, Case{2, 3, 620}, Case{3, 3, 620},
                          Case{3, 2, 990}, Case{4, 0, 10}, Case{4, 3, 0}})
        EXPECT_EQ(cena_promocyjna(c.item, c.level), c.grosze) << c.item << " " << c.level;
}

TEST_F(PromotionPanel, StartLocksTheScheduleButNotTheProduct)
{
    promocje_buduj();
    left("promo012");
    left("aktywacja");
    EXPECT_EQ(promed.running, 1);
    EXPECT_EQ(el("aktywacja").caption, "Stop");
    EXPECT_EQ(el("aktywacja").back, ui::rgb(255, 255, 255));
    EXPECT_EQ(el("aktywacja").fore, ui::rgb(0, 0, 0));
    EXPECT_EQ(ui::label("promx", 0).back, ui::rgb(255, 180, 100));
    EXPECT_EQ(ui::label("promx", 2).back, ui::rgb(255, 180, 100));
    EXPECT_TRUE(el("on").visible);
    EXPECT_EQ(ui::label("edata", 8).caption, "Promocja\raktywna");
    EXPECT_EQ(ui::label("edata", 8).back, ui::rgb(255, 200, 50));
    EXPECT_EQ(kat.promo_block, "<1/0/11/18_\r\n0/12/1\r\n>");

    // Give the product a choice to lock.
    answers({1, 1});
    left("promo90");
    EXPECT_EQ(el("promo90").value, 5);  // the product chooser still works
    for (const char* tag : {"promo012", "promo91", "promo92"}) {
        // Cleared per tag, so that the counts below prove one message for one click.
        shown_messages().clear();
        left(tag);
        EXPECT_EQ(messages("Naciśnij Stop"), 1) << tag;
        EXPECT_EQ(shown_messages().size(), 1u) << tag;
    }
    EXPECT_EQ(el("promo012").value, 1);
    EXPECT_EQ(el("promo91").value, 0);
    EXPECT_EQ(el("promo92").value, 0);
    size_t popups = ui::script().popups_shown.size();
    right("promo012");
    right("aktywacja");
    EXPECT_EQ(ui::script().popups_shown.size(), popups);
    // One message is left from the last round of the loop, and the two right clicks add one each.
    EXPECT_EQ(messages("Naciśnij Stop"), 3);

    // The state survives a reopening.
    promocje_buduj();
    EXPECT_EQ(el("aktywacja").caption, "Stop");
    EXPECT_EQ(promed.running, 1);

    left("aktywacja");
    EXPECT_EQ(promed.running, 0);
    EXPECT_EQ(el("aktywacja").caption, "Start");
    EXPECT_EQ(el("aktywacja").back, ui::rgb(255, 60, 60));
    EXPECT_EQ(ui::label("promx", 2).back, ui::rgb(200, 250, 250));
    EXPECT_FALSE(el("on").visible);
    EXPECT_EQ(ui::label("edata", 8).caption, "Promocja");
    EXPECT_EQ(ui::label("edata", 8).back, ui::rgb(200, 180, 140));
    // The product chosen while running was saved as well and outlives the stop; only the flag in
    // front returns to 0.
    EXPECT_EQ(kat.promo_block, "<0/0/11/18_\r\n0/12/1_9/0/5\r\n>");

    // Idle, the button's own menu changes nothing.
    answers({2});
    right("aktywacja");
    EXPECT_EQ(last_popup(), ui::popup_entries("Promocja|-|Obniżka ceny"));
    EXPECT_EQ(kat.promo_block, "<0/0/11/18_\r\n0/12/1_9/0/5\r\n>");
}

TEST_F(PromotionPanel, StoredBlockIsShownWithItsState)
{
    kat.promo_block = "<1/1/9/12_\r\n5/10/3_0/9/2_9/0/31_9/1/2_9/2/1\r\n>";
    promocje_buduj();
    EXPECT_EQ(el("promo510").caption, "50%");
    EXPECT_EQ(el("promo09").caption, "20%");
    EXPECT_EQ(el("promo90").caption, "Pierogi  9.90");
    EXPECT_EQ(el("promo91").caption, "20%");
    EXPECT_EQ(el("promo92").caption, "Do odwołania");
    EXPECT_EQ(el("aktywacja").caption, "Stop");
    EXPECT_EQ(ui::label("edata", 8).caption, "Promocja\raktywna");
    // Building saves the panel again in its own order, by day, then hour, then the product, so
    // Monday's cell now comes before Saturday's although it was stored after it.
    EXPECT_EQ(kat.promo_block, "<1/1/9/12_\r\n0/9/2_5/10/3_9/0/31_9/1/2_9/2/1\r\n>");
}

// Follows the promotion marks from the catalogue into the list, and removals from the list back
// into the catalogue. Items 20 and 31 share a group, so removing one must clear both.
TEST_F(PromotionPanel, ListAndRemoval)
{
    kat.items[5].promo_source = 1;
    kat.items[12].promo_source = 7;  // a mirror: any mark above 0 is in the promotion
    kat.items[30].promo_source = 1;  // not in the menu: not listed
    kat.items[31].promo_source = 1;
    kat.items[31].group = 3;
    kat.groups[3].name = "Pierogi";
    kat.groups[3].promo_source = 1;
    kat.items[20].group = 3;  // a member of the same group
    kat.items[20].promo_source = 1;
    kat.group_count = 3;
    kat_ctx.tryb_grup = true;
    promocje_buduj();
    // A row is the name, 42 spaces and the item number; the number is part of the text and must
    // match too.
    const std::string gap(42, ' ');
    EXPECT_EQ(list_entries(), (std::vector<std::string>{"Schabowy" + gap + "5", "Kotlet" + gap + "12",
                                                        "Żurek" + gap + "20", "Pierogi" + gap + "31"}));
    // The reference is used until the end of the test, so refilling has to keep the same list
    // widget.
    auto& list = ui::list_box("promL");

    list.setCurrentRow(1);
    answers({2});  // Anuluj
    promL_Click();
    EXPECT_EQ(last_popup(), (std::vector<std::string>{"Usuń z promocji: Kotlet", "-", "Anuluj"}));
    EXPECT_EQ(kat.items[12].promo_source, 7);

    answers({0});
    promL_Click();
    EXPECT_EQ(messages("Usunięcie"), 1);
    EXPECT_EQ(kat.items[12].promo_source, 0);
    EXPECT_EQ(list_entries().size(), 3u);

    // The group's mark goes with it, and the members follow.
    list.setCurrentRow(2);
    answers({0});
    promL_Click();
    EXPECT_EQ(kat.groups[3].promo_source, 0);
    EXPECT_EQ(kat.items[20].promo_source, 0);
    EXPECT_EQ(list_entries(), std::vector<std::string>{"Schabowy" + gap + "5"});

    // While running the list is locked.
    left("aktywacja");
    list.setCurrentRow(0);
    promL_Click();
    EXPECT_EQ(messages("Naciśnij Stop"), 1);
    EXPECT_EQ(kat.items[5].promo_source, 1);

    // Marked elsewhere, the open panel's list is refilled on request.
    kat.items[12].promo_source = 1;
    // Changing a mark alone does not touch the open list; this call reads the marks again, and it
    // works while the promotion is running.
    promocje_odswiez_liste();
    EXPECT_EQ(list_entries().size(), 2u);
}

// Compares the two ways out: the close key saves and hides the labels, while promocje_ukryj
// removes them and saves nothing.
TEST_F(PromotionPanel, CloseAndHide)
{
    promocje_buduj();
    left("promo011");
    ui::click("promx", 1, 1);
    EXPECT_FALSE(promocje_otwarte());
    // The label can still be found after closing and is merely invisible, unlike after
    // promocje_ukryj below.
    EXPECT_FALSE(el("promo011").visible);
    EXPECT_TRUE(ui::list_box("promL").isHidden());
    EXPECT_EQ(kat.promo_block, "<0/0/11/18_\r\n0/11/1\r\n>");

    // Another register is loaded: the panel goes without a save, and a later save request
    // cannot write this register's panel into that catalogue.
    promocje_buduj();
    left("promo012");
    promocje_ukryj();
    EXPECT_EQ(ui::try_label("promx", 0), nullptr);
    kat.promo_block = "<0/2/8/10_\r\n\r\n>";
    // kPromxSave goes in where a label number normally stands and asks for a save. With the panel
    // gone it must leave the block alone.
    promx_MouseDown(kPromxSave, 1, 0, 0, 0);
    EXPECT_EQ(kat.promo_block, "<0/2/8/10_\r\n\r\n>");
}

// The panel lies on the window's top layer: it is seen as soon as it opens, the first time
// included, and leaves nothing of itself when it closes.
TEST_F(PromotionPanel, ThePanelIsSeenWhenItOpensAndGoneWhenItCloses)
{
    QWidget* w = ui::main_window();
    w->show();
    pixels::flush();
    promocje_buduj();
    EXPECT_TRUE(pixels::drawn(ui::label("promx", 0)));
    EXPECT_TRUE(pixels::drawn(el("aktywacja")));
    EXPECT_TRUE(pixels::drawn(ui::label("promx", 1)));  // the close key

    // Copied before the close, so the area is known once the panel is gone.
    const QRect panel = ui::label("promx", 0).rect();
    ui::click("promx", 1, 1);
    // 170, 170, 170 is the window's own background from SetUp; the header labels lie outside this
    // area.
    EXPECT_TRUE(pixels::plain(pixels::screen(w), panel, ui::rgb(170, 170, 170)));
}

TEST_F(PromotionPanel, RefusedSaveLeavesTheCellAsSaved)
{
    // Seven days, all hours, filled until one more cell at Sunday 23:00 would not fit.
    PromotionSettings s{0, 2, 0, 24};
    auto fits = [&](std::vector<BlockItem> v) {
        // The limit applies to the text between "<" and ">", so those two characters are taken
        // off.
        return promotion_block_text(s, v).size() - 2 <= size_t(kBlockMaxInner);
    };
    std::vector<BlockItem> items;
    // Cell n is day n / 24, hour n % 24. The bound stops before number 167, which is Sunday 23:00,
    // so that cell stays free for the click.
    for (int n = 0; n < 7 * 24 - 1; ++n) {
        auto more = items;
        more.push_back({n / 24, n % 24, 1});
        if (!fits(more)) break;
        items = more;
    }
    auto more = items;
    more.push_back({6, 23, 1});
    ASSERT_TRUE(fits(items));
    // No cell's text is longer than "6/23/1", so if the loop stopped because a cell did not fit,
    // this one does not fit either. If the loop ran to its end instead, the assertion stops the
    // test before it proves nothing.
    ASSERT_FALSE(fits(more));
    kat.promo_block = promotion_block_text(s, items);
    promocje_buduj();
    // The full block can be saved again as it stands, so opening gives no message and the one
    // counted at the end comes from the click.
    EXPECT_TRUE(shown_messages().empty());
    const std::string kept = kat.promo_block;
    left("promo623");
    EXPECT_EQ(el("promo623").value, 0);
    EXPECT_EQ(el("promo623").caption, "");
    EXPECT_EQ(kat.promo_block, kept);
    EXPECT_EQ(shown_messages().size(), 1u);
}

TEST_F(PromotionPanel, HeaderButtonIndexIsRemembered)
{
    promocja_disp(8);
    promo.settings.active = 1;
    // The second call passes 3, but the label given first, number 8, is the one updated. Label 3
    // exists too, so a wrong write would show in its caption.
    promocja_disp(3);
    EXPECT_EQ(ui::label("edata", 8).caption, "Promocja\raktywna");
    EXPECT_EQ(ui::label("edata", 8).fore, ui::rgb(255, 0, 0));
    EXPECT_EQ(ui::label("edata", 3).caption, "Smakosz / Kasa1");
}

}  // namespace
