/*
 * Changes many prices at once: the window's options fill okno_zmiany_cen, and each change of them
 * ends in zmiana_cen_przelicz, which makes the plan and its preview again. Applying hands that
 * same plan to bulk_apply, so what was previewed is what is written, then saves the files and
 * reads them back. The difference between the catalogue before and after is kept in
 * cofniecie_zmiany_cen, and zmiana_cen_cofnij can take it back while the same register is open.
 * zmiana_cen_otworz has to run first, since it collects the selected rows and builds the window.
 */
#include "changes/bulk_window.h"

#include <QWidget>
#include <algorithm>
#include <map>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "changes/modal.h"
#include "editing/undo.h"
#include "core/dates.h"
#include "core/price_text.h"
#include "core/text.h"
#include "editing/row_clicks.h"
#include "history/diff.h"
#include "base/debug_log.h"
#include "base/saving.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"

// Kind, direction, rounding, target and group stay from one opening to the next; the selection,
// the value and the plan start afresh.
BulkWindowState okno_zmiany_cen;
// Holds one change: the next one applied replaces it, and taking it back empties it.
BulkUndoState cofniecie_zmiany_cen;

namespace {

const char* const kOkno = "ezmiana";
constexpr int kSzerokosc = 760, kWysokosc = 640;
using namespace changes::palette;
constexpr ui::Rgb kOpcja = ui::rgb(215, 215, 215), kOpcjaWybrana = ui::rgb(255, 255, 255);
constexpr ui::Rgb kDuzaZmiana = ui::rgb(255, 180, 80);  // a change of more than half

// The order has to follow the values of BulkScope: a click casts the index to the enum, and
// show_options casts it back. kZaokraglenia is tied to BulkRounding in the same way.
const char* const kZakresy[] = {"Zaznaczone", "Cała kategoria", "Grupa", "Wszystkie produkty"};
const char* const kRodzaje[] = {"o procent", "o kwotę (zł)"};
const char* const kKierunki[] = {"w górę", "w dół"};
const char* const kZaokraglenia[] = {"do 0,01", "do 0,10", "do 0,50", "do 1,00", "końcówka ,90", "końcówka ,99"};

ui::Label& caption(ui::Surface* s, const std::string& name, int index, int x, int y, int w, const std::string& text)
{
    ui::Label& l = ui::create_label(s, name, index, x, y, w, 26, text);
    l.font = "arial";
    l.font_size = 10;
    l.bold = true;
    l.transparent = true;
    return l;
}

ui::Label& option(ui::Surface* s, const std::string& name, int index, int x, int y, int w, const std::string& text)
{
    ui::Label& l = ui::create_label(s, name, index, x, y, w, 26, text);
    l.font = "arial";
    l.font_size = 10;
    l.align = ui::Align::Center;
    l.back = kOpcja;
    l.border = 1;
    l.edge = 1;
    return l;
}

// Labels that do not exist are passed over, so this may run before the window is built.
void mark(const std::string& name, int count, int chosen)
{
    for (int k = 0; k < count; ++k)
        if (ui::Label* l = ui::find_label(name, k)) {
            l->back = k == chosen ? kOpcjaWybrana : kOpcja;
            l->bold = k == chosen;
            l->touch();
        }
}

std::string group_name(int g)
{
    // Groups count from 1, so 0 or a number past the register's groups gives the placeholder text
    // instead of reading outside the table.
    if (g < 1 || g > kat.group_count || g > kMaxGroup) return "(brak grup)";
    return kat.groups[size_t(g)].name;
}

// The items and sets the range names.
void scope(std::vector<int>& items, std::vector<int>& sets)
{
    const auto& st = okno_zmiany_cen;
    switch (st.zakres) {
    case BulkScope::Selected:
        // The selection as it was when the window opened, not the rows marked now.
        items = st.zaznaczone;
        sets = st.zaznaczone_zestawy;
        break;
    case BulkScope::Category: {
        // The page serves as an index into the row tables, so it is kept within 1 to kListPages.
        const int p = std::clamp(st.strona, 1, kListPages);
        for (int r = 0; r < row_table.page_rows[size_t(p)] && r < kPageRows; ++r) {
            int c = row_table.page_row_control[size_t(p)][size_t(r)];
            // A positive number is a product. A control without one counts as a set on page 1 and
            // is left out on other pages.
            int i = control_item(c);
            if (i > 0)
                items.push_back(i);
            else if (p == 1)
                sets.push_back(control_slot(c));
        }
        break;
    }
    case BulkScope::Group:
        // A group, like the whole register below, brings in products only; sets come from a
        // selection or from page 1.
        for (int i = 1; i <= kMaxItem; ++i)
            if (item_exists(i) && kat.items[size_t(i)].group == st.grupa) items.push_back(i);
        break;
    case BulkScope::All:
        for (int i = 1; i <= kMaxItem; ++i)
            if (item_exists(i)) items.push_back(i);
        break;
    }
}

// Name, current price, the pending one beside it, the price after the change, remarks.
std::vector<std::string> preview_row(int index)
{
    const BulkRow& r = okno_zmiany_cen.plan[size_t(index)];
    // A skipped row leaves the new price blank and shows its reason in the remarks.
    std::string nowa = r.skip.empty() ? cena_tekst(r.new_price) : std::string();
    std::string oczekujaca = r.pending > 0 ? cena_tekst(r.pending) : std::string();
    std::string uwagi = r.skip;
    // The test for an old price above zero also guards the division below.
    if (uwagi.empty() && bulk_large_change(r) && r.old_price > 0) {
        // Whole percent, rounded half away from zero.
        const long long d = 100LL * (r.new_price - r.old_price);
        // Half the old price is added in the direction of the change, because integer division
        // cuts toward zero. From 300 to 500: (20000 + 150) / 300 = 67, shown as "+67 %"; from 300
        // to 100 it gives -67.
        const long long pct = (d + (d > 0 ? r.old_price / 2 : -r.old_price / 2)) / r.old_price;
        uwagi = "zmiana o " + std::string(pct > 0 ? "+" : "") + std::to_string(pct) + " %";
    }
    return {r.name, cena_tekst(r.current), oczekujaca, nowa, uwagi};
}

// Rows outside the plan and ordinary changes get the table's own background.
ui::Rgb preview_colour(int index)
{
    const auto& plan = okno_zmiany_cen.plan;
    if (index >= 0 && index < int(plan.size()) && bulk_large_change(plan[size_t(index)])) return kDuzaZmiana;
    return okno_zmiany_cen.tabela.back;
}

// The groups of the plan whose members start from different prices and end at one.
std::string shared_price_note()
{
    // A set drops repeated prices: members at 500 and 700 leave two entries and the group is
    // named, two members at 500 leave one and it is not.
    std::map<int, std::set<int>> starts;
    for (const BulkRow& r : okno_zmiany_cen.plan)
        if (r.group > 0) starts[r.group].insert(r.old_price);
    std::string names;
    int count = 0;
    for (const auto& [g, prices] : starts) {
        if (prices.size() < 2) continue;
        names += std::string(count++ ? ", " : "") + "„" + group_name(g) + "”";
    }
    if (!count) return {};
    return (count == 1 ? "Produkty grupy " : "Produkty grup ") + names + " dostaną jedną wspólną cenę.";
}

// For each group row of the list, the item whose price it shows.
std::map<int, int> group_rows()
{
    std::map<int, int> out;
    for (int n = 1; n <= row_table.row_count && n <= kMaxRows; ++n) {
        const int c = row_control(n);
        if (c <= 0 || c > kMaxControl || !row_table.control_group[size_t(c)]) continue;
        const int i = control_item(c);
        // emplace keeps the first entry, so when a group has several such rows the topmost one
        // decides.
        if (item_exists(i) && kat.items[size_t(i)].group > 0) out.emplace(kat.items[size_t(i)].group, i);
    }
    return out;
}

void show_options()
{
    const auto& st = okno_zmiany_cen;
    mark("zzakres", 4, int(st.zakres));
    mark("zrodzaj", 2, st.zmiana.kind == BulkKind::Percent ? 0 : 1);
    mark("zkierunek", 2, st.zmiana.up ? 0 : 1);
    mark("zzaokr", 6, int(st.zmiana.rounding));
    mark("zcel", 2, st.zmiana.target == BulkTarget::Current ? 0 : 1);
    if (ui::Label* g = ui::find_label("zgrupa")) {
        g->caption = group_name(st.grupa);
        g->visible = st.zakres == BulkScope::Group;
        g->touch();
    }
}

// Every row a change touched: its items (mirrors and whole groups), its sets, and every set
// row, since sets priced as a sum follow their items.
std::vector<int> touched_rows(const BulkUndo& u)
{
    // Sets remove repeats, so a row reached through both its item and its group is drawn once.
    std::set<int> rows;
    std::set<int> groups;
    for (const auto& e : u.items) rows.insert(item_position(e.number));
    for (const auto& e : u.groups) groups.insert(e.number);
    for (int i = 1; i <= kMaxItem; ++i)
        if (item_exists(i) && groups.count(kat.items[size_t(i)].group)) rows.insert(item_position(i));
    for (int s = 0; s < kSlots; ++s) rows.insert(slot_position(s));
    // Position 0 means the item or set has no row in the list.
    rows.erase(0);
    return {rows.begin(), rows.end()};
}

// Saves and reads the files back, as a category switch does: mirrors and group members then
// hold what the read derives from the change, so their rows show it at once.
void save_and_read()
{
    // Read back only when powiedz_o_zapisie reports success. After a failed save, reading would
    // replace the change in memory with the old files.
    if (powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit))) wczytaj_katalog();
}

