#include "changes/bulk_window.h"

#include <QCoreApplication>
#include <algorithm>
#include <map>

#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "core/numbers.h"
#include "editing/context_menu.h"
#include "editing/row_clicks.h"
#include "base/history_service.h"
#include "support/workdir.h"
#include "tags/composition.h"
#include "tags/documents.h"
#include "window/category.h"
#include "window/filters.h"

namespace {

using Strings = std::vector<std::string>;

constexpr int kZupy = 6;  // list page of the soups

int index_of(const Strings& entries, const std::string& text)
{
    auto it = std::find(entries.begin(), entries.end(), text);
    return it == entries.end() ? -1 : int(it - entries.begin());
}

// Chooses `entry` from the row menu of list position n; false when the menu lacks it.
bool row_menu(int n, const std::string& entry)
{
    ui::script().popup_answers.push_back(-1);
    menu_wiersza(row_control(n));
    int k = index_of(ui::script().popups_shown.back(), entry);
    if (k < 0) return false;
    ui::script().popup_answers.push_back(k);
    menu_wiersza(row_control(n));
    return true;
}

// The same from the "Grupa" button's menu.
bool group_menu(const std::string& entry)
{
    ui::script().popup_answers.push_back(-1);
    filtr2_MouseDown(2, 0, 0, 0);
    int k = index_of(ui::script().popups_shown.back(), entry);
    if (k < 0) return false;
    ui::script().popup_answers.push_back(k);
    filtr2_MouseDown(2, 0, 0, 0);
    return true;
}

int grosze(int i) { return core::to_grosze(kat.items[i].price); }

}  // namespace

class BulkWindow : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        copy_demo_catalogue();
        put("einit.inf", "~Smakosz=Kasa1#\r\n~Smakosz=Kasa2#\r\n");
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = 1;
        punkt_restartu();
        ASSERT_EQ(kat_ctx.kasa, "Kasa1");
        // The files as the editor writes them, so that a byte comparison means something.
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
        emeni_Click(kZupy);
        ASSERT_GT(lista.page_rows[kZupy], 2);
    }
    static int soup(int r) { return control_item(lista.page_row_control[kZupy][r]); }
    static std::vector<int> soups()
    {
        std::vector<int> out;
        for (int r = 0; r < lista.page_rows[kZupy]; ++r) out.push_back(soup(r));
        return out;
    }
    static void choose(const std::string& name, int index) { ui::click(name, index); }
};

