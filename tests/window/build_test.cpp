// The main window read back control by control.
#include <gtest/gtest.h>

#include "app/program_state.h"
#include "catalogue/catalogue.h"
#include "app/startup.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/filters.h"
#include "window/rows.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

// The program state is global, so it is reset on both sides: a test neither inherits values such
// as the view mode or price step nor leaves them behind.
class Window : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

// Returns a reference to the live label, so an assignment through L changes the window itself. A
// test that needs the old look after a rebuild has to copy the label.
ui::Label& L(const char* name, int index = 0) { return ui::label(name, index); }

// Name and index go into each message because most calls sit in loops, where the line alone would
// not tell which label is off.
void expect_geometry(const ui::Label& l, int x, int y, int w, int h)
{
    EXPECT_EQ(l.x, x) << l.name << "(" << l.index << ")";
    EXPECT_EQ(l.y, y) << l.name << "(" << l.index << ")";
    EXPECT_EQ(l.w, w) << l.name << "(" << l.index << ")";
    EXPECT_EQ(l.h, h) << l.name << "(" << l.index << ")";
}

TEST_F(Window, HeaderStripMatchesTheTable)
{
    buduj_okno();
    ui::Surface& w = ui::surface("efrm1");
    EXPECT_EQ(w.width(), 970);
    EXPECT_EQ(w.height(), 700);
    EXPECT_EQ(w.back(), ui::rgb(170, 170, 170));

    // Some rectangles overlap on purpose. edata(5) lies inside edata(4): x 584 to 694 within 582
    // to 697, y 29 to 54 within 7 to 55. edata(6) and edata(7) have the same rectangle and the
    // same look, so only their visibility decides which one is seen.
    struct Case {
        int i;
        const char* caption;
        int x, y, w, h;
        const char* font;
        int size;
        ui::Rgb back, fore;
        bool transparent, multiline;
        int border, edge;
    } cases[] = {
        {1, "Ostatnia zmiana:", 7, 7, 130, 48, "comic sans ms", 12, ui::rgb(229, 230, 230), ui::rgb(0, 0, 255), false,
         true, 0, 0},
        {2, " - - -", 7, 28, 130, 28, "", 14, ui::rgb(229, 230, 230), ui::rgb(50, 50, 50), true, false, 0, 0},
        {3, "- Wybierz kasę -", 142, 7, 435, 48, "", 18, ui::rgb(225, 225, 225), ui::rgb(0, 0, 0), false, false, 1, 6},
        {4, "Nowe ceny od:", 582, 7, 115, 48, "comic sans ms", 12, ui::rgb(150, 235, 250), ui::rgb(50, 50, 200), false,
         true, 1, 2},
        {5, " - - - ", 584, 29, 110, 25, "", 14, ui::rgb(151, 235, 250), ui::rgb(50, 50, 50), false, true, 0, 0},
        {6, "Serwer", 812, 7, 115, 48, "", 14, ui::rgb(225, 100, 210), ui::rgb(255, 255, 255), false, false, 1, 2},
        {7, "Drukuj", 812, 7, 115, 48, "", 14, ui::rgb(225, 100, 210), ui::rgb(255, 255, 255), false, false, 1, 2},
    };
    for (const Case& c : cases) {
        ui::Label& l = L("edata", c.i);
        EXPECT_EQ(l.caption, c.caption);
        expect_geometry(l, c.x, c.y, c.w, c.h);
        EXPECT_EQ(l.font, c.font) << c.i;
        EXPECT_EQ(l.font_size, c.size) << c.i;
        EXPECT_EQ(l.back, c.back) << c.i;
        EXPECT_EQ(l.fore, c.fore) << c.i;
        EXPECT_EQ(l.transparent, c.transparent) << c.i;
        EXPECT_EQ(l.multiline, c.multiline) << c.i;
        EXPECT_EQ(l.align, ui::Align::Center) << c.i;
        EXPECT_EQ(l.border, c.border) << c.i;
        EXPECT_EQ(l.edge, c.edge) << c.i;
        EXPECT_EQ(l.surface, &w);
    }
    // The strip reaches from x 0 to 934 and from y 2 to 59, which encloses the buttons: the
    // rightmost ends at 812 + 115 = 927 and they end at y 55.
    expect_geometry(L("ey"), 0, 2, 934, 57);
    EXPECT_EQ(L("ey").edge, 10);
    expect_geometry(L("edata", 8), 702, 7, 105, 48);
    EXPECT_EQ(L("edata", 8).font_size, 12);
}