void redraw(const std::vector<int>& rows)
{
    // The two markers go through the same call as row numbers and have to stay paired around the
    // loop.
    pokaz_wiersz(kBulkRedrawStart);
    bool current = false;
    for (int n : rows) {
        if (n == lista.biezacy_wiersz)
            current = true;
        else
            pokaz_wiersz(n);
    }
    pokaz_wiersz(kBulkRedrawEnd);
    // The current row last, outside the bulk redraw: it fills the side panel, and its tag
    // shows the new price, as printing mode prints the tag composed last.
    if (current) {
        pokaz_wiersz(lista.biezacy_wiersz);
        odswiez_cenowke();
    }
}

// Runs at each opening, so the title names the current register and the target shows the current
// date of the new prices.
void build_window()
{
    ui::Surface* s = changes::window_over_main(kOkno, "Zmiana cen", kSzerokosc, kWysokosc, kBack);
    s->setWindowTitle(QString::fromUtf8("Zmiana cen - ") + QString::fromStdString(kat_ctx.firma + " " + kat_ctx.kasa));

    int y = 10;
    caption(s, "znapis", 0, 10, y, 120, "Zakres:");
    const int widths[] = {110, 130, 80, 160};
    // Each option starts 6 after the end of the one before: 130, 246, 382, 468.
    for (int k = 0, x = 130; k < 4; x += widths[k] + 6, ++k) option(s, "zzakres", k, x, y, widths[k], kZakresy[k]);
    ui::Label& g = option(s, "zgrupa", 0, 130, y + 32, 250, "");
    g.align = ui::Align::Left;
    g.back = ui::rgb(255, 255, 255);

    y = 80;
    caption(s, "znapis", 1, 10, y, 120, "Zmiana:");
    option(s, "zrodzaj", 0, 130, y, 110, kRodzaje[0]);
    option(s, "zrodzaj", 1, 246, y, 120, kRodzaje[1]);
    option(s, "zkierunek", 0, 384, y, 80, kKierunki[0]);
    option(s, "zkierunek", 1, 470, y, 80, kKierunki[1]);
    ui::TextBox* t = ui::create_text_box(s, "zwartosc", 0, 570, y, 90, 26);
    ui::set_widget_look(t, "arial", 11, true, ui::rgb(255, 255, 255), ui::rgb(0, 0, 0));

    y = 116;
    caption(s, "znapis", 2, 10, y, 120, "Zaokrąglenie:");
    for (int k = 0; k < 6; ++k) option(s, "zzaokr", k, 130 + k * 102, y, 96, kZaokraglenia[k]);

    y = 152;
    caption(s, "znapis", 3, 10, y, 120, "Cel:");
    option(s, "zcel", 0, 130, y, 130, "ceny bieżące");
    const std::string od = kat.new_prices_date ? " " + core::date_to_text(kat.new_prices_date) : std::string();
    option(s, "zcel", 1, 266, y, 200, "nowe ceny od" + od);

    okno_zmiany_cen.tabela.build(s, "zpodglad", 10, 192,
                                 {changes::Column{"Nazwa", 250}, changes::Column{"Cena", 90, ui::Align::Right},
                                  changes::Column{"Nowa cena", 90, ui::Align::Right},
                                  changes::Column{"Po zmianie", 90, ui::Align::Right}, changes::Column{"Uwagi", 204}},
                                 14);
    okno_zmiany_cen.tabela.row_back = preview_colour;
    ui::Label& note = ui::create_label(s, "zuwaga", 0, 10, 555, 740, 22);
    note.font = "arial";
    note.font_size = 10;
    note.bold = true;
    note.back = kDuzaZmiana;
    note.visible = false;
    ui::Label& sum = ui::create_label(s, "zpodsumowanie", 0, 10, 578, 480, 26);
    sum.font = "arial";
    sum.font_size = 10;
    sum.transparent = true;

    changes::key_look(option(s, "zzastosuj", 0, 510, 592, 120, "Zastosuj"), false, true);
    changes::key_look(option(s, "zanuluj", 0, 636, 592, 110, "Anuluj"), true, false);

    ui::on_click("zzakres", [](int k, int b) {
        if (b == 1) zmiana_cen_zakres(BulkScope(std::clamp(k, 0, 3)));
    });
    // A click on the group's name opens the choice again, even when the range is already a group.
    ui::on_click("zgrupa", [](int, int b) {
        if (b == 1) zmiana_cen_zakres(BulkScope::Group);
    });
    ui::on_click("zrodzaj", [](int k, int b) {
        if (b != 1) return;
        // The typed value stays as it is; the plan is made again with the new kind.
        okno_zmiany_cen.zmiana.kind = k == 0 ? BulkKind::Percent : BulkKind::Amount;
        zmiana_cen_przelicz();
    });
    ui::on_click("zkierunek", [](int k, int b) {
        if (b != 1) return;
        okno_zmiany_cen.zmiana.up = k == 0;
        zmiana_cen_przelicz();
    });
    ui::on_click("zzaokr", [](int k, int b) {
        if (b != 1) return;
        okno_zmiany_cen.zmiana.rounding = BulkRounding(std::clamp(k, 0, 5));
        zmiana_cen_przelicz();
    });
    ui::on_click("zcel", [](int k, int b) {
        if (b != 1) return;
        okno_zmiany_cen.zmiana.target = k == 0 ? BulkTarget::Current : BulkTarget::Pending;
        zmiana_cen_przelicz();
    });
    ui::on_change("zwartosc", [](int) { zmiana_cen_wartosc(ui::text_box("zwartosc").value()); });
    ui::on_click("zzastosuj", [](int, int b) {
        if (b == 1) zmiana_cen_zastosuj();
    });
    ui::on_click("zanuluj", [](int, int b) {
        if (b == 1) zmiana_cen_anuluj();
    });
    // Closing the window by its frame drops the plan just as "Anuluj" does.
    ui::on(kOkno, ui::Ev::Close, [](ui::Event&) { okno_zmiany_cen.plan.clear(); });
}

