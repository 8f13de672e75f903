/*
 * Drives the box for typing a price from real key and mouse events: how it opens over a row, what
 * Enter stores or refuses, what closes it without storing, and its use in another window. A test
 * puts a row into a known state, clicks it, types, and then reads the global catalogue, the label
 * captions and the shown messages. Current item prices are doubles in złoty, while pending and
 * typed ones are whole grosze, hence the divisions by 100 before a price is turned into text.
 */
#include "editing_fixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include "catalogue/set_pricing.h"
#include "core/numbers.h"
#include "editing/typed_price.h"
#include "editing/undo.h"
#include "support/pixels.h"

namespace {

constexpr int kCtrl = 2;

// Delivers the press straight to `w` and returns once it is handled, so a check can follow at
// once. `w` must not be null: the box has to be open first.
void key(QWidget* w, int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, qt_key, mods, text);
    QApplication::sendEvent(w, &press);
}

// Looked up afresh on each call, so no pointer outlives a closed box; null when there is no such
// text box.
ui::TextBox* box() { return dynamic_cast<ui::TextBox*>(ui::try_widget("ewpis")); }

// Types `text` into the price box, one key each, as the operator does.
void type(const std::string& text)
{
    // Qt's key codes for basic Latin characters equal the upper-case character, so 'a' goes as
    // Key_A while the text keeps the 'a'.
    for (QChar ch : QString::fromStdString(text)) key(box(), ch.toUpper().unicode(), Qt::NoModifier, ch);
}
bool box_open() { return box() && box()->isVisible(); }

class TypedPriceTest : public EditingTest {
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        okno_glowne()->show();
        // A widget has focus only in the active window, and the focus check on the box depends on
        // it.
        QApplication::setActiveWindow(okno_glowne());
    }
    // Item i shown at `price` with no pending price, its row on screen, nothing selected.
    int show_item(int i, double price)
    {
        kat.items[i].price = price;
        kat.items[i].new_price = 0;
        // Outside any group, so the typed price concerns this item alone.
        kat.items[i].group = 0;
        emeni_Click(kat.items[i].category + 2);
        return ctl(i);
    }
};

}  // namespace

TEST_F(TypedPriceTest, AClickOnTheNewPriceCellOpensABoxOverItWithThePriceSelected)
{
    const int i = first_item(2);
    const int c = show_item(i, 12.50);
    ui::click("enowacena", c);
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box()->value(), "12.50");
    // Selected, so the first typed character replaces the old price.
    EXPECT_EQ(box()->selectedText(), "12.50");
    EXPECT_TRUE(box()->hasFocus());
    EXPECT_EQ(lista.biezacy_wiersz, pos(i));
    // On screen over the cell, not somewhere else.
    const QRect cell = pixels::in_window(ui::label("enowacena", c));
    EXPECT_TRUE(pixels::in_window(box()).intersects(cell));
    pixels::flush();
    const QImage img = pixels::screen(okno_glowne());
    EXPECT_TRUE(pixels::shows(img, pixels::in_window(box()), ui::rgb(255, 255, 220), 100));
    EXPECT_GT(pixels::ink(img, pixels::in_window(box()), Qt::black, pixels::colour(ui::rgb(255, 255, 220))), 10);

    // A pending price is what the box starts from.
    kat.items[i].new_price = 1390;
    // The catalogue was written directly, so the row is shown again before the click; 1390 grosze
    // then reads 13.90.
    pokaz_wiersz(pos(i));
    ui::click("enowacena", c);
    EXPECT_EQ(box()->value(), "13.90");
}

// With no pending price the cell is hidden until its row is current, so the operator's click
// in the column reaches the row's name cell; it must open the box all the same.
TEST_F(TypedPriceTest, AMouseClickInTheEmptyNewPriceColumnOpensTheBox)
{
    const int i = first_item(2);
    const int c = show_item(i, 12.50);
    const ui::Label& nowa = ui::label("enowacena", c);
    ASSERT_FALSE(nowa.visible);
    ASSERT_NE(lista.biezacy_wiersz, pos(i));
    // The events go to the surface that holds the labels, at the cell's centre, not to the label
    // by name as ui::click does.
    QWidget* page = nowa.surface;
    const QPoint at = nowa.rect().center();
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // On release the set of held buttons is already empty, though the event still names the
        // left one.
        QMouseEvent e(type, QPointF(at), page->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(page, &e);
    }
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box()->value(), "12.50");
    EXPECT_EQ(lista.biezacy_wiersz, pos(i));
    EXPECT_TRUE(pixels::in_window(box()).intersects(pixels::in_window(nowa)));
}

