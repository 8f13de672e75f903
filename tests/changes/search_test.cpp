// Finding any item by typing, and the list of every item, driven by keys and clicks on the
// demo register.
#include "support/workdir.h"
#include "support/pixels.h"

#include <QApplication>
#include <QKeyEvent>

#include "app/startup.h"
#include "base/history_service.h"
#include "base/shell_state.h"
#include "catalogue/writer.h"
#include "changes/all_items_window.h"
#include "changes/search_window.h"
#include "core/text.h"
#include "history/store.h"
#include "editing/typed_price.h"
#include "window/build.h"
#include "window/item_search.h"
#include "window/panel.h"
#include "window/rows.h"

namespace {

constexpr int kLemoniada = 30, kKotlet = 1;

void key(QWidget* w, int qt_key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, qt_key, mods, text);
    QApplication::sendEvent(w, &press);
}

// Types `text` into the widget one key each, as the operator does.
void type(QWidget* w, const std::string& text)
{
    for (QChar ch : QString::fromStdString(text)) key(w, ch.toUpper().unicode(), Qt::NoModifier, ch);
}

QWidget* search_box() { return ui::try_widget("eszukaj_tekst"); }
QWidget* price_box() { return ui::try_widget("ewpis"); }

std::vector<int> numbers(const std::vector<szukanie::Pozycja>& found)
{
    std::vector<int> out;
    for (const auto& p : found) out.push_back(p.zestaw ? 1000 + p.numer : p.numer);
    return out;
}

}  // namespace

class Search : public WorkDir {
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
        okno_glowne()->show();
        QApplication::setActiveWindow(okno_glowne());
    }
};