TEST_F(Window, ExactlyOneOfServerAndPrintFollowsTheViewModeOfTheFirstBuild)
{
    buduj_okno();
    EXPECT_TRUE(L("edata", 6).visible);
    EXPECT_FALSE(L("edata", 7).visible);

    // Later builds leave the choice alone.
    kat_ctx.tryb_widoku = ViewMode::Printing;
    // Printing was set just before this build, yet the server button stays, because the pair is
    // chosen only when the window is first built.
    buduj_okno();
    EXPECT_TRUE(L("edata", 6).visible);
    EXPECT_FALSE(L("edata", 7).visible);

    // Dropping the controls and the okna state together makes the next build count as a first one
    // again, and that build finds the Printing mode set above.
    ui::reset_for_tests();
    reset_okna();
    buduj_okno();
    EXPECT_FALSE(L("edata", 6).visible);
    EXPECT_TRUE(L("edata", 7).visible);
}

TEST_F(Window, CategoryButtonsAndTheirMenu)
{
    buduj_okno();
    // Buttons 2 to 8 stand 55 apart from y 100, so button i is at 100 + 55 * (i - 2), for example
    // 430 for button 8. "Zestawy" is set apart at 592, and "Garmażer." alone has white text.
    struct Case {
        int i;
        const char* name;
        int y;
        ui::Rgb back;
        bool white;
    } cases[] = {
        {1, "Zestawy", 592, ui::rgb(240, 240, 80), false},   {2, "Mięso", 100, ui::rgb(220, 220, 120), false},
        {3, "Garmażer.", 155, ui::rgb(220, 120, 220), true}, {4, "Dodatki", 210, ui::rgb(180, 180, 255), false},
        {5, "Surówki", 265, ui::rgb(255, 180, 180), false},  {6, "Zupy", 320, ui::rgb(180, 250, 250), false},
        {7, "Napoje", 375, ui::rgb(180, 180, 250), false},   {8, "Pozostałe", 430, ui::rgb(200, 240, 255), false},
    };
    for (const Case& c : cases) {
        ui::Label& b = L("emeni", c.i);
        EXPECT_EQ(b.caption, c.name);
        expect_geometry(b, 10, c.y, 110, 50);
        EXPECT_EQ(b.back, c.back);
        EXPECT_EQ(b.fore, c.white ? ui::rgb(255, 255, 255) : ui::rgb(0, 0, 0));
        EXPECT_EQ(b.font, "arial");
        EXPECT_EQ(b.font_size, 12);
        EXPECT_TRUE(b.bold);
        EXPECT_EQ(b.border + b.edge, 0);
    }
    // The menu holds the names of buttons 2 to 8 only; "Zestawy" is left out. Seven names with six
    // "-" separators between them give the 13 entries checked below, the last at index 12.
    const std::string menu = "Mięso|-|Garmażer.|-|Dodatki|-|Surówki|-|Zupy|-|Napoje|-|Pozostałe";
    EXPECT_EQ(okno.menu_kategorii, menu);
    std::vector<std::string> entries = ui::popup_entries(okno.menu_kategorii);
    ASSERT_EQ(entries.size(), 13u);
    EXPECT_EQ(entries[12], "Pozostałe");

    // A rebuild neither duplicates the buttons nor the menu's names.
    size_t labels = ui::surface("efrm1").labels().size();
    // The altered caption works as a marker: a button created again would come back with
    // "Garmażer.".
    ui::label("emeni", 3).caption = "zmieniony";
    buduj_okno();
    EXPECT_EQ(okno.menu_kategorii, menu);
    EXPECT_EQ(L("emeni", 3).caption, "zmieniony");  // kept, not created again
    size_t live = 0;
    // labels() can contain null entries, so only the live ones are counted here. The number taken
    // before the rebuild was the plain size of the list, hence "at most" instead of "equal".
    for (const ui::Label* l : ui::surface("efrm1").labels()) live += l != nullptr;
    EXPECT_LE(live, labels);
}

