#include "changes/bulk_window.h"

#include <QCoreApplication>
#include <QImage>
#include <algorithm>
#include <map>

#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "core/numbers.h"
#include "editing/context_menu.h"
#include "editing/row_clicks.h"
#include "base/history_service.h"
#include "support/full_catalogue.h"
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

// The preview's cell of data row `row` (shown from the top) and column `col`.
std::string cell(int row, int col) { return core::trim(ui::label("zpodglad", row * 16 + col).caption); }

int preview_row_of(int item)
{
    const auto& plan = okno_zmiany_cen.plan;
    for (size_t k = 0; k < plan.size(); ++k)
        if (plan[k].item == item) return int(k);
    return -1;
}

// The first line where two files differ, with its number; empty when they are the same.
std::string first_difference(const std::string& a, const std::string& b)
{
    size_t at = 0, line = 1;
    while (at < a.size() && at < b.size() && a[at] == b[at]) line += a[at++] == '\n';
    if (at == a.size() && at == b.size()) return {};
    auto text = [&](const std::string& s) {
        size_t from = s.rfind('\n', at ? at - 1 : 0), to = s.find('\r', at);
        from = from == std::string::npos || at == 0 ? 0 : from + 1;
        return core::cp1250_to_utf8(s.substr(from, to == std::string::npos ? std::string::npos : to - from));
    };
    return "line " + std::to_string(line) + ": \"" + text(a) + "\" against \"" + text(b) + "\"";
}

