/*
 * Drives the editing handlers on the demo register: a test picks a row, sends a click, wheel turn
 * or key, either straight to a handler or through ui events, and compares the catalogue, the list
 * state and the labels. The state lives in globals (kat, lista, filtry, row_table, kat_ctx) that
 * the fixture fills before a test and helpers such as prepare_item adjust. Answers to popups and
 * questions are queued in ui::script() before the click that uses them; with none queued, the
 * popup or question counts as dismissed. Tests of saving read the working files back with saved()
 * or get().
 */
#include "editing_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWheelEvent>

#include "catalogue/writer.h"
#include "core/numbers.h"
#include "editing/context_menu.h"
#include "editing/row_clicks.h"
#include "editing/scrolling.h"
#include "editing/side_panel.h"
#include "support/pixels.h"
#include "window/grid.h"
#include "window/panel.h"
#include "window/filters.h"
#include "window/scrolling.h"

namespace {

// Shift states are bits, so the two can be combined with | as the wheel test does.
constexpr int kCtrl = 2;
constexpr int kShift = 1;
const ui::Rgb kGreen = ui::rgb(0, 255, 100);

// Shows item i at price złoty with no pending price, on its own page, nothing selected.
int prepare_item(int i, double price, int step)
{
    // The price is in złoty, while new_price and the step are in grosze: 12.00 with a step of 100
    // becomes 1300.
    kat.items[i].price = price;
    kat.items[i].new_price = 0;
    kat.items[i].group = 0;
    filtry.krok_ceny = step;
    filtry.tryb_kroku = 1;
    // Category 0 is listed on page 2, so category 5 is on page 7. The page is opened after the
    // fields are set, and the control index is looked up after that.
    emeni_Click(kat.items[i].category + 2);
    return row_control(item_position(i));
}

// An event of a control with the given x (twips), button 1.
void fire(ui::Ev kind, const char* name, int index = 0, int shift = 0, int x = 0)
{
    // Takes the kind of event, so it also serves the up and down keys, which ui::click does not
    // send.
    ui::Event e;
    e.name = name;
    e.index = index;
    e.button = 1;
    e.shift = shift;
    e.x = x;
    ui::fire(kind, e);
}

}  // namespace

TEST_F(EditingTest, CtrlClickInTheNewPriceColumnStepsAndStepsBack)
{
    int i = first_item(2);
    int c = prepare_item(i, 12.00, 100);
    // With nothing pending the first click starts from the price, 1200 + 100 = 1300. The second
    // finds the stepped value and goes back to 1200, and the third steps again.
    for (int expected : {1300, 1200, 1300}) {
        ui::click("enowacena", c, 1, kCtrl, 150);
        EXPECT_EQ(kat.items[i].new_price, expected);
    }
    // Stepped: shown in green on the selected, current row.
    EXPECT_EQ(ui::label("enowacena", c).caption, "13.00 zł.");
    EXPECT_EQ(ui::label("enowacena", c).back, kGreen);
    EXPECT_TRUE(ui::label("enowacena", c).visible);
    EXPECT_EQ(lista.biezacy_wiersz, pos(i));
    EXPECT_EQ(row_table.row_selected[pos(i)], 1);

    // A cut never goes below 10 grosze.
    c = prepare_item(i, 0.05, -100);
    // 0.05 zł is 5 grosze, and 5 - 100 = -95 is raised to the floor of 10. The x of 4000 lies
    // inside the new price band, which runs from 3550 to 4450 twips of the row's wide label.
    enazwa_MouseDown(c, 1, kCtrl, 4000, 0);
    EXPECT_EQ(kat.items[i].new_price, 10);
}

TEST_F(EditingTest, CellsForwardWithTheirOffsetsSoOnlyTheNewPriceColumnSteps)
{
    // A narrow cell reports x from its own left edge, and its handler adds the cell's offset
    // before the band test. For "ecena" the offset is 2550, so 0 stays outside while 1001 becomes
    // 3551, the first value past the exclusive bound.
    int i = first_item(2);
    struct Case {
        const char* cell;
        int x;
        bool steps;
    } cases[] = {
        {"enazwa", 3600, true},   // the band itself, clicked on the strip
        {"enazwa", 3550, false},  // bounds are exclusive
        {"enazwa", 4450, false},  {"enazwb", 3700, true}, {"enowacena", 0, true},
        {"enowacena", 849, true}, {"ecena", 0, false},    {"ecena", 1001, true},  // 2550 + 1001 lies in the band
        {"erodzaj", 0, false},
    };
    for (const Case& k : cases) {
        // Prepared afresh for each case: a pending 1300 left from the case before would make the
        // next hit step back to 1200.
        int c = prepare_item(i, 12.00, 100);
        fire(ui::Ev::MouseDown, k.cell, c, kCtrl, k.x);
        EXPECT_EQ(kat.items[i].new_price, k.steps ? 1300 : 0) << k.cell << " " << k.x;
    }
}

TEST_F(EditingTest, StepNeedsStepModeAndPrintingModeLocksIt)
{
    int i = first_item(2);
    int c = prepare_item(i, 12.00, 100);
    // With step mode off, the same Ctrl click that would give 1300 just makes the row current.
    filtry.tryb_kroku = 0;
    enazwa_MouseDown(c, 1, kCtrl, 4000, 0);
    EXPECT_EQ(kat.items[i].new_price, 0);
    EXPECT_EQ(lista.biezacy_wiersz, pos(i));  // only selected

    // Step mode is on again here, so the printing mode alone must hold the price back.
    filtry.tryb_kroku = 1;
    ustaw_tryb(ViewMode::Printing);
    enazwa_MouseDown(c, 1, kCtrl, 4000, 0);
    EXPECT_EQ(kat.items[i].new_price, 0);
}