// A 10 % rise with "końcówka ,90" over the soups page: the preview lists every soup with its
// new price, "Zastosuj" changes the catalogue, the files and the rows, and "Cofnij zmianę cen"
// brings both files back to the byte.
TEST_F(BulkWindow, RiseOverAPageAppliesAndUndoesToTheByte)
{
    const std::string products = get(kDemoProdukty), menu = get(kDemoMenu);
    const std::vector<int> items = soups();
    std::map<int, int> old_prices;
    for (int i = 1; i <= kMaxItem; ++i)
        if (item_exists(i)) old_prices[i] = grosze(i);
    const std::string old_cell = ui::label("ecena", lista.page_row_control[kZupy][0]).caption;

    ASSERT_TRUE(row_menu(item_position(items[0]), "Zmiana cen..."));
    ASSERT_TRUE(ui::find_surface("ezmiana")->isVisible());
    EXPECT_EQ(okno_zmiany_cen.zakres, BulkScope::Category);  // nothing selected
    EXPECT_TRUE(okno_zmiany_cen.plan.empty());                // no value typed yet
    ui::text_box("zwartosc").setText("10");
    choose("zzaokr", 4);

    // Every soup, and in group mode every member of a soup's group.
    const std::vector<BulkRow> plan = okno_zmiany_cen.plan;
    ASSERT_GE(plan.size(), items.size());
    for (int i : items)
        EXPECT_TRUE(std::any_of(plan.begin(), plan.end(), [&](const BulkRow& r) { return r.item == i; })) << i;
    for (const BulkRow& r : plan) {
        EXPECT_EQ(r.old_price, old_prices[r.item]);
        if (!r.skip.empty()) continue;
        EXPECT_EQ(r.new_price % 100, 90) << r.name;
        EXPECT_GE(r.new_price * 10, r.old_price * 11) << r.name;
        EXPECT_LT(r.new_price * 10, r.old_price * 11 + 1000) << r.name;
    }
    EXPECT_EQ(core::trim(ui::label("zpodglad", 0).caption), plan[0].name);
    EXPECT_EQ(core::trim(ui::label("zpodglad", 2).caption), cena_tekst(plan[0].new_price));

    choose("zzastosuj", 0);
    EXPECT_FALSE(ui::find_surface("ezmiana")->isVisible());
    for (const BulkRow& r : plan) EXPECT_EQ(grosze(r.item), r.skip.empty() ? r.new_price : r.old_price);
    for (auto [i, price] : old_prices)
        if (std::none_of(plan.begin(), plan.end(), [&](const BulkRow& r) { return r.item == i; })) {
            EXPECT_EQ(grosze(i), price) << "outside the range: " << i;
        }
    EXPECT_NE(get(kDemoProdukty), products);
    EXPECT_NE(ui::label("ecena", lista.page_row_control[kZupy][0]).caption, old_cell);
    Catalogue keep = kat;
    wczytaj_katalog();
    EXPECT_EQ(grosze(plan[0].item), plan[0].new_price);
    kat = keep;

    ASSERT_TRUE(row_menu(item_position(items[1]), "Cofnij zmianę cen"));
    EXPECT_EQ(get(kDemoProdukty), products);
    EXPECT_EQ(get(kDemoMenu), menu);
    EXPECT_EQ(ui::label("ecena", lista.page_row_control[kZupy][0]).caption, old_cell);
    // Once undone, there is nothing left to undo.
    EXPECT_FALSE(row_menu(item_position(items[1]), "Cofnij zmianę cen"));
}

// A row edited after the change keeps its later value when the change is taken back; the
// others return.
TEST_F(BulkWindow, UndoKeepsALaterEdit)
{
    const std::vector<int> items = soups();
    const int first_old = grosze(items[0]), second_old = grosze(items[1]);
    ASSERT_TRUE(row_menu(item_position(items[0]), "Zmiana cen..."));
    choose("zrodzaj", 1);
    choose("zzaokr", 0);
    ui::text_box("zwartosc").setText("1,00");
    choose("zzastosuj", 0);
    ASSERT_EQ(grosze(items[0]), first_old + 100);
    kat.items[items[0]].price = 77.7;
    kat.items[items[0]].price_text = core::money_text(77.7);
    ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));

    ASSERT_TRUE(row_menu(item_position(items[1]), "Cofnij zmianę cen"));
    EXPECT_EQ(grosze(items[0]), 7770);
    EXPECT_EQ(grosze(items[1]), second_old);
}

// The selected row's tag follows the change and its undo: printing mode prints the tag
// composed last, so a stale one would print the old price.
TEST_F(BulkWindow, TheSelectedRowsTagShowsTheNewPrice)
{
    const int i = soup(0), n = item_position(i);
    enazwa_MouseDown(row_control(n), 1, 0, 100, 0);
    const tags::Pieces before = tags::state().print->pieces();
    ASSERT_FALSE(before.empty());

    ASSERT_TRUE(row_menu(n, "Zmiana cen..."));
    choose("zrodzaj", 1);
    choose("zzaokr", 0);
    ui::text_box("zwartosc").setText("1,00");
    choose("zzastosuj", 0);
    const tags::Pieces after = tags::state().print->pieces();
    EXPECT_NE(after, before);
    tags::compose_item_tag(kat, i);
    EXPECT_EQ(after, tags::state().print->pieces());

    ASSERT_TRUE(row_menu(n, "Cofnij zmianę cen"));
    EXPECT_EQ(tags::state().print->pieces(), before);
}

