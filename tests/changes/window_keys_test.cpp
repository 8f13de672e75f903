// The editor's windows and panels from the keyboard: Escape closes, Enter takes the main key,
// Tab moves between the fields; a bulk change is taken back with Ctrl+Z like any price edit.
#include <QApplication>
#include <QKeyEvent>

#include "catalogue/writer.h"
#include "changes/bulk_window.h"
#include "changes/price_history.h"
#include "core/numbers.h"
#include "editing/context_menu.h"
#include "editing/typed_price.h"
#include "promotions/editor.h"
#include "server/settings_window.h"
#include "sets/composition.h"
#include "sets/link_window.h"
#include "base/history_service.h"
#include "support/workdir.h"
#include "window/category.h"

namespace {

constexpr int kZupy = 6;

void key(QWidget* w, int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, qt_key, mods, text);
    QApplication::sendEvent(w, &press);
}
void type(QWidget* w, const std::string& text)
{
    for (QChar ch : QString::fromStdString(text)) key(w, ch.toUpper().unicode(), Qt::NoModifier, ch);
}

class WindowKeys : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        copy_demo_catalogue();
        put("einit.inf", "~Smakosz=Kasa1#\r\n");
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = 1;
        punkt_restartu();
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        emeni_Click(kZupy);
        okno_glowne()->show();
        QApplication::setActiveWindow(okno_glowne());
    }
    static int soup(int r) { return control_item(row_table.page_row_control[kZupy][r]); }
    static int grosze(int i) { return core::to_grosze(kat.items[i].price); }
    // "Zmiana cen..." from the row menu of the first soup.
    static ui::Surface* open_bulk()
    {
        ui::script().popup_answers.push_back(-1);
        menu_wiersza(row_table.page_row_control[kZupy][0]);
        const auto& entries = ui::script().popups_shown.back();
        const int k = int(std::find(entries.begin(), entries.end(), "Zmiana cen...") - entries.begin());
        ui::script().popup_answers.push_back(k);
        menu_wiersza(row_table.page_row_control[kZupy][0]);
        return ui::find_surface("ezmiana");
    }
};

}  // namespace