TEST_F(EditingTest, StepCarriesTheGroupOnlyForARealGroupInGroupMode)
{
    int i = first_item(2);
    int c = prepare_item(i, 12.00, 100);
    // Switched on after prepare_item, which also puts the item into group 0. Index 0 of kat.groups
    // exists in memory but stands for "no group", so a step must not write there.
    kat_ctx.tryb_grup = true;
    kat.groups[0].new_price = 0;
    enazwa_MouseDown(c, 1, kCtrl, 4000, 0);
    EXPECT_EQ(kat.groups[0].new_price, 0);  // group 0 is no group

    kat.items[i].group = 1;
    // The click before left 1300 pending on the item, so this one steps back to 1200, and group 1
    // takes the same value.
    enazwa_MouseDown(c, 1, kCtrl, 4000, 0);
    EXPECT_EQ(kat.items[i].new_price, 1200);
    EXPECT_EQ(kat.groups[1].new_price, 1200);
}

TEST_F(EditingTest, ShiftAddsToTheSelectionAndAPlainClickLeavesOne)
{
    int a = row_table.page_row_control[2][0], b = row_table.page_row_control[2][1], c = row_table.page_row_control[2][2];
    ui::click("enazwa", a);
    ui::click("enazwa", b, 1, kShift);
    ui::click("ecena", c, 1, kShift);
    // Selection flags are kept by list position, labels by control index, so control_position
    // translates between the two.
    for (int k : {a, b, c}) EXPECT_EQ(row_table.row_selected[control_position(k)], 1);
    EXPECT_EQ(lista.biezacy_wiersz, control_position(c));
    EXPECT_EQ(ui::label("enazwa", a).back, ui::rgb(255, 150, 150));

    // Row b is already part of the selection. A plain click on it still has to reduce the
    // selection to that one row.
    ui::click("enazwa", b);
    EXPECT_EQ(row_table.row_selected[control_position(a)], 0);
    EXPECT_EQ(row_table.row_selected[control_position(c)], 0);
    EXPECT_EQ(row_table.row_selected[control_position(b)], 1);
    // The side panel shows the clicked item.
    int i = control_item(b);
    EXPECT_EQ(ui::label("eedit", 21).caption, "  " + kat.items[i].name);
}

TEST_F(EditingTest, SaleModeMenuWithCtrlSetsAndSavesDismissedKeeps)
{
    int i = first_item(2);
    int c = ctl(i);
    // Without Ctrl the click must not open the menu.
    ui::click("erodzaj", c);
    EXPECT_TRUE(ui::script().popups_shown.empty());

    int before = kat.items[i].sale_mode;
    ui::click("erodzaj", c, 1, kCtrl);  // dismissed
    ASSERT_EQ(ui::script().popups_shown.size(), 1u);
    EXPECT_EQ(ui::script().popups_shown[0], (std::vector<std::string>{"szt.", "1/2", "waga", "max"}));
    EXPECT_EQ(kat.items[i].sale_mode, before);

    // Answers count from 0 and sale modes from 1: entry 2 is "waga", stored as 3.
    ui::script().popup_answers.push_back(2);
    ui::click("erodzaj", c, 1, kCtrl);
    EXPECT_EQ(kat.items[i].sale_mode, 3);
    EXPECT_EQ(ui::label("erodzaj", c).caption, "Waga");
    EXPECT_EQ(saved().items[i].sale_mode, 3);
}

TEST_F(EditingTest, MaxPriceBoxLiesOverItsCellWithTheAmount)
{
    int c = row_table.page_row_control[2][0];
    ui::Label& cell = ui::label("ecenamax", c);
    // The caption is read as an amount, comma included, and written into the box with two
    // decimals: "12,5" becomes "12.50".
    cell.caption = "12,5";
    ecenamax_MouseDown(c, 1, 0, 0, 0);
    ui::TextBox& box = ui::text_box("etc");
    EXPECT_TRUE(box.isVisibleTo(box.parentWidget()));
    EXPECT_EQ(box.value(), "12.50");
    // The cell's x and y refer to the surface it is drawn on, the box's geometry to its own parent
    // widget. Going through global coordinates makes the two comparable.
    QPoint at = box.parentWidget()->mapFromGlobal(cell.surface->mapToGlobal(QPoint(cell.x, cell.y)));
    EXPECT_EQ(box.geometry(), QRect(at.x(), at.y(), cell.w, cell.h));
    EXPECT_EQ(lista.biezacy_wiersz, control_position(c));
}

namespace {
void key(QWidget& w, int qt_key, const char* text)
{
    // sendEvent delivers the key before it returns, so the effect can be checked on the next line.
    QKeyEvent e(QEvent::KeyPress, qt_key, Qt::NoModifier, QString::fromLatin1(text));
    QApplication::sendEvent(&w, &e);
}
}  // namespace