// The pending prices from the group menu: the range is the group, every member takes the
// group's one new price, and the current prices stay.
TEST_F(BulkWindow, GroupMenuChangesAGroupsPendingPriceInStep)
{
    int g = 0;
    for (int i = 1; i <= kMaxItem && !g; ++i)
        if (item_exists(i) && kat.items[i].group > 0) g = kat.items[i].group;
    if (!g) GTEST_SKIP() << "the demo has no group";
    std::vector<int> members;
    std::vector<double> current;
    for (int i = 1; i <= kMaxItem; ++i)
        if (item_exists(i) && kat.items[i].group == g) {
            members.push_back(i);
            current.push_back(kat.items[i].price);
        }

    ASSERT_TRUE(group_menu("Zmiana cen..."));
    ASSERT_TRUE(ui::find_surface("ezmiana")->isVisible());
    ui::script().popup_answers.push_back(g - 1);
    choose("zzakres", 2);
    EXPECT_EQ(okno_zmiany_cen.zakres, BulkScope::Group);
    ui::text_box("zwartosc").setText("5");
    choose("zcel", 1);
    choose("zzaokr", 1);
    ASSERT_EQ(okno_zmiany_cen.plan.size(), members.size());
    const int price = okno_zmiany_cen.plan[0].new_price;
    choose("zzastosuj", 0);
    for (size_t k = 0; k < members.size(); ++k) {
        EXPECT_EQ(kat.items[members[k]].new_price, price);
        EXPECT_EQ(kat.items[members[k]].price, current[k]);
    }
    EXPECT_EQ(kat.groups[g].new_price, price);
    EXPECT_TRUE(group_menu("Cofnij zmianę cen"));
}

// The menus offer the change in editing mode only, and the undo only on the register it was
// made on: switching registers forgets it; "Anuluj" changes nothing.
TEST_F(BulkWindow, OfferedInEditingModeAndForgottenOnASwitch)
{
    const std::string products = get(kDemoProdukty);
    const int n = item_position(soup(0));
    ASSERT_TRUE(row_menu(n, "Zmiana cen..."));
    ui::text_box("zwartosc").setText("10");
    choose("zanuluj", 0);
    EXPECT_EQ(get(kDemoProdukty), products);
    EXPECT_FALSE(row_menu(n, "Cofnij zmianę cen"));

    ASSERT_TRUE(row_menu(n, "Zmiana cen..."));
    ui::text_box("zwartosc").setText("10");
    choose("zzastosuj", 0);
    EXPECT_NE(get(kDemoProdukty), products);
    kat_ctx.tryb_widoku = ViewMode::Printing;
    EXPECT_FALSE(row_menu(n, "Zmiana cen..."));
    EXPECT_FALSE(group_menu("Zmiana cen..."));
    kat_ctx.tryb_widoku = ViewMode::Editing;
    ASSERT_TRUE(row_menu(n, "Cofnij zmianę cen"));
    EXPECT_EQ(get(kDemoProdukty), products);

    ASSERT_TRUE(row_menu(n, "Zmiana cen..."));
    ui::text_box("zwartosc").setText("10");
    choose("zzastosuj", 0);
    EXPECT_TRUE(zmiana_cen_do_cofniecia());
    shell.kasa_do_otwarcia = 2;
    punkt_restartu();
    shell.kasa_do_otwarcia = 1;
    punkt_restartu();
    EXPECT_FALSE(zmiana_cen_do_cofniecia());
}

// Typed amounts: whole or with up to two decimals after "," or "."; anything else refused.
TEST(BulkWindowText, TypedAmounts)
{
    const std::pair<const char*, int> cases[] = {
        {"10", 1000}, {" 7,5 ", 750}, {"0.25", 25}, {"12,", 1200}, {",5", 50},
        {"", -1},     {"1,234", -1}, {"-5", -1},   {"1 0", -1},  {"abc", -1}, {"1,2,3", -1},
    };
    for (auto [text, want] : cases) EXPECT_EQ(wartosc_zmiany(text), want) << text;
    EXPECT_EQ(cena_tekst(1290), "12.90 zł");
    EXPECT_EQ(cena_tekst(5), "0.05 zł");
}