void close_window()
{
    if (ui::Surface* s = ui::try_surface(kOkno)) s->hide();
}

}  // namespace

int wartosc_zmiany(const std::string& text)
{
    const auto p = core::read_price_text(core::trim(text), 9999999);
    // -1 marks text that does not read as a price, which keeps it apart from a typed 0;
    // zmiana_cen_wartosc accepts neither.
    return p ? int(p->grosze) : -1;
}

std::string cena_tekst(int grosze) { return history::price_text(grosze); }

void zmiana_cen_otworz(int grupa)
{
    auto& st = okno_zmiany_cen;
    st.zaznaczone.clear();
    st.zaznaczone_zestawy.clear();
    st.strona = lista.tryb_listy;
    // Sorts one row into products or sets; a row without a control, or one that is neither, is
    // ignored.
    auto take = [&](int n) {
        int c = row_control(n);
        if (c <= 0) return;
        if (int i = control_item(c); i > 0)
            st.zaznaczone.push_back(i);
        else if (control_page(c) == kSetPage)
            st.zaznaczone_zestawy.push_back(control_slot(c));
    };
    for (int n = 1; n <= row_table.row_count && n <= kMaxRows; ++n)
        if (row_is_selected(n)) take(n);
    // With nothing marked, the current row stands in for the selection.
    if (st.zaznaczone.empty() && st.zaznaczone_zestawy.empty() && lista.biezacy_wiersz > 0) take(lista.biezacy_wiersz);

    // A valid group number opens the window on that group. Any other, such as 0, leaves the choice
    // to the selection, or to the category when that is empty.
    if (grupa >= 1 && grupa <= kat.group_count) {
        st.zakres = BulkScope::Group;
        st.grupa = grupa;
    } else {
        st.zakres = st.zaznaczone.empty() && st.zaznaczone_zestawy.empty() ? BulkScope::Category : BulkScope::Selected;
        // The remembered group may come from a register with more groups than this one.
        if (st.grupa < 1 || st.grupa > kat.group_count) st.grupa = 1;
    }
    build_window();
    ui::text_box("zwartosc").set_value("");
    st.wartosc_dobra = false;
    st.zmiana.value = 0;
    // Comes after build_window, as it fills the labels and the table made there. With no value
    // yet, the preview starts empty.
    zmiana_cen_przelicz();
    if (ui::Surface* s = ui::find_surface(kOkno)) {
        s->show();
        ui::bring_to_front(s);
        ui::text_box("zwartosc").setFocus();
    }
}

