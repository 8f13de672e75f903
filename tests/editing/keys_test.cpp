#include "editing_fixture.h"

#include <QApplication>
#include <QKeyEvent>

#include "core/numbers.h"
#include "editing/undo.h"
#include "support/full_catalogue.h"
#include "window/grid.h"

namespace {

void key(QWidget* w, int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, qt_key, mods, text);
    QApplication::sendEvent(w, &press);
}
void type(const std::string& text)
{
    for (QChar ch : QString::fromStdString(text))
        key(QApplication::focusWidget(), ch.toUpper().unicode(), Qt::NoModifier, ch);
}
void enter(QWidget* w) { key(w, Qt::Key_Return, Qt::NoModifier, "\r"); }

ui::TextBox* box() { return dynamic_cast<ui::TextBox*>(ui::try_widget("ewpis")); }

class KeysTest : public EditingTest {
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        okno_glowne()->show();
        QApplication::setActiveWindow(okno_glowne());
    }
    // Where the keys go: the focused widget, else the window.
    static QWidget* focus() { return QApplication::focusWidget() ? QApplication::focusWidget() : okno_glowne(); }
    // Row r of the shown page is the current row.
    static bool current_is(int r)
    {
        return lista.biezacy_wiersz == control_position(row_table.page_row_control[lista.tryb_listy][r]);
    }
    // The current row lies inside the viewport.
    static bool current_in_view()
    {
        const ui::Label& l = ui::label("enazwa", row_control(lista.biezacy_wiersz));
        const int top = l.y + lista.przesuniecie_listy;
        return top >= 0 && top + l.h <= widok_listy()->height();
    }
};

}  // namespace