TEST_F(EditingTest, MaxPriceBoxTakesFocusAndEnterStoresTheTypedAmount)
{
    int i = first_item(2);
    int c = ctl(i);
    // The item is put into the max mode and its row redrawn before the box is opened on it.
    kat.items[i].sale_mode = kSaleMax;
    kat.items[i].option_extra = 0;
    pokaz_wiersz(pos(i));
    ui::TextBox& box = ui::text_box("etc");
    box.window()->show();
    // A Qt widget reports hasFocus only while its window is the active one.
    QApplication::setActiveWindow(box.window());
    // Comma and point both work as separator and blanks around the number are dropped. Letters, a
    // negative amount, three decimals and an empty box are refused with a message that quotes the
    // typed text.
    struct Case {
        const char* typed;
        double stored;  // grosze; -1: unchanged
        const char* message;
    } cases[] = {
        {"12,34", 1234, nullptr},
        {" 7.5 ", 750, nullptr},
        {"0", 0, nullptr},
        {"13", 1300, nullptr},
        {"abc", -1, "Nieprawidłowa cena: abc"},
        {"-3", -1, "Nieprawidłowa cena: -3"},
        {"1.234", -1, "Nieprawidłowa cena: 1.234"},
        {"", -1, "Nieprawidłowa cena: "},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.typed);
        // 555 equals none of the amounts stored by the cases, so finding it afterwards proves that
        // a refused text changed nothing.
        kat.items[i].new_option_extra = 555;
        shown_messages().clear();
        QApplication::setActiveWindow(box.window());  // the click's window is the active one
        ecenamax_MouseDown(c, 1, 0, 0, 0);
        ASSERT_TRUE(box.isVisibleTo(box.parentWidget()));
        EXPECT_TRUE(box.hasFocus());
        box.setText(QString::fromUtf8(t.typed));
        key(box, Qt::Key_Return, "\r");
        EXPECT_TRUE(box.isHidden());
        EXPECT_EQ(kat.items[i].new_option_extra, t.stored < 0 ? 555 : t.stored);
        if (t.message) {
            EXPECT_EQ(texts(), std::vector<std::string>{t.message});
        } else {
            EXPECT_TRUE(texts().empty());
            // The row shows the stored amount.
            if (t.stored > 0) {
                // The stored amount is in grosze and money_text takes złoty: 1234 / 100 = 12.34
                // gives "12.34 zł.".
                EXPECT_EQ(ui::label("ecenamax", c).caption, core::money_text(t.stored / 100) + " zł.");
            }
        }
    }

    // Escape and focus leaving close the box and keep the amount.
    for (bool escape : {true, false}) {
        // The last case above was refused, so 555 is still in place. Had either way of closing
        // stored the box, 99 would have become 9900.
        ecenamax_MouseDown(c, 1, 0, 0, 0);
        box.setText("99");
        if (escape) {
            key(box, Qt::Key_Escape, "\x1b");
        } else {
            ui::Event e{.name = "etc"};
            ui::fire(ui::Ev::LostFocus, e);
        }
        EXPECT_TRUE(box.isHidden());
        EXPECT_EQ(kat.items[i].new_option_extra, 555);
    }
}

TEST_F(EditingTest, SetRowClicksCycleKindToggleMarkerAndTakeTheStep)
{
    emeni_Click(1);
    ASSERT_GT(row_table.page_rows[1], 0);
    // Takes the first set row below slot 400 and the first one from 400 up, because a click
    // changes the pricing kind of the lower ones alone. 0 means not found yet, and the assertion
    // below stops the test if either is missing.
    int low = 0, high = 0;
    for (int r = 0; r < row_table.page_rows[1]; ++r) {
        int c = row_table.page_row_control[1][r];
        if (control_slot(c) < 400 && !low) low = c;
        if (control_slot(c) >= 400 && !high) high = c;
    }
    ASSERT_TRUE(low && high);
    MenuSlot& s = kat.slots[control_slot(low)];
    s.pricing_kind = 0;
    // A click at x 6500 moves the kind on by one and wraps after 2: 0, 1, 2, 0.
    for (int expected : {1, 2, 0}) {
        enazwa_MouseDown(low, 1, 0, 6500, 0);
        EXPECT_EQ(s.pricing_kind, expected);
    }
    EXPECT_EQ(lista.biezacy_wiersz, control_position(low));
    // Clicking a set also fills lista.sklad: the slot number first, then the set's items from
    // index 1.
    EXPECT_EQ(lista.sklad[0], control_slot(low));
    EXPECT_EQ(lista.sklad[1], s.items[0]);

    MenuSlot& h = kat.slots[control_slot(high)];
    int kind = h.pricing_kind;
    enazwa_MouseDown(high, 1, 0, 6500, 0);
    EXPECT_EQ(h.pricing_kind, kind);  // upper menus keep theirs

    // The column at 5800 is a toggle: 0 becomes 1, and any other value becomes 0.
    int aux = s.slot_aux;
    enazwa_MouseDown(low, 1, 0, 5800, 0);
    EXPECT_EQ(s.slot_aux, aux == 0 ? 1 : 0);

    filtry.tryb_kroku = 1;
    filtry.krok_ceny = 250;
    // With step mode on, Ctrl at 4700 leaves the set's price at 250, the step as it stands,
    // without the division by 100 that an item's price in złoty would need.
    enazwa_MouseDown(low, 1, kCtrl, 4700, 0);
    EXPECT_EQ(s.price, 250);
}