void zmiana_cen_zakres(BulkScope z)
{
    auto& st = okno_zmiany_cen;
    if (z == BulkScope::Group) {
        std::vector<std::string> names;
        for (int g = 1; g <= kat.group_count && g <= kMaxGroup; ++g) names.push_back(kat.groups[size_t(g)].name);
        if (names.empty()) return;
        int k = ui::popup(names);
        // A closed menu leaves the earlier range and plan untouched.
        if (k < 0 || k >= int(names.size())) return;
        // The names were added from group 1 without gaps, so menu entry 0 is group 1.
        st.grupa = k + 1;
    }
    st.zakres = z;
    zmiana_cen_przelicz();
}

void zmiana_cen_wartosc(const std::string& text)
{
    auto& st = okno_zmiany_cen;
    int v = wartosc_zmiany(text);
    // Text that cannot be read, or a zero, empties the plan, so no preview of an earlier value
    // stays behind.
    st.wartosc_dobra = v > 0;
    st.zmiana.value = std::max(v, 0);
    zmiana_cen_przelicz();
}

void zmiana_cen_przelicz()
{
    auto& st = okno_zmiany_cen;
    // Cleared first, so without a usable value the plan stays empty.
    st.plan.clear();
    if (st.wartosc_dobra) {
        std::vector<int> items, sets;
        scope(items, sets);
        st.plan = bulk_plan(kat, items, sets, st.zmiana, group_rows());
    }
    show_options();
    // Follows the new plan, because preview_row indexes straight into it.
    st.tabela.set_rows(int(st.plan.size()), preview_row);
    int changed = 0, skipped = 0;
    // Rows whose price comes out the same are in neither count: of 10 rows with 2 skipped and 3
    // unchanged, the summary says 5 and 2.
    for (const BulkRow& r : st.plan) {
        if (!r.skip.empty())
            ++skipped;
        else if (r.new_price != r.old_price)
            ++changed;
    }
    if (ui::Label* l = ui::find_label("zpodsumowanie")) {
        l->caption = !st.wartosc_dobra
                         ? "Wpisz wartość zmiany."
                         : "Zmienione ceny: " + std::to_string(changed) + ", pominięte: " + std::to_string(skipped);
        l->touch();
    }
    if (ui::Label* l = ui::find_label("zuwaga")) {
        l->caption = shared_price_note();
        l->visible = !l->caption.empty();
        l->touch();
    }
    if (ui::Label* b = ui::find_label("zzastosuj")) {
        // Depends on prices that would really differ; a plan of skipped or unchanged rows does not
        // count.
        changes::key_look(*b, changed > 0, true);
        b->touch();
    }
}

