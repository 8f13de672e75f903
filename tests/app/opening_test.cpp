// Opening a register: what is drawn, printed and saved from the files just read.
#include "support/workdir.h"

#include "catalogue/reader.h"
#include "catalogue/set_pricing.h"
#include "catalogue/writer.h"
#include "core/numbers.h"
#include "editing/row_clicks.h"
#include "window/category.h"
#include "window/filters.h"
#include "window/rows.h"
#include "support/full_catalogue.h"

#include <QImage>

#include <algorithm>

namespace {

using Opening = WorkDir;

QImage drawn(const ui::Label& l) { return l.surface->grab(l.rect()).toImage().convertToFormat(QImage::Format_RGB32); }

}  // namespace

// The command line opens the register for printing: nothing is saved, and the sets are drawn
// and printed at the prices the editing start shows.
TEST_F(Opening, PrintingModeDrawsAndPrintsEverySetAtItsPrice)
{
    put("einit.inf", "~Smakosz=Kasa1#\r\n");
    copy_demo_catalogue();
    const std::string menu = get(kDemoMenu);
    ASSERT_TRUE(start_programu("@@x/Smakosz/Kasa1", "/x/taryfik"));
    ASSERT_EQ(kat_ctx.tryb_widoku, ViewMode::Printing);
    emeni_Click(1);
    // The price and discount cells as the printing start draws them, by slot code.
    std::map<int, std::pair<QImage, QImage>> printing;
    struct {
        int code;
        const char *price, *discount, *printed;
    } sets[] = {
        {1, "50.00 zł", "3.00", "50.00"},    // Obiad z kurczakiem
        {10, "37.00 zł", "2.50", "37.00"},   // Zupa i drugie
        {300, "25.00 zł", "2.00", "25.00"},  // Śniadanie
    };
    for (const auto& s : sets) {
        SCOPED_TRACE(kat.slots[size_t(s.code)].name);
        const int c = row_control(slot_position(s.code));
        ASSERT_GT(c, 0);
        EXPECT_EQ(ui::label("enowacena", c).caption, s.price);
        const ui::Label& rabat = ui::label("erabat", c);
        EXPECT_EQ(rabat.caption, s.discount);
        ASSERT_TRUE(rabat.visible);
        printing[s.code] = {drawn(ui::label("enowacena", c)), drawn(rabat)};

        enazwa_MouseDown(c, 1, 0, 300, 100);
        const std::string rtf = get(path() + "/cenowka.rtf");
        EXPECT_NE(rtf.find(s.printed), std::string::npos);
    }
    EXPECT_EQ(get(kDemoMenu), menu);

    // The editing start draws the same cells.
    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    shell.kasa_do_otwarcia = 1;
    punkt_restartu();
    emeni_Click(1);
    for (const auto& [code, cells] : printing) {
        SCOPED_TRACE(kat.slots[size_t(code)].name);
        const int c = row_control(slot_position(code));
        EXPECT_EQ(drawn(ui::label("enowacena", c)), cells.first);
        EXPECT_EQ(drawn(ui::label("erabat", c)), cells.second);
    }
}

// Opening writes each set's price as it is drawn, and a second opening finds nothing to write:
// the demo, and a full catalogue as files of earlier versions hold it.
TEST_F(Opening, OpeningTwiceWritesNothingTheSecondTime)
{
    put("einit.inf", "~Smakosz=Kasa1#\r\n~Pelny=Kasa1#\r\n");
    copy_demo_catalogue();
    ASSERT_TRUE(write_full_files("produkty Pelny_Kasa1.baz", "menu Pelny_Kasa1.baz"));
    reset_catalogue();
    struct Register {
        int index;
        std::string products, menu;
    } registers[] = {{1, kDemoProdukty, kDemoMenu}, {2, "produkty Pelny_Kasa1.baz", "menu Pelny_Kasa1.baz"}};
    for (const Register& r : registers) {
        SCOPED_TRACE(r.menu);
        const std::string products = get(r.products);
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = r.index;
        punkt_restartu();
        // Every set is stored at the price drawn; no item's price or pending price moved.
        EXPECT_TRUE(get(r.products) == products) << "the products file changed";
        for (int c = 0; c < kSlots; ++c)
            if (is_listed_set(kat.slots[size_t(c)]))
                EXPECT_EQ(kat.slots[size_t(c)].new_price, set_pricing(kat, c).price) << kat.slots[size_t(c)].name;
        const std::string menu = get(r.menu);
        shell.kasa_do_otwarcia = r.index;
        punkt_restartu();
        EXPECT_TRUE(get(r.products) == products) << "the products file changed";
        EXPECT_TRUE(get(r.menu) == menu) << "the menu file changed";
    }
    // The demo's discounted set is stored at its drawn price from the first opening.
    EXPECT_NE(core::cp1250_to_utf8(get(kDemoMenu)).find("*001=1{Obiad z kurczakiem{300{300{5000{1_0{"),
              std::string::npos);
}

// Files out of step with their groups (a member without its group's pending price): the
// question names the item before anything is saved; NIE opens with individual prices and
// writes nothing new, TAK brings the member into step.
TEST_F(Opening, FilesOutOfStepWithTheirGroupsAreNamedAndAskedAbout)
{
    put("einit.inf", "~Smakosz=Kasa1#\r\n");
    open_demo_catalogue();
    wczytaj_katalog();
    const int zupa = 24;
    ASSERT_EQ(kat.items[zupa].name, "Zupa ogórkowa");
    ASSERT_EQ(kat.groups[kat.items[zupa].group].new_price, 1250);
    kat.items[zupa].new_price = 0;
    ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
    const std::string products = get(kDemoProdukty), menu = get(kDemoMenu);
    const std::string question =
        "Ceny w plikach kasy nie zgadzają się z grupami:\r\nZupa ogórkowa: " + core::money_text(kat.items[zupa].price) +
        " zł → 12.50 zł\r\nWyrównać ceny do grup?\r\n(NIE: ceny indywidualne)";

    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "TAK" : "NIE");
        shown_messages().clear();
        ui::script().question_answers.push_back(yes);
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = 1;
        punkt_restartu();
        const std::vector<std::string> shown = texts();
        EXPECT_EQ(std::count(shown.begin(), shown.end(), question), 1);
        EXPECT_EQ(kat_ctx.tryb_grup, yes);
        EXPECT_EQ(filtry.grupa_wlaczona, yes);
        EXPECT_EQ(kat.items[zupa].new_price, yes ? 1250 : 0);
        if (!yes) {
            EXPECT_TRUE(get(kDemoProdukty) == products) << "the products file changed";
            EXPECT_TRUE(get(kDemoMenu) == menu) << "the menu file changed";
        }
    }
    // In step now: the next opening asks nothing.
    shown_messages().clear();
    shell.kasa_do_otwarcia = 1;
    punkt_restartu();
    EXPECT_TRUE(kat_ctx.tryb_grup);
    for (const std::string& t : texts()) EXPECT_EQ(t.find("grupami"), std::string::npos) << t;
}