TEST_F(EditingTest, PanelPromotionToggleSavesAndSetFieldsTakeTheOverlay)
{
    int i = first_item(2);
    ui::click("enazwa", ctl(i));
    int promo = kat.items[i].promo_source;
    eedit_MouseDown(27, 1, 0, 0, 0);
    EXPECT_EQ(kat.items[i].promo_source, promo);  // Ctrl needed
    // Set to 0 so that the toggle must end at 1, whatever the demo file holds for this item.
    kat.items[i].promo_source = 0;
    eedit_MouseDown(27, 1, kCtrl, 0, 0);
    EXPECT_EQ(kat.items[i].promo_source, 1);
    EXPECT_EQ(ui::label("eedit", 27).caption, "   Tak ");
    EXPECT_EQ(saved().items[i].promo_source, 1);

    // On the set page a panel field opens the overlay label instead. It takes the field's
    // rectangle and its trimmed text with two blanks added, and label 21 is recorded as field 1.
    emeni_Click(1);
    int c = row_table.page_row_control[1][0];
    enazwa_MouseDown(c, 1, 0, 100, 0);
    eedit_MouseDown(21, 1, 0, 0, 0);
    ui::Label& etb = ui::label("etb");
    EXPECT_TRUE(etb.visible);
    EXPECT_EQ(etb.rect(), ui::label("eedit", 21).rect());
    EXPECT_EQ(etb.caption, core::trim(ui::label("eedit", 21).caption) + "  ");
    EXPECT_EQ(edycja.pole_biezace, 1);
}

TEST_F(EditingTest, PanelStoresIntoTheItemButNeverEmptiesItsName)
{
    int i = first_item(2);
    ui::click("enazwa", ctl(i));
    ui::label("eedit", 21).caption = "  Nowa nazwa  ";
    ui::label("eedit", 26).caption = "  23%";
    // zapisz_pole reads the panel's captions back into the item and trims the blanks the panel
    // pads them with.
    zapisz_pole(i);
    EXPECT_EQ(kat.items[i].name, "Nowa nazwa");
    EXPECT_EQ(kat.items[i].vat, "23%");

    wyczysc_panel();
    EXPECT_EQ(ui::label("eedit", 21).caption, "");
    EXPECT_EQ(ui::label("eedit", 27).back, ui::rgb(100, 100, 100));
    // The panel is empty now, as it is after wyczysc_panel, so storing it as it stands would wipe
    // the name. An empty caption must leave the old name in place.
    zapisz_pole(i);
    EXPECT_EQ(kat.items[i].name, "Nowa nazwa");
}

TEST_F(EditingTest, PrintingModeSavesFirstLocksThePanelAndSwapsTheButtons)
{
    int i = first_item(2);
    // Changed in memory alone, so finding 4321 through saved() shows that the switch to printing
    // wrote the files first.
    kat.items[i].new_price = 4321;
    ui::click("end_druk2");
    EXPECT_EQ(kat_ctx.tryb_widoku, ViewMode::Printing);
    EXPECT_EQ(saved().items[i].new_price, 4321);
    EXPECT_FALSE(ui::label("eedit", 21).enabled);
    EXPECT_FALSE(ui::label("edata", 6).visible);
    EXPECT_TRUE(ui::label("edata", 7).visible);

    ui::click("end_druk");
    EXPECT_EQ(kat_ctx.tryb_widoku, ViewMode::Editing);
    EXPECT_TRUE(ui::label("eedit", 21).enabled);
    EXPECT_TRUE(ui::label("edata", 6).visible);
    EXPECT_FALSE(ui::label("edata", 7).visible);

    // With no register chosen the switch is refused: the mode stays Editing and the operator gets
    // a message.
    kat_ctx.biezaca_kasa = 0;
    shown_messages().clear();
    ui::click("end_druk2");
    EXPECT_EQ(kat_ctx.tryb_widoku, ViewMode::Editing);
    ASSERT_FALSE(shown_messages().empty());
    EXPECT_EQ(shown_messages().back().text, "Wybierz kasę.");
}

TEST_F(EditingTest, WheelScrollsWithinThePageAndTheBarFollowsQuietly)
{
    ui::Surface* page = strona(2);
    // The row count is overwritten to set the height of the list: 10 rows of 30 pixels are 300,
    // which fits into 545, so there is nothing to scroll.
    row_table.page_rows[2] = 10;
    ww_MouseWheel(2, 0, -120, 0, 0);
    EXPECT_EQ(lista.przesuniecie_listy, 0);

    row_table.page_rows[2] = 40;
    przewin_na_gore(2);
    // A notch moves 20 pixels, so 50 notches would go 1000 pixels down. The offset must stop at
    // 1200 - 545 = 655.
    for (int k = 0; k < 50; ++k) ww_MouseWheel(2, 0, -120, 0, 0);
    EXPECT_EQ(lista.przesuniecie_listy, -655);  // 40 rows of 30 pixels in 545
    EXPECT_EQ(page->y(), -655);
    EXPECT_EQ(ui::scroll_bar("przewin").value(), ui::scroll_bar("przewin").maximum());

    // Touchpads: small deltas add up to whole notches.
    for (int k = 0; k < 4; ++k) ww_MouseWheel(2, 0, 30, 0, 0);
    EXPECT_EQ(lista.przesuniecie_listy, -635);

    // One unit of the bar is 40 pixels, so 5 gives -200. The page has to follow a change that
    // starts at the bar as well.
    ui::scroll_bar("przewin").setValue(5);  // the operator drags the bar
    EXPECT_EQ(lista.przesuniecie_listy, -200);
    EXPECT_EQ(page->y(), -200);

    // Leaving the page and coming back starts it at the top again.
    emeni_Click(3);
    emeni_Click(2);
    EXPECT_EQ(lista.przesuniecie_listy, 0);
    EXPECT_EQ(page->y(), 0);
}