// A label's pixels as its surface draws them.
QImage drawn(const ui::Label& l)
{
    l.surface->ensurePolished();
    return l.surface->grab(QRect(l.x, l.y, l.w, l.h)).toImage().convertToFormat(QImage::Format_RGB32);
}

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
        ASSERT_GT(row_table.page_rows[kZupy], 2);
    }
    static int soup(int r) { return control_item(row_table.page_row_control[kZupy][r]); }
    static std::vector<int> soups()
    {
        std::vector<int> out;
        for (int r = 0; r < row_table.page_rows[kZupy]; ++r) out.push_back(soup(r));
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
    const std::string old_cell = ui::label("ecena", row_table.page_row_control[kZupy][0]).caption;

    ASSERT_TRUE(row_menu(item_position(items[0]), "Zmiana cen..."));
    ASSERT_TRUE(ui::find_surface("ezmiana")->isVisible());
    EXPECT_EQ(okno_zmiany_cen.zakres, BulkScope::Category);  // nothing selected
    EXPECT_TRUE(okno_zmiany_cen.plan.empty());               // no value typed yet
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
    EXPECT_EQ(core::trim(ui::label("zpodglad", 3).caption), cena_tekst(plan[0].new_price));

    choose("zzastosuj", 0);
    EXPECT_FALSE(ui::find_surface("ezmiana")->isVisible());
    for (const BulkRow& r : plan) {
        const int source = kat.items[r.item].promo_source;
        if (source > 1) {
            EXPECT_EQ(grosze(r.item), grosze(source)) << "a mirror follows its item";
        } else {
            EXPECT_EQ(grosze(r.item), r.skip.empty() ? r.new_price : r.old_price);
        }
    }
    for (auto [i, price] : old_prices)
        if (std::none_of(plan.begin(), plan.end(), [&](const BulkRow& r) { return r.item == i; })) {
            EXPECT_EQ(grosze(i), price) << "outside the range: " << i;
        }
    EXPECT_NE(get(kDemoProdukty), products);
    EXPECT_NE(ui::label("ecena", row_table.page_row_control[kZupy][0]).caption, old_cell);
    Catalogue keep = kat;
    wczytaj_katalog();
    EXPECT_EQ(grosze(plan[0].item), plan[0].new_price);
    kat = keep;

    ASSERT_TRUE(row_menu(item_position(items[1]), "Cofnij zmianę cen"));
    EXPECT_EQ(get(kDemoProdukty), products);
    EXPECT_EQ(get(kDemoMenu), menu);
    EXPECT_EQ(ui::label("ecena", row_table.page_row_control[kZupy][0]).caption, old_cell);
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

// The demo's "Napoje zimne": Woda mineralna 5.00 and Lemoniada miętowa 9.00, no pending price.
// A pending change of the group starts from the price its list row shows, lists each member
// with its own old price and the one new group price, marks the member that moves by more
// than half, and says that the members will share one price; the files get that price.
class BulkGroup : public BulkWindow {
protected:
    static constexpr int kWoda = 28, kLemoniada = 30;
    void SetUp() override
    {
        BulkWindow::SetUp();
        group = kat.items[kWoda].group;
        ASSERT_GT(group, 0);
        ASSERT_EQ(kat.items[kLemoniada].group, group);
        ASSERT_EQ(kat.groups[group].new_price, 0);
        page = kat.items[kWoda].category + 2;
        emeni_Click(page);
        for (int n = 1; n <= row_table.row_count; ++n)
            if (row_table.control_group[row_control(n)] && kat.items[control_item(row_control(n))].group == group) row = n;
        ASSERT_GT(row, 0);
    }
    // The preview of +10 %, "końcówka ,90", pending prices, from the group menu's range or
    // from the group row selected.
    void preview(BulkScope scope)
    {
        if (scope == BulkScope::Group) {
            ASSERT_TRUE(group_menu("Zmiana cen..."));
            ui::script().popup_answers.push_back(group - 1);
            choose("zzakres", 2);
        } else {
            enazwa_MouseDown(row_control(row), 1, 0, 100, 0);
            ASSERT_TRUE(row_menu(row, "Zmiana cen..."));
        }
        ASSERT_EQ(okno_zmiany_cen.zakres, scope);
        ui::text_box("zwartosc").setText("10");
        choose("zzaokr", 4);
        choose("zcel", 1);
    }
    int group = 0, page = 0, row = 0;
};

TEST_F(BulkGroup, StartsFromTheGroupsOwnPriceAndSaysTheMembersShareIt)
{
    const int shown = control_item(row_control(row));
    EXPECT_EQ(core::trim(ui::label("ecena", row_control(row)).caption), "9.00 zł.");
    ASSERT_EQ(shown, kLemoniada);
    for (BulkScope scope : {BulkScope::Group, BulkScope::Selected}) {
        SCOPED_TRACE(int(scope));
        preview(scope);
        const auto& plan = okno_zmiany_cen.plan;
        ASSERT_EQ(plan.size(), 2u);
        const int w = preview_row_of(kWoda), l = preview_row_of(kLemoniada);
        ASSERT_GE(w, 0);
        ASSERT_GE(l, 0);
        EXPECT_EQ(plan[w].old_price, 500);
        EXPECT_EQ(plan[l].old_price, 900);
        EXPECT_EQ(plan[w].new_price, 990);
        EXPECT_EQ(plan[l].new_price, 990);
        EXPECT_EQ(cell(w, 1), "5.00 zł");
        EXPECT_EQ(cell(l, 1), "9.00 zł");
        EXPECT_EQ(cell(w, 3), "9.90 zł");
        EXPECT_EQ(cell(l, 3), "9.90 zł");
        EXPECT_EQ(cell(w, 4), "zmiana o +98 %");

        // On screen: Woda's row orange, Lemoniada's (+10 %) not, the note shown.
        const QRgb orange = drawn(ui::label("zpodglad", w * 16)).pixel(2, 2) & 0xffffff;
        const QRgb plain = drawn(ui::label("zpodglad", l * 16)).pixel(2, 2) & 0xffffff;
        EXPECT_EQ(orange, 0xffb450u);
        EXPECT_EQ(plain, 0xffffffu);
        const ui::Label& note = ui::label("zuwaga");
        EXPECT_TRUE(note.visible);
        EXPECT_EQ(note.caption, "Produkty grupy „Napoje zimne” dostaną jedną wspólną cenę.");
        EXPECT_EQ(drawn(note).pixel(note.w - 3, 2) & 0xffffff, 0xffb450u);
        choose("zanuluj", 0);
    }

    preview(BulkScope::Group);
    choose("zzastosuj", 0);
    const std::string products = get(kDemoProdukty);
    EXPECT_NE(products.find("_Napoje zimne_990_"), std::string::npos);
    for (int i : {kWoda, kLemoniada}) EXPECT_EQ(kat.items[i].new_price, 990) << i;
    EXPECT_EQ(kat.items[kWoda].price, 5.0);

    // A group already in step: no note.
    preview(BulkScope::Group);
    EXPECT_FALSE(ui::label("zuwaga").visible);
    EXPECT_EQ(okno_zmiany_cen.plan[0].old_price, 990);
}

// "Cena" is the current price, with the pending one beside it (Żeberka w miodzie, pending
// 31.90); a change of the pending prices starts from the pending one.
TEST_F(BulkWindow, PreviewShowsTheCurrentPriceWithThePendingBesideIt)
{
    constexpr int kZeberka = 4;
    ASSERT_EQ(kat.items[kZeberka].new_price, 3190);
    ASSERT_NE(grosze(kZeberka), 3190);
    emeni_Click(kat.items[kZeberka].category + 2);
    ASSERT_TRUE(row_menu(item_position(kZeberka), "Zmiana cen..."));
    ASSERT_EQ(okno_zmiany_cen.zakres, BulkScope::Category);
    ui::text_box("zwartosc").setText("10");
    choose("zcel", 1);
    // The preview's rows on screen: each has its first cell.
    int shown = 0;
    while (ui::try_label("zpodglad", shown * 16)) ++shown;
    const int k = preview_row_of(kZeberka);
    ASSERT_GE(k, 0);
    ASSERT_LT(k, shown);
    EXPECT_EQ(core::trim(ui::label("zpodglad_n", 1).caption), "Cena");
    EXPECT_EQ(core::trim(ui::label("zpodglad_n", 3).caption), "Po zmianie");
    EXPECT_EQ(cell(k, 1), cena_tekst(grosze(kZeberka)));
    EXPECT_EQ(cell(k, 2), "31.90 zł");
    EXPECT_EQ(cell(k, 3), "35.09 zł");
    // A row with nothing pending leaves the cell beside its price empty.
    for (size_t r = 0; r < okno_zmiany_cen.plan.size() && int(r) < shown; ++r) {
        const BulkRow& p = okno_zmiany_cen.plan[r];
        if (p.item > 0 && kat.items[p.item].new_price == 0) {
            EXPECT_EQ(cell(int(r), 2), "") << p.name;
        }
    }
}

// After "Zastosuj" the mirror of a changed soup shows its source's new price at once, as a
// full redraw of the list would draw it.
TEST_F(BulkWindow, MirrorRowsAreRedrawnAtOnce)
{
    constexpr int kZurek = 20, kMirror = 40;
    ASSERT_EQ(kat.items[kMirror].promo_source, kZurek);
    for (BulkTarget target : {BulkTarget::Current, BulkTarget::Pending}) {
        SCOPED_TRACE(int(target));
        const int c = row_control(item_position(kMirror));
        ASSERT_GT(c, 0);
        const char* cell_name = target == BulkTarget::Current ? "ecena" : "enowacena";
        const QImage before = drawn(ui::label(cell_name, c));
        ASSERT_TRUE(row_menu(item_position(kZurek), "Zmiana cen..."));
        ui::text_box("zwartosc").setText("10");
        choose("zzaokr", 4);
        choose("zcel", target == BulkTarget::Current ? 0 : 1);
        choose("zzastosuj", 0);
        const int src = row_control(item_position(kZurek));
        EXPECT_EQ(ui::label(cell_name, c).caption, ui::label(cell_name, src).caption);
        EXPECT_EQ(ui::label(cell_name, c).caption, "15.90 zł.");
        const QImage after = drawn(ui::label(cell_name, c));
        EXPECT_NE(after, before);
        pokaz_wszystkie_wiersze();
        EXPECT_EQ(drawn(ui::label(cell_name, c)), after);
        ASSERT_TRUE(row_menu(item_position(kZurek), "Cofnij zmianę cen"));
        EXPECT_EQ(drawn(ui::label(cell_name, c)), before);
    }
}

// "Cofnij zmianę cen" after two category switches gives back both files byte for byte: the
// group members' pending option values the read derived, and the mirror of a changed soup.
TEST_F(BulkGroup, UndoAfterCategorySwitchesIsByteExact)
{
    struct Case {
        const char* what;
        bool soups;
        BulkTarget target;
    };
    const Case cases[] = {
        {"group, pending", false, BulkTarget::Pending},
        {"soups, pending", true, BulkTarget::Pending},
        {"soups, current", true, BulkTarget::Current},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.what);
        emeni_Click(t.soups ? kZupy : page);
        const std::string products = get(kDemoProdukty), menu = get(kDemoMenu);
        if (t.soups) {
            ASSERT_TRUE(row_menu(item_position(soup(0)), "Zmiana cen..."));
            ui::text_box("zwartosc").setText("10");
            choose("zzaokr", 4);
            choose("zcel", t.target == BulkTarget::Current ? 0 : 1);
        } else {
            preview(BulkScope::Group);
        }
        choose("zzastosuj", 0);
        ASSERT_NE(get(kDemoProdukty), products);
        const int here = lista.biezaca_kategoria, other = here == kZupy ? page : kZupy;
        emeni_Click(other);
        emeni_Click(here);
        ASSERT_TRUE(zmiana_cen_do_cofniecia());
        zmiana_cen_cofnij();
        EXPECT_EQ(first_difference(get(kDemoProdukty), products), "");
        EXPECT_EQ(first_difference(get(kDemoMenu), menu), "");
        emeni_Click(other);
        EXPECT_EQ(first_difference(get(kDemoProdukty), products), "");
    }
}