TEST_F(KeysTest, AltDigitsChooseThePagesInTheirOrderAndCtrlKeysTheModes)
{
    for (int k = 1; k <= 7; ++k) {
        key(okno_glowne(), Qt::Key_0 + k, Qt::AltModifier, QString::number(k));
        EXPECT_EQ(lista.biezaca_kategoria, k + 1) << "Alt+" << k;
    }
    key(okno_glowne(), Qt::Key_0, Qt::AltModifier, "0");
    EXPECT_EQ(lista.biezaca_kategoria, 1);

    key(okno_glowne(), Qt::Key_D, Qt::ControlModifier);
    EXPECT_EQ(kat_ctx.tryb_widoku, ViewMode::Printing);
    key(okno_glowne(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(kat_ctx.tryb_widoku, ViewMode::Editing);

    // The header's buttons: the register list, the server operations, the print.
    std::vector<int> clicked;
    ui::on_click("edata", [&](int index, int) { clicked.push_back(index); });
    key(okno_glowne(), Qt::Key_K, Qt::ControlModifier);
    key(okno_glowne(), Qt::Key_S, Qt::AltModifier, "s");
    key(okno_glowne(), Qt::Key_P, Qt::ControlModifier);  // editing mode: nothing to print
    key(okno_glowne(), Qt::Key_D, Qt::ControlModifier);
    key(okno_glowne(), Qt::Key_S, Qt::AltModifier, "s");  // printing mode: no server
    key(okno_glowne(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(clicked, (std::vector<int>{header::kRegister, header::kServer, header::kPrint}));
}

TEST_F(KeysTest, UpDownAndPagesMoveTheCurrentRowAndKeepItInView)
{
    // A full catalogue: its pages hold more rows than the viewport shows.
    ASSERT_TRUE(write_full_register(kat_ctx.firma, kat_ctx.kasa));
    wczytaj_katalog();
    buduj_okno();
    int page = 2;
    for (int p = 3; p <= kListPages; ++p)
        if (row_table.page_rows[p] > row_table.page_rows[page]) page = p;
    emeni_Click(page);
    const int rows = row_table.page_rows[page];
    ASSERT_GT(rows * kItemRowHeight, 2 * widok_listy()->height());
    QWidget* w = strona(page);
    key(w, Qt::Key_Down);
    EXPECT_TRUE(current_is(0));
    key(w, Qt::Key_Down);
    EXPECT_TRUE(current_is(1));
    EXPECT_EQ(row_table.row_selected[lista.biezacy_wiersz], 1);
    EXPECT_EQ(row_table.row_selected[control_position(row_table.page_row_control[page][0])], 0);
    key(w, Qt::Key_Up);
    key(w, Qt::Key_Up);  // stops at the first row
    EXPECT_TRUE(current_is(0));
    key(w, Qt::Key_PageDown);
    EXPECT_TRUE(current_is(std::min(rows - 1, widok_listy()->height() / kItemRowHeight - 1)));
    for (int k = 0; k < rows / 5 + 2; ++k) key(w, Qt::Key_PageDown);
    EXPECT_TRUE(current_is(rows - 1));
    EXPECT_TRUE(current_in_view());
    EXPECT_LT(lista.przesuniecie_listy, 0);
    key(w, Qt::Key_PageUp);
    EXPECT_TRUE(current_in_view());
    // Escape clears the selection.
    key(w, Qt::Key_Escape);
    EXPECT_EQ(row_table.row_selected[lista.biezacy_wiersz], 0);
}

// Soups a złoty up, their tags printed, from the keyboard alone; a wrong price taken back
// after a category switch.
TEST_F(KeysTest, SoupsRaisedByKeysAndAWrongPriceTakenBack)
{
    key(okno_glowne(), Qt::Key_5, Qt::AltModifier, "5");
    ASSERT_EQ(kategoria(lista.biezaca_kategoria).nazwa, std::string("Zupy"));
    const int page = lista.tryb_listy;
    std::vector<int> soups, before;
    for (int r = 0; r < row_table.page_rows[page]; ++r) {
        const int c = row_table.page_row_control[page][r];
        if (row_table.control_group[size_t(c)]) continue;
        soups.push_back(control_item(c));
    }
    ASSERT_FALSE(soups.empty());
    for (int r = 0; r < row_table.page_rows[page]; ++r) {
        key(focus(), Qt::Key_Down);
        const int i = control_item(row_control(lista.biezacy_wiersz));
        if (row_table.control_group[size_t(row_control(lista.biezacy_wiersz))]) continue;
        enter(focus());
        ASSERT_TRUE(box() && box()->isVisible());
        type(core::money_text(core::to_grosze(kat.items[i].price) / 100.0 + 1));
        enter(box());
        ASSERT_FALSE(box()->isVisible());
        EXPECT_EQ(kat.items[i].new_price, core::to_grosze(kat.items[i].price) + 100) << kat.items[i].name;
    }
    // A wrong price on the first soup, a switch to another page and back, and Ctrl+Z.
    const int last = soups.front();
    const int right = kat.items[last].new_price;
    key(focus(), Qt::Key_PageUp);
    ASSERT_TRUE(current_is(0));
    enter(focus());
    type("1,10");
    enter(box());
    EXPECT_EQ(kat.items[last].new_price, 110);
    key(okno_glowne(), Qt::Key_2, Qt::AltModifier, "2");
    EXPECT_EQ(saved().items[last].new_price, 110);
    key(focus(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(kat.items[last].new_price, right);
    EXPECT_EQ(saved().items[last].new_price, right);
    key(okno_glowne(), Qt::Key_5, Qt::AltModifier, "5");
    EXPECT_EQ(ui::label("enowacena", ctl(last)).caption, core::money_text(right / 100.0) + " zł.");
    // Ctrl+Y puts it again, Ctrl+Z once more takes it back.
    key(focus(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(kat.items[last].new_price, 110);
    EXPECT_EQ(ui::label("enowacena", ctl(last)).caption, "1.10 zł.");
    key(focus(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(kat.items[last].new_price, right);

    // The tags: printing mode, each soup chosen, Ctrl+P.
    std::vector<int> printed;
    ui::on_click("edata", [&](int index, int) {
        if (index == header::kPrint) printed.push_back(control_item(row_control(lista.biezacy_wiersz)));
    });
    key(focus(), Qt::Key_D, Qt::ControlModifier);
    for (size_t k = 0; k < soups.size(); ++k) {
        key(focus(), Qt::Key_Down);
        if (row_table.control_group[size_t(row_control(lista.biezacy_wiersz))]) key(focus(), Qt::Key_Down);
        key(focus(), Qt::Key_P, Qt::ControlModifier);
    }
    EXPECT_EQ(printed, soups);
}