TEST_F(Window, ColumnHeadersStartHidden)
{
    buduj_okno();
    // Indices 0 to 5 are the headers of the product pages, and 10 to 15 those of the sets page.
    // Both groups use nearly the same columns (115, 332, 386, 458, 505 and 550 or 553), so they
    // would cover each other if shown together. "\r" inside a caption separates its two lines, and
    // the captions that have one are the multiline ones.
    struct Case {
        int i;
        const char* caption;
        int x, y, w, h;
        bool transparent;
        ui::Align align;
        bool multiline;
        ui::Rgb fore;
    } cases[] = {
        {0, "Produkt", 115, 75, 190, 30, true, ui::Align::Center, false, ui::rgb(240, 240, 240)},
        {1, "Cena:", 332, 75, 37, 30, true, ui::Align::Left, false, ui::rgb(240, 240, 240)},
        {2, "Nowa", 386, 81, 45, 15, false, ui::Align::Center, false, ui::rgb(0, 0, 0)},
        {3, "Typ", 458, 75, 70, 30, true, ui::Align::Left, false, ui::rgb(240, 240, 240)},
        {4, "Cena\rMini.", 505, 70, 43, 30, true, ui::Align::Left, true, ui::rgb(240, 240, 240)},
        {5, "Cena\rMaxi.", 550, 70, 50, 30, true, ui::Align::Center, true, ui::rgb(240, 240, 240)},
        {10, "Zestaw:", 115, 75, 190, 30, true, ui::Align::Center, false, ui::rgb(240, 240, 240)},
        {11, "Cena:\rzestawu", 332, 70, 42, 30, true, ui::Align::Left, true, ui::rgb(240, 240, 240)},
        {12, "Cena\rpromocyjna", 386, 70, 58, 26, false, ui::Align::Center, true, ui::rgb(0, 0, 0)},
        {13, "Rabat", 458, 75, 70, 30, true, ui::Align::Left, false, ui::rgb(240, 240, 240)},
        {14, "Opcja\rMin/Max", 505, 70, 43, 30, true, ui::Align::Left, true, ui::rgb(0, 0, 0)},
        {15, "Promocja", 553, 81, 50, 15, false, ui::Align::Center, false, ui::rgb(0, 0, 0)},
    };
    for (const Case& c : cases) {
        ui::Label& l = L("etn", c.i);
        EXPECT_EQ(l.caption, c.caption);
        expect_geometry(l, c.x, c.y, c.w, c.h);
        EXPECT_EQ(l.transparent, c.transparent) << c.i;
        EXPECT_EQ(l.align, c.align) << c.i;
        EXPECT_EQ(l.multiline, c.multiline) << c.i;
        EXPECT_EQ(l.fore, c.fore) << c.i;
        EXPECT_FALSE(l.visible) << c.i;
        // A background colour is compared only for the headers that paint one; for the transparent
        // ones the table makes no claim about it.
        if (!c.transparent) {
            EXPECT_EQ(l.back, ui::rgb(0, 255, 100)) << c.i;
        }
    }
}