TEST_F(EditingTest, ModifierWheelChangesTheCurrentRowByTheColumnUnderThePointer)
{
    int i = first_item(2);
    int c = prepare_item(i, 12.00, 100);
    kat.items[i].sale_mode = 0;
    ui::click("enazwa", c);
    // The pointer over another row's cell: only the column matters.
    int other = row_table.page_row_control[2][row_table.page_rows[2] > 1 ? 1 : 0];
    // Gives a point two pixels inside the cell, turned into twips, the unit the wheel handler
    // takes.
    auto at = [&](const char* cell) {
        ui::Label& l = ui::label(cell, other);
        return std::pair{(l.x + 2) * ui::kTwips, (l.y + 2) * ui::kTwips};
    };
    auto [x, y] = at("enowacena");
    // Ctrl changes the price by 10 grosze a notch and Shift by 1, whatever krok_ceny holds: 1200 +
    // 10 = 1210, then 1209.
    ww_MouseWheel(2, kCtrl, 120, x, y);
    EXPECT_EQ(kat.items[i].new_price, 1210);
    ww_MouseWheel(2, kShift, -120, x, y);
    EXPECT_EQ(kat.items[i].new_price, 1209);
    EXPECT_EQ(ui::label("enowacena", c).caption, "12.09 zł.");

    kat.items[i].new_price = 15;
    // 15 - 10 = 5 is below the floor, so 10 is stored, the same limit as for a Ctrl click.
    ww_MouseWheel(2, kCtrl, -120, x, y);
    EXPECT_EQ(kat.items[i].new_price, 10);

    ww_MouseWheel(2, kShift | kCtrl, 120, x, y);  // no step for this combination
    EXPECT_EQ(kat.items[i].new_price, 10);

    auto [sx, sy] = at("erodzaj");
    // The stored mode is 0, so the wheel starts from the mode that opcja_na_rodzaj works out for
    // the item. A turn down goes one mode on and stops at 4.
    int mode = opcja_na_rodzaj(i);
    ww_MouseWheel(2, kCtrl, -120, sx, sy);
    EXPECT_EQ(kat.items[i].sale_mode, std::min(mode + 1, 4));

    ww_MouseWheel(2, kCtrl, 120, 5, y);  // over the name: nothing
    EXPECT_EQ(kat.items[i].new_price, 10);

    ustaw_tryb(ViewMode::Printing);
    ww_MouseWheel(2, kCtrl, 120, x, y);
    EXPECT_EQ(kat.items[i].new_price, 10);
}