void zmiana_cen_zastosuj()
{
    auto& st = okno_zmiany_cen;
    close_window();
    // A full copy, because the read-back can change more than the plan names, such as mirrors and
    // group members.
    const Catalogue before = kat;
    undo::przed_zmiana_wszystkiego();
    const bool changed = !bulk_apply(kat, st.plan, st.zmiana.target).empty();
    st.plan.clear();
    if (!changed) {
        // Closes the bracket opened by przed_zmiana_wszystkiego on this path too.
        undo::po_zmianie();
        return;
    }
    save_and_read();
    undo::po_zmianie();
    // Taken after the read-back, so it includes what the read derived.
    BulkUndo u = bulk_difference(before, kat);
    redraw(touched_rows(u));
    zapisz_debug("Zmiana cen: " + std::to_string(u.items.size() + u.groups.size() + u.slots.size()) + " zmian");
    // Moved last, since the redraw and the log above still use it.
    cofniecie_zmiany_cen.zmiana = std::move(u);
    cofniecie_zmiany_cen.kasa = kat_ctx.biezaca_kasa;
}

// Drops only the plan; the chosen options stay for the next opening.
void zmiana_cen_anuluj()
{
    okno_zmiany_cen.plan.clear();
    close_window();
}

bool zmiana_cen_do_cofniecia()
{
    const auto& c = cofniecie_zmiany_cen;
    // The stored numbers belong to one register's catalogue, so another register, or none (0),
    // rules it out.
    return !c.zmiana.empty() && c.kasa != 0 && c.kasa == kat_ctx.biezaca_kasa;
}

void zmiana_cen_cofnij()
{
    if (!zmiana_cen_do_cofniecia()) return;
    BulkUndo u = std::move(cofniecie_zmiany_cen.zmiana);
    // Emptied before the work starts, so the same change cannot be taken back twice.
    cofniecie_zmiany_cen = BulkUndoState{};
    undo::przed_zmiana_wszystkiego();
    bulk_undo(kat, u);
    save_and_read();
    undo::po_zmianie();
    redraw(touched_rows(u));
    zapisz_debug("Cofnięto zmianę cen");
}

void zmiana_cen_po_otwarciu(int kasa)
{
    // Opening the same register again keeps the stored change.
    if (kasa != cofniecie_zmiany_cen.kasa) cofniecie_zmiany_cen = BulkUndoState{};
    // A window left open would show a plan made from the catalogue before the switch.
    close_window();
}