TEST(SearchMatching, PolishMarksNumbersAndWords)
{
    EXPECT_EQ(szukanie::bez_znakow("Żurek z JAJKIEM, gołąbki"), "zurek z jajkiem, golabki");
    reset_catalogue();
    kat.items[20].name = "Żurek z jajkiem";
    kat.items[30].name = "Lemoniada miętowa";
    kat.items[30].receipt_name = "LEMONIADA";
    kat.items[31].name = "Sok";
    kat.items[31].tag_name = "Sok jabłkowy 0,3 l";
    kat.slots[100].value = 1;
    kat.slots[100].name = "Lunch I";
    kat.slots[100].items[1] = 20;
    szukanie::Indeks ix;
    ix.buduj(kat);
    struct Case {
        const char* typed;
        std::vector<int> found;
    };
    for (const Case& c : {Case{"zurek", {20}}, Case{"ŻUREK", {20}}, Case{"żur jaj", {20}}, Case{"miet", {30}},
                          Case{"jablkowy", {31}}, Case{"30", {30}}, Case{"100", {1100}}, Case{"lunch", {1100}},
                          Case{"57", {}}, Case{"zurek sok", {}}, Case{"  ", {}}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(numbers(ix.znajdz(c.typed)), c.found);
    }
}

// Ctrl+F, "lemoniada" typed, Enter: its page, its row current and in view, the panel filled;
// its price then typed over the row's cell. "57" is said to be missing.
TEST_F(Search, LemoniadaFoundAndRepricedByTypingAndItem57Missing)
{
    key(okno_glowne(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(search_box());
    type(search_box(), "lemoniada");
    ASSERT_FALSE(szukaj_wyniki().empty());
    EXPECT_EQ(szukaj_wyniki()[0], (szukanie::Pozycja{false, kLemoniada}));
    EXPECT_EQ(core::trim(ui::label("eszukaj_lista", 1).caption), "Lemoniada miętowa");
    key(search_box(), Qt::Key_Return);
    EXPECT_FALSE(ui::find_surface("eszukaj")->isVisible());

    const int page = kat.items[kLemoniada].category + 2;
    EXPECT_EQ(lista.tryb_listy, page);
    int n = item_position(kLemoniada);
    if (n == 0) n = lista.biezacy_wiersz;  // its group's row
    ASSERT_GT(n, 0);
    EXPECT_EQ(lista.biezacy_wiersz, n);
    EXPECT_TRUE(row_is_selected(n));
    // The panel names the item where no promotion key covers it, and it shows there.
    const ui::Label& named = ui::label("eedit", panel::kLowerHeading);
    EXPECT_NE(named.caption.find("Lemoniada miętowa"), std::string::npos);
    for (const char* key : {"promc", "promd"})
        if (const ui::Label* k = ui::try_label(key); k && k->visible)
            EXPECT_FALSE(k->rect().intersects(named.rect())) << key;
    EXPECT_TRUE(pixels::shows(pixels::render(okno_glowne()), pixels::in_window(named), ui::rgb(255, 255, 255), 20));
    const ui::Label& cell = ui::label("enowacena", row_control(n));
    const int top = cell.y + lista.przesuniecie_listy;
    EXPECT_GE(top, 0);
    EXPECT_LE(top + cell.h, widok_listy()->height());

    ui::click("enowacena", row_control(n));
    ASSERT_TRUE(price_box() && price_box()->isVisible());
    type(price_box(), "8,50");
    key(price_box(), Qt::Key_Return);
    EXPECT_EQ(kat.items[kLemoniada].new_price, 850);

    ui::click(kPrzyciskSzukania, 0);
    type(search_box(), "57");
    EXPECT_TRUE(szukaj_wyniki().empty());
    EXPECT_EQ(ui::label("eszukaj_wynik").caption, "Nie ma pozycji nr 57. Nic nie pasuje do: 57");
    key(search_box(), Qt::Key_Escape);
    EXPECT_FALSE(ui::find_surface("eszukaj")->isVisible());

    // An item with no row opens, chosen, in the list of every item.
    ui::click(kPrzyciskSzukania, 0);
    type(search_box(), "kotlet schab");
    key(search_box(), Qt::Key_Return);
    ASSERT_TRUE(ui::try_surface("ewszystkie"));
    std::string chosen;
    for (int r = 0; r < 20; ++r)
        if (const ui::Label* l = ui::try_label("ewszystkie_lista", r * 16 + wszystkie_kolumna::kNazwa); l && l->bold)
            chosen = core::trim(l->caption);
    EXPECT_EQ(chosen, "Kotlet schabowy");
}

// "Wszystkie pozycje": every item and set, the ones with no row saying why; sorted by a
// header click; Kotlet schabowy's price typed into its "Nowa" cell and saved.
TEST_F(Search, EveryItemListedSortedAndKotletRepricedThere)
{
    ui::click(kPrzyciskSzukania, 1);
    int items = 0, sets = 0;
    for (int i = 1; i <= kMaxItem; ++i) items += item_exists(i);
    for (const auto& p : wszystkie_wiersze()) sets += p.zestaw;
    EXPECT_EQ(int(wszystkie_wiersze().size()) - sets, items);
    EXPECT_GT(sets, 0);

    // The four items the register sells that have no row.
    for (const char* name : {"Kotlet schabowy", "Gołąbki", "Woda mineralna", "Sok jabłkowy"}) {
        SCOPED_TRACE(name);
        bool found = false;
        for (int r = 0; r < int(wszystkie_wiersze().size()); ++r) {
            const auto t = wszystkie_teksty(r);
            if (t[wszystkie_kolumna::kNazwa].rfind(name, 0) != 0) continue;
            found = true;
            EXPECT_FALSE(t[wszystkie_kolumna::kUwagi].empty()) << t[0] << " " << t[1];
        }
        EXPECT_TRUE(found);
    }

    ui::click("ewszystkie_lista_n", wszystkie_kolumna::kNazwa);
    std::vector<std::string> names;
    for (int r = 0; r < int(wszystkie_wiersze().size()); ++r)
        names.push_back(szukanie::bez_znakow(wszystkie_teksty(r)[wszystkie_kolumna::kNazwa]));
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    ui::click("ewszystkie_lista_n", wszystkie_kolumna::kNazwa);  // again: the other way
    EXPECT_GT(szukanie::bez_znakow(wszystkie_teksty(0)[wszystkie_kolumna::kNazwa]), names.front());
    ui::click("ewszystkie_lista_n", wszystkie_kolumna::kNumer);
    ASSERT_EQ(wszystkie_wiersze()[0], (szukanie::Pozycja{false, kKotlet}));

    ui::find_surface("ewszystkie")->show();
    ui::click("ewszystkie_lista", wszystkie_kolumna::kNowa);  // row 0, "Nowa"
    ASSERT_TRUE(price_box() && price_box()->isVisible());
    type(price_box(), "31.90");
    key(price_box(), Qt::Key_Return);
    EXPECT_EQ(kat.items[kKotlet].new_price, 3190);
    EXPECT_EQ(core::trim(ui::label("ewszystkie_lista", wszystkie_kolumna::kNowa).caption), "31.90 zł");

    // A wrong text is refused and changes nothing.
    ui::click("ewszystkie_lista", wszystkie_kolumna::kNowa);
    type(price_box(), "abc");
    key(price_box(), Qt::Key_Return);
    EXPECT_EQ(kat.items[kKotlet].new_price, 3190);
    EXPECT_EQ(texts().back(), "Nieprawidłowa cena: abc");

    key(ui::find_surface("ewszystkie"), Qt::Key_Escape);
    EXPECT_FALSE(ui::find_surface("ewszystkie")->isVisible());
    ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
    EXPECT_NE(get(kDemoProdukty).find(core::to_cp1250("~001=Kotlet schabowy")), std::string::npos);
}

// "Porcja", "Alergeny" and "Skład" typed into Kotlet schabowy's cells: read as the side panel
// reads them, kept in the history, shown in the list; a text that is none is told with the
// panel's message and changes nothing; a set has no cells to type; the register's files stay.
TEST_F(Search, DescriptionsTypedInTheListOfEveryItem)
{
    ASSERT_TRUE(historia.baza.open(history::kPlikHistorii).ok);
    ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
    const std::string files = get(kDemoProdukty);
    ui::click(kPrzyciskSzukania, 1);
    ui::find_surface("ewszystkie")->show();
    ASSERT_EQ(wszystkie_wiersze()[0], (szukanie::Pozycja{false, kKotlet}));

    using namespace wszystkie_kolumna;
    const std::tuple<int, const char*, const char*> typed[] = {
        {kPorcja, "250g", "250 g"},
        {wszystkie_kolumna::kAlergeny, "mleko; 3", "3, 7"},
        {kSklad, " schab, jaja ", "schab, jaja"},
    };
    for (auto [c, text, shown] : typed) {
        ui::click("ewszystkie_lista", c);
        ASSERT_TRUE(price_box() && price_box()->isVisible()) << text;
        type(price_box(), text);
        key(price_box(), Qt::Key_Return);
        EXPECT_FALSE(price_box()->isVisible());
        EXPECT_EQ(core::trim(ui::label("ewszystkie_lista", c).caption), shown);
    }
    const OpisPozycji kept{"250 g", (1u << 2) | (1u << 6), "schab, jaja"};
    EXPECT_EQ(opis_pozycji(kKotlet), kept);

    const std::pair<int, const char*> refused[] = {
        {kPorcja, "Porcja to liczba i jednostka: g, kg, ml, l albo szt. (np. 300 ml)"},
        {wszystkie_kolumna::kAlergeny, "Alergeny to numery od 1 do 14 lub ich nazwy"},
    };
    for (auto [c, message] : refused) {
        ui::click("ewszystkie_lista", c);
        type(price_box(), "15 duża");
        key(price_box(), Qt::Key_Return);
        EXPECT_EQ(texts().back(), message);
    }
    // Escape leaves the value as it was.
    ui::click("ewszystkie_lista", kPorcja);
    type(price_box(), "1 l");
    key(price_box(), Qt::Key_Escape);
    EXPECT_FALSE(price_box()->isVisible());
    EXPECT_EQ(opis_pozycji(kKotlet), kept);
    EXPECT_EQ(core::trim(ui::label("ewszystkie_lista", kPorcja).caption), "250 g");

    // A set has no description of its own.
    const int last = int(wszystkie_wiersze().size()) - 1;
    ASSERT_TRUE(wszystkie_wiersze()[size_t(last)].zestaw);
    wszystkie_wpisz_opis(last, kPorcja);
    EXPECT_FALSE(price_box()->isVisible());
    EXPECT_EQ(wszystkie_teksty(last)[kPorcja], "");

    // Opened anew, the list reads them from the history.
    wszystkie_zamknij();
    wszystkie_pozycje();
    EXPECT_EQ(wszystkie_teksty(0)[wszystkie_kolumna::kAlergeny], "3, 7");
    ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
    EXPECT_EQ(get(kDemoProdukty), files);
}