TEST_F(Window, ViewportPagesAndScrollBar)
{
    buduj_okno();
    ui::Surface* v = widok_listy();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->parentWidget(), okno_glowne());
    EXPECT_EQ(v->geometry(), QRect(140, 100, 480, 545));
    EXPECT_EQ(v->windowTitle(), "Rozi");
    ui::ScrollBar& bar = ui::scroll_bar("przewin");
    EXPECT_EQ(bar.parentWidget(), v);
    EXPECT_EQ(bar.geometry(), QRect(460, 0, 15, 542));
    // Pages cover x 0 to 465 while the bar begins at 460, so they share five pixels and the
    // stacking order matters there. All eight pages start hidden, at the full start height of 5400
    // inside a viewport 545 high.
    for (int k = 1; k <= 8; ++k) {
        ui::Surface* p = strona(k);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->parentWidget(), v);
        EXPECT_EQ(p->geometry(), QRect(0, 0, 465, 5400));
        EXPECT_TRUE(p->isHidden());
    }
    // The bar lies above the pages it overlaps.
    EXPECT_EQ(v->childAt(462, 100), &bar);

    // A rebuild makes the viewport anew.
    buduj_okno();
    // From here on v serves only as an address to compare with. The rebuild replaced the widget,
    // so the pages have to be fetched again through strona and must hang on the new viewport.
    EXPECT_NE(widok_listy(), v);
    EXPECT_EQ(strona(3)->parentWidget(), widok_listy());

    // A page grows to hold every row, never shrinks below its start size.
    ustaw_wysokosc_strony(2, 999 * 30);
    // 999 rows of 30 pixels need 29970, which is above the start height and is taken as given. The
    // 100 asked for next is below it, so the page goes back to 5400 and no further.
    EXPECT_EQ(strona(2)->height(), 999 * 30);
    ustaw_wysokosc_strony(2, 100);
    EXPECT_EQ(strona(2)->height(), 5400);
}

TEST_F(Window, SidePanel)
{
    buduj_okno();
    expect_geometry(L("eedit", 0), 630, 82, 300, 16);
    EXPECT_TRUE(L("eedit", 0).transparent);
    expect_geometry(L("eedit", 1), 630, 100, 300, 289);
    expect_geometry(L("eedit", 2), 634, 103, 290, 20);
    EXPECT_EQ(L("eedit", 2).font_size, 10);
    expect_geometry(L("eedit", 50), 630, 390, 300, 255);
    expect_geometry(L("eedit", 51), 634, 393, 290, 20);
    // Eleven lines in two columns: indices 3 to 13 on the left, 21 to 31 on the right. The last
    // line starts at 127 + 24 * 10 = 367 and ends at 389, which is exactly the lower edge of
    // eedit(1), 100 + 289.
    for (int k = 1; k <= 11; ++k) {
        expect_geometry(L("eedit", k + 2), 634, 127 + 24 * (k - 1), 90, 22);
        expect_geometry(L("eedit", k + 20), 729, 127 + 24 * (k - 1), 190, 22);
        EXPECT_EQ(L("eedit", k + 2).back, ui::rgb(100, 100, 100));
        EXPECT_EQ(L("eedit", k + 20).fore, ui::rgb(255, 255, 255));
        EXPECT_EQ(L("eedit", k + 2).align, ui::Align::Center);
    }
    // The lower panel has nine lines, indices 52 to 60 and 70 to 78. The last one starts at 417 +
    // 24 * 8 = 609 and ends at 631, inside eedit(50), which reaches to 645.
    for (int k = 1; k <= 9; ++k) {
        expect_geometry(L("eedit", k + 51), 634, 417 + 24 * (k - 1), 90, 22);
        expect_geometry(L("eedit", k + 69), 729, 417 + 24 * (k - 1), 190, 22);
        EXPECT_EQ(L("eedit", k + 69).back, ui::rgb(80, 80, 80));
    }
    // 14, 32 and 79 are the numbers just after three of the index ranges above; a label there
    // would mean a loop in the builder ran one step too far.
    EXPECT_FALSE(ui::exists("eedit", 14));
    EXPECT_FALSE(ui::exists("eedit", 32));
    EXPECT_FALSE(ui::exists("eedit", 79));
    for (int i : {0, 2, 3, 21, 30, 51, 78}) EXPECT_EQ(L("eedit", i).caption, "");

    // Promotion buttons: from eedit(0), hidden.
    for (const char* n : {"promc", "promd"}) {
        // Both buttons have one and the same place, so showing one requires the other to be
        // hidden. They start with neither shown.
        expect_geometry(L(n), 873, 104, 45, 20);
        EXPECT_FALSE(L(n).visible);
        EXPECT_EQ(L(n).back, ui::rgb(180, 180, 180));
    }
    EXPECT_EQ(L("promc").caption, "Promo");
    EXPECT_EQ(L("promd").caption, "O-O");
}