// The modifier wheel takes the column under the pointer anywhere in the row's height, above
// and below the lower cell too, on a set row and on an item row; the row shows the change.
TEST_F(EditingTest, TheModifierWheelActsOverTheWholeHeightOfTheRow)
{
    kat_ctx.tryb_grup = false;
    okno_glowne()->show();
    auto turn = [](const ui::Label& cell, int y) {
        // The event goes to the surface the cell is drawn on, at the middle of the column and at a
        // height chosen by the caller.
        QPoint at(cell.x + cell.w / 2, y);
        QWheelEvent e(QPointF(at), cell.surface->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(cell.surface, &e);
    };
    struct Case {
        const char* what;
        int page;
    };
    for (const Case& k : {Case{"set row", 1}, Case{"item row", 2}}) {
        SCOPED_TRACE(k.what);
        emeni_Click(k.page);
        const int c = row_table.page_row_control[k.page][0];
        ui::click("enazwa", c, 1, 0, 15);  // current, by its number
        const ui::Label& row = ui::label("enazwa", c);
        const ui::Label& cell = ui::label("enowacena", c);
        // The cell has to be lower than the row, otherwise the two heights tried below would lie
        // inside the cell and show nothing new.
        ASSERT_LT(cell.h, row.h);
        auto price = [&] {
            return k.page == 1 ? kat.slots[control_slot(c)].new_price : kat.items[control_item(c)].new_price;
        };
        turn(cell, cell.y + cell.h / 2);  // over the cell: a pending price from the shown one
        ASSERT_NE(price(), 0);
        // The first and the last pixel line of the row, where one Ctrl notch must still add 10.
        for (int y : {row.y, row.y + row.h - 1}) {
            const int before = price();
            turn(cell, y);
            EXPECT_EQ(price(), before + 10) << "at " << y - row.y;
        }
        EXPECT_TRUE(ui::label("enowacena", c).visible);
        EXPECT_TRUE(pixels::drawn(ui::label("enowacena", c)));
    }
}

TEST_F(EditingTest, StepPopupWheelAndEnter)
{
    ui::Label& popup = ui::label("kroklabel");
    QWidget* main = ui::try_widget("efrm1");
    // The wheel handler of the main window takes twips from the window's corner, while the popup's
    // x and y refer to its own surface.
    QPoint at = main->mapFromGlobal(popup.surface->mapToGlobal(QPoint(popup.x, popup.y)));
    int x = (at.x() + 5) * ui::kTwips, y = (at.y() + 5) * ui::kTwips;

    // While the popup is hidden, a wheel turn over its place must leave the step at 100.
    popup.visible = false;
    efrm1_MouseWheel(0, 120, x, y);
    EXPECT_EQ(filtry.krok_ceny, 100);

    popup.visible = true;
    ui::label("kroklabel_c").visible = true;
    // Here a turn without a modifier is worth 10 and one with Shift 1: 100, 110, 109.
    efrm1_MouseWheel(0, 120, x, y);
    EXPECT_EQ(filtry.krok_ceny, 110);
    efrm1_MouseWheel(kShift, -120, x, y);
    EXPECT_EQ(filtry.krok_ceny, 109);
    EXPECT_EQ(popup.caption, "1.09");
    efrm1_MouseWheel(0, 120, 0, 0);  // not over the popup
    EXPECT_EQ(filtry.krok_ceny, 109);

    // Key 65 leaves the popup open. Enter, code 13, hides both of its labels and puts the step,
    // 109 grosze, on the button as "1.09".
    ui::key_press("ww", 2, 65);
    EXPECT_TRUE(popup.visible);
    ui::key_press("efrm1", 0, 13);
    EXPECT_FALSE(popup.visible);
    EXPECT_FALSE(ui::label("kroklabel_c").visible);
    EXPECT_EQ(ui::label("filtr3").caption, "1.09");
}

// A right click opens the menu of the row it is on and selects that row, on screen too; on a
// row of a selection the selection stays, for the menu's move acts on all of it.
TEST_F(EditingTest, ARightClickSelectsTheRowItsMenuIsFor)
{
    okno_glowne()->show();
    ASSERT_GE(row_table.page_rows[2], 3);
    int r[3];
    for (int k = 0; k < 3; ++k) r[k] = control_item(row_table.page_row_control[2][k]);
    // Both colours are read from the row itself, before and after it is selected, and serve below
    // to tell a marked row from an unmarked one.
    const ui::Rgb plain = ui::label("enazwa", ctl(r[0])).back;
    ui::click("enazwa", ctl(r[0]));
    const ui::Rgb current = ui::label("enazwa", ctl(r[0])).back;
    ASSERT_NE(current, plain);

    ui::click("enazwa", ctl(r[1]), 2);  // dismissed
    EXPECT_EQ(ui::script().popups_shown.back()[6], "Usuń " + kat.items[r[1]].name);
    EXPECT_EQ(lista.biezacy_wiersz, pos(r[1]));
    EXPECT_EQ(row_table.row_selected[pos(r[0])], 0);
    EXPECT_EQ(ui::label("enazwa", ctl(r[1])).back, current);
    EXPECT_EQ(ui::label("enazwa", ctl(r[0])).back, plain);
    for (int k : {0, 1}) EXPECT_TRUE(pixels::drawn(ui::label("enazwa", ctl(r[k])))) << k;
    EXPECT_EQ(core::trim(ui::label("eedit", panel::field_value(panel::kName)).caption), kat.items[r[1]].name);

    // Rows r[1] and r[2] are both selected now. The right click on r[1] moves the current row
    // there without dropping r[2].
    ui::click("enazwa", ctl(r[2]), 1, kShift);
    ui::click("enazwa", ctl(r[1]), 2);
    EXPECT_EQ(lista.biezacy_wiersz, pos(r[1]));
    EXPECT_EQ(row_table.row_selected[pos(r[2])], 1);

    // A click on an empty place clears the selection but keeps the current row: a right
    // click on that row selects it again.
    reset_listy();
    ui::click("enazwa", ctl(r[1]), 2);
    EXPECT_EQ(row_table.row_selected[pos(r[1])], 1);
    EXPECT_EQ(ui::label("enazwa", ctl(r[1])).back, current);

    ui::script().popup_answers.push_back(2);  // "Drukowanie cen"
    ui::click("enazwa", ctl(r[0]), 2);
    EXPECT_EQ(kat_ctx.tryb_widoku, ViewMode::Printing);
}

TEST_F(EditingTest, MoveToCategoryTakesEverySelectedRowAndNothingWhenDismissed)
{
    ASSERT_GE(row_table.page_rows[2], 4);
    int r[4];
    for (int k = 0; k < 4; ++k) r[k] = control_item(row_table.page_row_control[2][k]);
    ui::click("enazwa", ctl(r[0]));
    ui::click("enazwa", ctl(r[1]), 1, kShift);
    ui::click("enazwa", ctl(r[2]), 1, kShift);

    // No answer is queued, so the menu closes unanswered and the categories must stay as they
    // were.
    ui::click("enazwa", ctl(r[2]), 2);  // dismissed
    EXPECT_EQ(kat.items[r[0]].category, 0);

    // Two popups open in turn, the row's menu and then the list of categories, and each takes one
    // answer from the queue.
    ui::script().popup_answers = {4, 10};  // "Przenieś do..", "Napoje"
    ui::click("enazwa", ctl(r[2]), 2);
    // Index 0 is the menu dismissed above, so the menu of this click is at 1.
    EXPECT_EQ(ui::script().popups_shown[1][6], "Usuń " + kat.items[r[2]].name);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(kat.items[r[k]].category, 5);
    // The fourth row was not selected and must keep its category.
    EXPECT_EQ(kat.items[r[3]].category, 0);
    EXPECT_EQ(item_page(r[0]), 7);
    EXPECT_EQ(saved().items[r[1]].category, 5);
    EXPECT_EQ(shown_messages().front().text, "Przenoszenie...");
}

TEST_F(EditingTest, DeleteAsksFirstThenSavesAndAsksForAReload)
{
    int i = first_item(2);
    const std::string name = kat.items[i].name;
    const std::string before = get(kDemoProdukty);
    ui::click("enazwa", ctl(i));
    // "NIE", and a question closed without an answer, change nothing.
    for (bool answered : {true, false}) {
        shown_messages().clear();
        // On the second pass nothing is queued, which stands for a question closed without an
        // answer.
        if (answered) ui::script().question_answers.push_back(false);
        ui::script().popup_answers.push_back(6);
        ui::click("enazwa", ctl(i), 2);
        ASSERT_EQ(shown_messages().size(), 1u);
        EXPECT_EQ(shown_messages()[0].kind, "pytanie");
        EXPECT_EQ(shown_messages()[0].text, "Usunąć " + name + "?");
        EXPECT_EQ(kat.items[i].name, name);
        // The products file is compared as a whole, so a save after a refusal would show if it
        // altered a single byte.
        EXPECT_EQ(get(kDemoProdukty), before);
        EXPECT_EQ(shell.kasa_do_otwarcia, 0);
        EXPECT_FALSE(end_requested());
    }
    ui::script().question_answers.push_back(true);
    ui::script().popup_answers.push_back(6);
    ui::click("enazwa", ctl(i), 2);
    // Deleting empties the name and leaves the entry at its number. The current register is then
    // noted in shell as the one to open again.
    EXPECT_TRUE(kat.items[i].name.empty());
    EXPECT_TRUE(saved().items[i].name.empty());
    EXPECT_EQ(shell.kasa_do_otwarcia, kat_ctx.biezaca_kasa);
}

TEST_F(EditingTest, PositioningThenUpDownExchangesWithinThePage)
{
    ASSERT_GE(row_table.page_rows[2], 2);
    int a = first_item(2), b = control_item(row_table.page_row_control[2][1]);
    std::string name_a = kat.items[a].name, name_b = kat.items[b].name;
    ui::click("enazwa", ctl(a));
    ui::script().popup_answers.push_back(0);
    ui::click("enazwa", ctl(a), 2);
    EXPECT_TRUE(ui::try_widget("upa")->isVisibleTo(ui::try_widget("efrm1")));
    EXPECT_EQ(lista.biezacy_wiersz, pos(a));

    // The row is the first on its page, so there is nothing above to exchange with.
    fire(ui::Ev::UpClick, "upa");  // first row: stays
    EXPECT_EQ(kat.items[a].name, name_a);
    fire(ui::Ev::DownClick, "upa");
    // The two items exchange their contents and the numbers stay: entry a now holds what b had.
    // The selection and the current row follow the moved item to b's position.
    EXPECT_EQ(kat.items[a].name, name_b);
    EXPECT_EQ(kat.items[b].name, name_a);
    EXPECT_EQ(lista.biezacy_wiersz, pos(b));
    EXPECT_EQ(row_table.row_selected[pos(b)], 1);
    EXPECT_EQ(row_table.row_selected[pos(a)], 0);

    // The last row of a page has no neighbour below on its page.
    int last = row_table.page_row_control[2][row_table.page_rows[2] - 1];
    ui::click("enazwa", last);
    std::string name_last = kat.items[control_item(last)].name;
    przesun_pozycje(2);
    EXPECT_EQ(kat.items[control_item(last)].name, name_last);
    EXPECT_EQ(lista.biezacy_wiersz, control_position(last));
}

// An item's menu tag moves with it when "Pozycjonowanie" moves it to another row.
TEST_F(EditingTest, TheMenuTagFollowsThePositionedItem)
{
    okno_glowne()->show();
    // A row with a menu tag above a row without one, on one page.
    int tagged = 0, page = 0;
    // Each row is compared with the one below it, so r stops one short of the page's end. A null
    // from try_label means that the row has no tag.
    for (int p = 2; p <= kListPages && !tagged; ++p)
        for (int r = 0; r + 1 < row_table.page_rows[p] && !tagged; ++r)
            if (ui::try_label("efirma", row_table.page_row_control[p][r]) &&
                !ui::try_label("efirma", row_table.page_row_control[p][r + 1])) {
                tagged = control_item(row_table.page_row_control[p][r]);
                page = p;
            }
    ASSERT_GT(tagged, 0);
    const std::string name = kat.items[tagged].name;
    // Read before the move, because the label on this row is gone afterwards.
    const ui::Rgb colour = ui::label("efirma", ctl(tagged)).back;
    emeni_Click(page);
    ui::click("enazwa", ctl(tagged));
    ui::script().popup_answers.push_back(0);  // "Pozycjonowanie"
    ui::click("enazwa", ctl(tagged), 2);
    const int from = lista.biezacy_wiersz;
    ASSERT_EQ(control_item(row_control(from)), tagged);
    // The up-down keys are seen, above the list.
    QWidget* upa = ui::find_widget("upa");
    EXPECT_TRUE(pixels::shown(upa));

    fire(ui::Ev::DownClick, "upa");
    const int to = lista.biezacy_wiersz;
    ASSERT_EQ(to, from + 1);
    ASSERT_EQ(kat.items[control_item(row_control(to))].name, name);
    // The tag is drawn on the item's new row and nowhere on its old one.
    ASSERT_NE(ui::try_label("efirma", row_control(to)), nullptr);
    EXPECT_EQ(ui::try_label("efirma", row_control(from)), nullptr);
    EXPECT_TRUE(pixels::drawn(ui::label("efirma", row_control(to))));
    const ui::Label& old_row = ui::label("enazwa", row_control(from));
    // Counts pixels of the tag's colour inside the old row on the window's picture. This catches a
    // tag that has lost its label but was not painted over.
    EXPECT_EQ(pixels::count(pixels::screen(okno_glowne()), pixels::in_window(old_row), pixels::colour(colour), 0), 0);
    // A row without a tag has 53 more of width for its text, so both rows must have been laid out
    // again after the exchange.
    EXPECT_EQ(ui::label("enazwa", row_control(from)).text_w, ui::label("enazwa", row_control(to)).text_w + 53);
}

TEST_F(EditingTest, StepButtonTurnsTheStepModeOnAndOffAndOpensThePopup)
{
    // The button switches step mode on and off, and its edge width follows: 15 while on, 0 while
    // off.
    ui::click("filtr3");
    EXPECT_EQ(filtry.tryb_kroku, 1);
    EXPECT_EQ(ui::label("filtr3").edge, 15);
    EXPECT_EQ(ui::label("filtr3").back, ui::rgb(255, 100, 100));
    ui::click("filtr3");
    EXPECT_EQ(filtry.tryb_kroku, 0);
    EXPECT_EQ(ui::label("filtr3").edge, 0);

    ui::click("filtr3", 0, 2);  // "Edycja" dismissed
    EXPECT_FALSE(ui::label("kroklabel").visible);
    ui::script().popup_answers.push_back(0);
    ui::click("filtr3", 0, 2);
    EXPECT_TRUE(ui::label("kroklabel").visible);
    ui::click("kroklabel_c");
    EXPECT_FALSE(ui::label("kroklabel").visible);
}

namespace {
// The lines of one item's block in a products file ("~NNN=" up to its closing line).
std::string item_block(const std::string& file, int i)
{
    char head[8];
    // Numbers are padded to three digits, so item 7 is looked up as "~007=".
    std::snprintf(head, sizeof head, "~%03d=", i);
    size_t a = file.find(head);
    if (a == std::string::npos) return "<none>";
    // If the closing line is not found, the length is cut at the end of the file by substr and the
    // block runs up to there.
    return file.substr(a, file.find("_-----", a) - a);
}
std::string line_with(const std::string& file, const std::string& start)
{
    // Searching with the line break in front matches at the start of a line alone, so "2_" is not
    // found in the middle of another one. The break is then skipped, so it is not part of the
    // result.
    size_t a = file.find("\r\n" + start);
    if (a == std::string::npos) return "<none>";
    a += 2;
    return file.substr(a, file.find("\r\n", a) - a);
}
}  // namespace

// A change on one price group, in group mode: the other groups keep what they had, in the
// written files too ("Napoje zimne" has no pending price; its members' prices differ).
TEST_F(EditingTest, GroupChangeBringsOnlyThatGroupsMembersIntoStep)
{
    const std::string before = get(kDemoProdukty);
    const std::string menu_before = get(kDemoMenu);
    struct Action {
        const char* name;
        void (*run)(int c);
    } actions[] = {
        {"Ctrl+wheel on the new price",
         [](int c) {
             ui::Label& l = ui::label("enowacena", c);
             ww_MouseWheel(item_page(control_item(c)), kCtrl, 120, (l.x + 2) * ui::kTwips, (l.y + 2) * ui::kTwips);
         }},
        {"Promo button", [](int) { ui::click("promc"); }},
    };
    for (const Action& a : actions) {
        SCOPED_TRACE(a.name);
        // Both files are put back before each action, since the save at the end of the pass before
        // has changed them.
        ASSERT_TRUE(core::write_file_atomic(kDemoProdukty, before));
        ASSERT_TRUE(core::write_file_atomic(kDemoMenu, menu_before));
        kat_ctx.tryb_grup = true;
        wczytaj_katalog();
        // These flags outlive a pass, so they are cleared before the list is built again in group
        // mode.
        lista.grupa_wypisana.fill(false);
        przebuduj_liste();
        ASSERT_EQ(kat.groups[1].name, "Zupy dnia");
        ASSERT_EQ(kat.groups[2].name, "Napoje zimne");
        std::vector<int> soups, drinks;
        for (int i = 1; i <= kMaxItem; ++i) {
            if (item_exists(i) && kat.items[i].group == 1) soups.push_back(i);
            if (item_exists(i) && kat.items[i].group == 2) drinks.push_back(i);
        }
        ASSERT_GE(drinks.size(), 2u);
        int row = 0;
        // A member needs a list position above 0 to have a row that can be clicked.
        for (int i : soups)
            if (!row && item_position(i) > 0) row = i;
        ASSERT_NE(row, 0);
        emeni_Click(item_page(row));
        int c = ctl(row);
        ui::click("enazwa", c);
        a.run(c);
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));

        const std::string after = get(kDemoProdukty);
        EXPECT_EQ(line_with(after, "2_"), line_with(before, "2_"));
        EXPECT_EQ(line_with(after, "2_"), core::to_cp1250("2_Napoje zimne_0_0_0_0_1_"));
        for (int i : drinks) EXPECT_EQ(item_block(after, i), item_block(before, i)) << i;
        // Every other item outside the changed group keeps its pending values.
        for (int i = 1; i <= kat.highest_item; ++i) {
            if (item_exists(i) && kat.items[i].group != 1) {
                EXPECT_EQ(item_block(after, i), item_block(before, i)) << i;
            }
        }
        // The set holding "Lemoniada miętowa" keeps its price.
        EXPECT_EQ(line_with(get(kDemoMenu), "*101="), line_with(menu_before, "*101="));
        // The changed group's members are in step with it.
        Catalogue k = saved();
        for (int i : soups) {
            EXPECT_EQ(k.items[i].new_price, k.groups[1].new_price) << i;
            // Only on or off has to agree between a member and its group, not the exact
            // promo_source value.
            EXPECT_EQ(k.items[i].promo_source > 0, k.groups[1].promo_source > 0) << i;
        }
    }
}