TEST_F(WindowKeys, BulkWindowEscapeEnterTabAndCtrlZ)
{
    const int i = soup(0);
    const int before = grosze(i);
    const std::string products = get(kDemoProdukty);

    // Escape in the amount field closes the window and changes nothing.
    ui::Surface* w = open_bulk();
    ASSERT_TRUE(w && w->isVisible());
    ui::TextBox& amount = ui::text_box("zwartosc");
    amount.setFocus();
    type(&amount, "10");
    key(&amount, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(okno_zmiany_cen.plan.empty());
    EXPECT_EQ(grosze(i), before);

    // Enter with nothing to apply does nothing; typed, Enter applies.
    w = open_bulk();
    key(&ui::text_box("zwartosc"), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_TRUE(w->isVisible());
    ui::click("zrodzaj", 1);
    ui::click("zzaokr", 0);
    ui::text_box("zwartosc").setText("1,00");
    ASSERT_FALSE(okno_zmiany_cen.plan.empty());
    // Tab leaves the amount for another field of the window.
    ui::text_box("zwartosc").setFocus();
    key(&ui::text_box("zwartosc"), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), &ui::text_box("zwartosc"));
    key(&ui::text_box("zwartosc"), Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(grosze(i), before + 100);

    // Ctrl+Z on the main window takes the whole change back, to the byte; Ctrl+Y again.
    key(okno_glowne(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(grosze(i), before);
    EXPECT_EQ(get(kDemoProdukty), products);
    key(okno_glowne(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(grosze(i), before + 100);
}

TEST_F(WindowKeys, PriceHistoryClosesWithEscapeAndWithEnter)
{
    ASSERT_TRUE(historia.baza.is_open());
    QCoreApplication::processEvents();
    for (int k : {Qt::Key_Escape, Qt::Key_Return}) {
        historia_ceny(false, soup(0));
        ui::Surface* w = ui::try_surface("ehistceny");
        ASSERT_TRUE(w && w->isVisible());
        key(w, k, Qt::NoModifier, k == Qt::Key_Return ? "\r" : "");
        EXPECT_FALSE(w->isVisible()) << k;
    }
}

TEST_F(WindowKeys, TheQuestionTakesEnterForTakAndEscapeForNie)
{
    for (bool yes : {true, false}) {
        pytanie("Czy na pewno?");
        ui::Surface& q = ui::surface("frm16");
        ASSERT_TRUE(q.isVisible());
        komunikaty.odpowiedz_tak = 0;
        key(&q, yes ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier, yes ? "\r" : "\x1b");
        EXPECT_FALSE(q.isVisible());
        EXPECT_EQ(komunikaty.odpowiedz_tak, yes ? 1 : 0);
    }
}

TEST_F(WindowKeys, PanelsOverTheMainWindowCloseWithEscapeAndTakeEnter)
{
    int set = 1;
    while (set < 400 && !jest_zestawem(kat.slots[set])) ++set;
    ASSERT_LT(set, 400);
    QWidget* main = okno_glowne();

    // A set's link window: Enter switches the link as its main key does, Escape only closes.
    powiazanie_buduj(set);
    ASSERT_TRUE(powiazanie_otwarte());
    const int linked = kat.slots[set].pricing_flags[0];
    key(main, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(kat.slots[set].pricing_flags[0], linked == 0 ? 1 : 0);
    EXPECT_TRUE(powiazanie_otwarte());
    key(main, Qt::Key_Escape);
    EXPECT_FALSE(powiazanie_otwarte());
    EXPECT_EQ(kat.slots[set].pricing_flags[0], linked == 0 ? 1 : 0);

    // A price box open over a row takes Escape and Enter before the panel under it.
    powiazanie_buduj(set);
    int row = 0;
    while (row < row_table.page_rows[kZupy] && !wpisz_cene_wiersza(control_position(row_table.page_row_control[kZupy][row])))
        ++row;
    ASSERT_TRUE(wpis_ceny_otwarty());
    key(main, Qt::Key_Escape);
    EXPECT_FALSE(wpis_ceny_otwarty());
    EXPECT_TRUE(powiazanie_otwarte());
    key(main, Qt::Key_Escape);
    EXPECT_FALSE(powiazanie_otwarte());

    // The promotion editor saves each change as it is made: Escape closes it, Enter leaves
    // its activation alone.
    promocje_buduj();
    ASSERT_TRUE(promocje_otwarte());
    const int running = promed.running;
    key(main, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_TRUE(promocje_otwarte());
    EXPECT_EQ(promed.running, running);
    key(main, Qt::Key_Escape);
    EXPECT_FALSE(promocje_otwarte());

    // The status report closes with Escape as with its "X".
    for (int i = 0; i < 2; ++i) ui::show("estatus", i, true);
    key(main, Qt::Key_Escape);
    EXPECT_FALSE(ui::label("estatus", 0).visible);
    EXPECT_FALSE(ui::label("estatus", 1).visible);
}

TEST_F(WindowKeys, RegisterAddPanelTabsBetweenItsFieldsAndClosesWithEscape)
{
    okno_serwera_przelacz(0, "set");
    okno_serwera_przelacz(0, "red");
    wyczysc_okno_serwera();
    ASSERT_TRUE(okno_serwera_otwarte());
    ui::TextBox& firma = ui::text_box("eserwertekstB", 0);
    ui::TextBox& kasa = ui::text_box("eserwertekstB", 1);
    firma.setFocus();
    key(&firma, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), &kasa);
    // The hidden box that holds the focus during a check is no stop of Tab.
    key(&kasa, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), &firma);

    // Enter after both texts were checked takes "+ Dodaj": with no company it says so.
    shown_messages().clear();
    ui::TextBox& spare = ui::text_box("eserwertekstB", 9);
    spare.setFocus();
    key(&spare, Qt::Key_Return, Qt::NoModifier, "\r");
    EXPECT_EQ(texts(), std::vector<std::string>{"Podaj nazwę firmy"});
    EXPECT_TRUE(okno_serwera_otwarte());

    // Escape from a field closes the panel as "ANULUJ" does.
    firma.setFocus();
    key(&firma, Qt::Key_Escape);
    EXPECT_FALSE(okno_serwera_otwarte());
}