TEST_F(Window, FilterButtonsAndModeLabelsFollowTheViewMode)
{
    buduj_okno();
    // In editing mode all but "filtr1" are visible; that one sits a row higher, at y 56, and
    // starts hidden.
    struct Case {
        const char* name;
        const char* caption;
        int x, y, w, h;
        bool visible;
    } edit[] = {
        {"end_druk", "Edytowanie", 775, 78, 75, 20, true}, {"end_druk2", "Drukowanie", 855, 78, 75, 20, true},
        {"filtr1", "Subceny", 630, 56, 55, 20, false},     {"filtr2", "Grupa", 688, 78, 55, 20, true},
        {"filtr3", "1.00", 630, 78, 55, 20, true},         {"filtr4", "Filtr", 140, 78, 35, 20, true},
    };
    for (const Case& c : edit) {
        EXPECT_EQ(L(c.name).caption, c.caption);
        expect_geometry(L(c.name), c.x, c.y, c.w, c.h);
        EXPECT_EQ(L(c.name).visible, c.visible) << c.name;
    }
    EXPECT_TRUE(L("end_druk").bold);
    EXPECT_EQ(L("filtr4").font, "comic sans ms");
    for (const char* n : {"filtr1", "filtr3", "filtr4"}) EXPECT_EQ(L(n).border, 1) << n;

    kat_ctx.tryb_widoku = ViewMode::Printing;
    // Unlike the server and print pair in the header, these labels are set again on each build, so
    // a change of mode takes effect without resetting the window.
    buduj_okno();
    for (const char* n : {"end_druk", "end_druk2", "filtr1", "filtr2", "filtr3", "filtr4"})
        EXPECT_FALSE(L(n).visible) << n;
}

TEST_F(Window, PriceStepCaption)
{
    // The step is held in hundredths: 10 reads "0.10" and 1250 reads "12.50". It is set before the
    // build because the build writes it into both captions.
    filtry.krok_ceny = 10;
    buduj_okno();
    EXPECT_EQ(L("filtr3").caption, "0.10");
    EXPECT_EQ(L("kroklabel").caption, "0.10");
    EXPECT_EQ(tekst_kroku(100), "1.00");
    EXPECT_EQ(tekst_kroku(1250), "12.50");
}

TEST_F(Window, GroupButtonShowsGroupModeByColourAndFrame)
{
    kat_ctx.tryb_grup = true;
    // Marks are set for all groups so that the two builds can be told apart: one in group mode
    // must keep them, one outside it must clear them all.
    lista.grupa_wypisana.fill(true);
    buduj_okno();
    // A copy, not a reference: the next build repaints this same label, and the old border and
    // edge are still needed for the comparison further down.
    ui::Label active = L("filtr2");
    EXPECT_EQ(active.back, ui::rgb(255, 100, 100));
    EXPECT_TRUE(lista.grupa_wypisana[7]);  // marks kept in group mode

    kat_ctx.tryb_grup = false;
    buduj_okno();
    ui::Label plain = L("filtr2");
    EXPECT_EQ(plain.back, ui::rgb(160, 225, 200));
    EXPECT_NE(std::pair(active.border, active.edge), std::pair(plain.border, plain.edge));
    for (bool m : lista.grupa_wypisana) EXPECT_FALSE(m);
}