// Typed amounts: whole or with up to two decimals after "," or "."; anything else refused.
TEST(BulkWindowText, TypedAmounts)
{
    const std::pair<const char*, int> cases[] = {
        {"10", 1000},  {" 7,5 ", 750}, {"0.25", 25}, {"12,", 1200}, {",5", 50},    {"", -1},
        {"1,234", -1}, {"-5", -1},     {"1 0", -1},  {"abc", -1},   {"1,2,3", -1},
    };
    for (auto [text, want] : cases) EXPECT_EQ(wartosc_zmiany(text), want) << text;
    EXPECT_EQ(cena_tekst(1290), "12.90 zł");
    EXPECT_EQ(cena_tekst(5), "0.05 zł");
}

// On a catalogue filled to capacity, a change of every product, undone after two category
// switches, gives back both files byte for byte.
TEST_F(BulkWindow, UndoOnAFullCatalogueIsByteExact)
{
    ASSERT_TRUE(write_full_register("Smakosz", "Kasa1"));
    wczytaj_katalog();
    przebuduj_liste();
    for (BulkTarget target : {BulkTarget::Pending, BulkTarget::Current}) {
        SCOPED_TRACE(int(target));
        emeni_Click(3);
        const std::string products = get(kDemoProdukty), menu = get(kDemoMenu);
        ASSERT_TRUE(row_menu(1, "Zmiana cen..."));
        choose("zzakres", 3);
        ui::text_box("zwartosc").setText("10");
        choose("zzaokr", 4);
        choose("zcel", target == BulkTarget::Current ? 0 : 1);
        ASSERT_GT(okno_zmiany_cen.plan.size(), 900u);
        choose("zzastosuj", 0);
        ASSERT_NE(get(kDemoProdukty), products);
        emeni_Click(4);
        emeni_Click(3);
        zmiana_cen_cofnij();
        EXPECT_EQ(first_difference(get(kDemoProdukty), products), "");
        EXPECT_EQ(first_difference(get(kDemoMenu), menu), "");
    }
}