TEST_F(TypedPriceTest, EnterStoresWhatEveryTypedPriceTakesAndRefusesTheRest)
{
    const int i = first_item(2);
    // The table holds both edges: 0.10 is stored and 0.05 refused, 99999.99 stored and 100000
    // refused. Zero and an empty box both store 0, which means no pending price.
    struct Case {
        const char* typed;
        int stored;  // grosze; -1 unchanged
    } cases[] = {
        {"13,50", 1350}, {" 7.5 ", 750}, {"0.10", 10},   {"99999.99", 9999999}, {"0", 0},   {"", 0},
        {"abc", -1},     {"0.05", -1},   {"100000", -1}, {"1.234", -1},         {"-3", -1},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.typed);
        const int c = show_item(i, 12.00);
        // A pending price other than 0 tells a refusal, which leaves 1100, from a cleared price.
        kat.items[i].new_price = 1100;
        pokaz_wiersz(pos(i));
        shown_messages().clear();
        QApplication::setActiveWindow(okno_glowne());  // a message window may have been the active one
        ui::click("enowacena", c);
        ASSERT_TRUE(box_open());
        // Needed for the empty case: with nothing typed after it, the selected 11.00 would still
        // be in the box at Enter.
        key(box(), Qt::Key_Backspace);  // the selected price goes
        type(t.typed);
        key(box(), Qt::Key_Return, Qt::NoModifier, "\r");
        EXPECT_FALSE(box_open());
        if (t.stored < 0) {
            EXPECT_EQ(kat.items[i].new_price, 1100);
            EXPECT_EQ(texts(), std::vector<std::string>{"Nieprawidłowa cena: " + core::trim(t.typed)});
        } else {
            EXPECT_EQ(kat.items[i].new_price, t.stored);
            EXPECT_TRUE(texts().empty());
            // With 0 stored, the current row's cell falls back to the current price, 12.00 zł.;
            // otherwise 1350 gives 13.50 zł.
            EXPECT_EQ(ui::label("enowacena", c).caption,
                      core::money_text((t.stored ? t.stored : 1200) / 100.0) + " zł.");
        }
    }
    // Stored as a step stores: the category switch saves it.
    const int c = show_item(i, 12.00);
    ui::click("enowacena", c);
    type("15");
    key(box(), Qt::Key_Return, Qt::NoModifier, "\r");
    emeni_Click(3);
    EXPECT_EQ(saved().items[i].new_price, 1500);
}

TEST_F(TypedPriceTest, EscapeOrAClickElsewhereLeavesThePriceAndCtrlStillSteps)
{
    const int i = first_item(2);
    for (int way = 0; way < 2; ++way) {
        const int c = show_item(i, 12.00);
        ui::click("enowacena", c);
        // Had either way of closing stored the text, new_price would be 4400 and not 0.
        type("44");
        if (way == 0)
            key(box(), Qt::Key_Escape);
        else
            ui::click("enazwa", row_table.page_row_control[2][1]);
        EXPECT_FALSE(box_open());
        EXPECT_EQ(kat.items[i].new_price, 0);
        // The Escape went to the box only: the row stays current.
        if (way == 0) EXPECT_EQ(lista.biezacy_wiersz, pos(i));
    }
    const int c = show_item(i, 12.00);
    filtry.tryb_kroku = 1;
    filtry.krok_ceny = 100;
    ui::click("enowacena", c, 1, kCtrl, 150);
    EXPECT_FALSE(box_open());
    // One step of 100 grosze up from the current 12.00, with no box opened.
    EXPECT_EQ(kat.items[i].new_price, 1300);
    // Printing mode types nothing.
    kat_ctx.tryb_widoku = ViewMode::Printing;
    ui::click("enowacena", c);
    EXPECT_FALSE(box_open());
}

TEST_F(TypedPriceTest, ASetRowTakesTheTypedPriceAsItsOwn)
{
    emeni_Click(1);
    int c = 0, s = -1;
    for (int r = 0; r < row_table.page_rows[1] && s < 0; ++r) {
        const int rc = row_table.page_row_control[1][r];
        // Before any click, a visible new-price cell marks a set with a price of its own; the loop
        // ends once its slot is found.
        if (ui::label("enowacena", rc).visible) c = rc, s = control_slot(rc);
    }
    ASSERT_GE(s, 0) << "the demo has a set with a price of its own";
    ui::click("enowacena", c);
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box()->value(), core::money_text(set_pricing(kat, s).price / 100.0));
    key(box(), Qt::Key_Backspace);
    type("9,90");
    key(box(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(kat.slots[s].new_price, 990);
    // Worked out again after the store, so the caption must follow the new price; set rows end in
    // "zł" without the full stop that item rows have.
    EXPECT_EQ(ui::label("enowacena", c).caption, core::money_text(set_pricing(kat, s).price / 100.0) + " zł");
}

TEST_F(TypedPriceTest, TheBoxServesAnyWindowWithItsOwnStore)
{
    ui::Surface* other = ui::create_window("einny", 0, "Inne", 0, 0, 300, 200, ui::rgb(200, 200, 200));
    other->show();
    QApplication::setActiveWindow(other);
    // No accepted price is negative, so -1 shows that the callback has not run.
    int got = -1;
    wpis_ceny(other, QRect(10, 10, 80, 18), 0, [&](int g) { got = g; });
    ASSERT_TRUE(box_open());
    EXPECT_EQ(box()->window(), other);
    // A starting price of 0 opens the box empty, not with 0.00.
    EXPECT_EQ(box()->value(), "");
    type("3.3");
    key(box(), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(got, 330);
}