TEST_F(Window, HiddenControls)
{
    buduj_okno();
    // The small close labels sit inside their boxes: kroklabel_c covers x 725 to 737 and y 94 to
    // 106, within kroklabel at 625 to 745 and 88 to 148. Each of the six starts hidden.
    struct Case {
        const char* name;
        int index;
        int x, y, w, h;
        ui::Rgb back, fore;
        int size;
    } popups[] = {
        {"estatus", 0, 300, 200, 350, 200, ui::rgb(100, 190, 190), ui::rgb(230, 255, 255), 14},
        {"estatus", 1, 610, 210, 30, 30, ui::rgb(100, 190, 190), ui::rgb(255, 110, 255), 18},
        {"estatus", 2, 475, 370, 160, 60, ui::rgb(180, 180, 100), ui::rgb(255, 255, 0), 12},
        {"estatus", 3, 310, 370, 160, 60, ui::rgb(140, 190, 140), ui::rgb(220, 255, 235), 12},
        {"kroklabel", 0, 625, 88, 120, 60, ui::rgb(100, 190, 190), ui::rgb(255, 255, 255), 18},
        {"kroklabel_c", 0, 725, 94, 12, 12, ui::rgb(255, 0, 0), ui::rgb(255, 255, 255), 10},
    };
    for (const Case& c : popups) {
        ui::Label& l = L(c.name, c.index);
        expect_geometry(l, c.x, c.y, c.w, c.h);
        EXPECT_EQ(l.back, c.back) << c.name << c.index;
        EXPECT_EQ(l.fore, c.fore) << c.name << c.index;
        EXPECT_EQ(l.font, "comic sans ms");
        EXPECT_EQ(l.font_size, c.size);
        EXPECT_FALSE(l.visible);
    }
    EXPECT_EQ(L("estatus", 2).caption, "Zatwierdź nowe ceny");
    EXPECT_EQ(L("estatus", 3).caption, "Powrót do edycji cen");
    EXPECT_EQ(L("estatus", 1).caption, " X ");
    EXPECT_EQ(L("kroklabel_c").caption, "X");
    // The status window covers the list, so it lies above the viewport.
    QWidget* w = okno_glowne();
    EXPECT_EQ(L("estatus", 0).surface, ui::overlay(w));

    ui::TextBox& etc = ui::text_box("etc");
    EXPECT_TRUE(etc.isHidden());
    // The box has no size until something places it, so a handler has to set its geometry as well
    // as show it.
    EXPECT_EQ(etc.geometry(), QRect(0, 0, 0, 0));
    EXPECT_TRUE(ui::text_box("eta").isHidden());
    EXPECT_FALSE(L("etb").visible);
    EXPECT_EQ(L("etb").back, ui::rgb(220, 220, 240));

    EXPECT_TRUE(ui::up_down("upa").isHidden());
    EXPECT_EQ(ui::up_down("upa").geometry(), QRect(586, 250, 20, 200));
    // The calendar comes after the window's first paint, parked and hidden.
    EXPECT_EQ(ui::try_widget("eczas"), nullptr);
    okno_glowne()->show();
    // The calendar is created from the event loop, so events are processed until it appears, for
    // two seconds at most. The ASSERT after the loop stops the test before a calendar that never
    // came is used.
    QElapsedTimer t;
    t.start();
    while (!ui::try_widget("eczas") && t.elapsed() < 2000) QCoreApplication::processEvents();
    ASSERT_NE(ui::try_widget("eczas"), nullptr);
    EXPECT_EQ(ui::calendar("eczas").geometry(), QRect(-1000, 100, 0, 0));
    EXPECT_TRUE(ui::calendar("eczas").isHidden());
    ui::Surface& efrm2 = ui::surface("efrm2");
    // efrm2 is a child of the main window, so its geometry is in that window's coordinates, not
    // the screen's.
    EXPECT_EQ(efrm2.geometry(), QRect(0, 200, 200, 200));
    EXPECT_EQ(efrm2.parentWidget(), w);
    EXPECT_TRUE(efrm2.isHidden());
    EXPECT_EQ(efrm2.back(), ui::rgb(170, 170, 170));

    // A rebuild hides what a handler had shown.
    L("kroklabel").visible = true;
    // The flag is written directly, as a handler would leave it, without going through the code
    // that normally shows the button.
    L("promc").visible = true;
    buduj_okno();
    EXPECT_FALSE(L("kroklabel").visible);
    EXPECT_FALSE(L("promc").visible);
}

TEST_F(Window, RegisterButtonCaption)
{
    buduj_okno();
    // The caption changes at once, with no rebuild after the call.
    ustaw_przycisk_kasy("Smakosz Kasa1");
    EXPECT_EQ(L("edata", 3).caption, "Smakosz Kasa1");
}

}  // namespace
