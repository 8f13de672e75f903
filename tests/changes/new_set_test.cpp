// "Nowy zestaw...": a set made from the set page's row menu, its components found with the
// search, its price typed, written where the first free set position of its menu is.
#include "support/workdir.h"
#include "support/pixels.h"

#include <QApplication>
#include <QKeyEvent>

#include "app/startup.h"
#include "base/shell_state.h"
#include "catalogue/set_pricing.h"
#include "catalogue/writer.h"
#include "changes/new_set_window.h"
#include "editing/context_menu.h"
#include "window/build.h"
#include "window/category.h"
#include "window/rows.h"

namespace {

void key(QWidget* w, int qt_key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, qt_key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

void type(const char* box, const std::string& text)
{
    for (QChar ch : QString::fromStdString(text)) key(ui::find_widget(box), ch.toUpper().unicode(), ch);
}

// "Dodaj składnik...", the name typed into the search, Enter.
void add_component(const std::string& typed)
{
    ui::click("enowyzestawkey", 2);
    type("eszukaj_tekst", typed);
    key(ui::find_widget("eszukaj_tekst"), Qt::Key_Return);
}

}  // namespace

class NewSet : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        copy_demo_catalogue();
        put("einit.inf", "~Smakosz=Kasa1#\r\n");
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = 1;
        punkt_restartu();
        ASSERT_EQ(kat_ctx.kasa, "Kasa1");
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        emeni_Click(1);
        ASSERT_GT(row_table.page_rows[1], 0);
    }
    // The row menu of the first set row, answered with "Nowy zestaw...".
    static void open_from_row_menu()
    {
        const int c = row_table.page_row_control[1][0];
        ui::script().popup_answers.push_back(-1);
        menu_wiersza(c);
        const auto& shown = ui::script().popups_shown.back();
        const auto at = std::find(shown.begin(), shown.end(), "Nowy zestaw...");
        ASSERT_NE(at, shown.end());
        ui::script().popup_answers.push_back(int(at - shown.begin()));
        menu_wiersza(c);
        ASSERT_TRUE(ui::try_surface("enowyzestaw"));
    }
};

TEST_F(NewSet, LunchZupaIDanieAt2990)
{
    constexpr int kZurek = 20, kPierogi = 6;
    const int code = wolne_miejsce_zestawu(0);
    ASSERT_EQ(code, 4);  // 000..003 hold sets in the demo
    open_from_row_menu();
    type("enz_nazwa", "Lunch zupa i danie");
    add_component("zurek z");
    add_component("pierogi ruskie");
    EXPECT_EQ(nowy_zestaw_sklad(), (std::vector<int>{kZurek, kPierogi}));
    EXPECT_EQ(nowy_zestaw_rodzaj(), kSetAdvertised);
    type("enz_cena", "29,90");
    EXPECT_EQ(ui::label("enz_suma").caption, "Suma składników: 32.00 zł, rabat: 2.10 zł");
    key(ui::find_widget("enz_cena"), Qt::Key_Return);

    const MenuSlot& s = kat.slots[size_t(code)];
    EXPECT_EQ(s.name, "Lunch zupa i danie");
    EXPECT_EQ(set_pricing(kat, code).price, 2990);
    EXPECT_EQ(s.items[0], kZurek);
    EXPECT_EQ(s.items[1], kPierogi);
    EXPECT_EQ(s.items[2], 0);
    EXPECT_EQ(lista.tryb_listy, 1);
    ASSERT_GT(slot_position(code), 0);  // a row of its own, chosen
    EXPECT_EQ(lista.biezacy_wiersz, slot_position(code));
    const ui::Label& row = ui::label("enazwa", row_control(slot_position(code)));
    EXPECT_EQ(row.caption, "Zestaw Lunch zupa i danie");
    okno_glowne()->show();
    pixels::flush();
    EXPECT_TRUE(pixels::drawn(row));  // the new row is on the page, not only in the table
    // Written as the composition editor writes an advertised set, in the menu's own line.
    EXPECT_NE(get(kDemoMenu).find("*004=1{Lunch zupa i danie{0{0{2990{2_0{0{{#20'#6'#'\r\n"), std::string::npos);
}

TEST_F(NewSet, RefusedWithAMessage)
{
    open_from_row_menu();
    struct Case {
        const char* name;
        std::vector<std::string> components;
        const char* price;
        std::string message;
    };
    for (const Case& c :
         {Case{"", {"zurek z"}, "10", "Wpisz nazwę zestawu"},
          Case{"Jeden", {"zurek z"}, "10", "Zestaw potrzebuje co najmniej dwóch składników"},
          Case{"Drogi", {"zurek z", "pierogi ruskie"}, "40", "Cena zestawu wyższa niż suma składników: 32.00 zł"},
          Case{"Zły", {"zurek z", "pierogi ruskie"}, "1,2,3", "Nieprawidłowa cena: 1,2,3"}}) {
        SCOPED_TRACE(c.name);
        nowy_zestaw(0);
        type("enz_nazwa", c.name);
        for (const auto& comp : c.components) add_component(comp);
        type("enz_cena", c.price);
        ui::click("enowyzestawkey", 0);
        EXPECT_EQ(texts().back(), c.message);
        EXPECT_EQ(kat.slots[4].name, "");
    }
    // Every set position of menu 0 taken.
    for (int r = 0; r <= kat.max_row; ++r)
        for (int col = 0; col <= kat.max_col; ++col) kat.slots[size_t(slot_code(0, r, col))].name = "x";
    nowy_zestaw(0);
    type("enz_nazwa", "Pełno");
    add_component("zurek z");
    add_component("pierogi ruskie");
    type("enz_cena", "20");
    ui::click("enowyzestawkey", 0);
    EXPECT_EQ(texts().back(), "Brak wolnego miejsca na zestaw w menu 0");
}
