/*
 * Shows the products and sets of the loaded catalogue in one sortable table, where pending prices
 * and product descriptions can be typed. The state is one static AllItems: opening reads the index
 * and the descriptions, sort_rows puts the rows in order, and the table asks wszystkie_teksty for
 * the texts of a row. Table rows and `wiersze` share their numbering, so a new order has to be
 * followed by redraw_keeping. wszystkie_pozycje comes first, as it creates the window and fills
 * the index. Typed values go to the editing calls and come back with a redraw, without a new sort.
 */
#include "changes/all_items_window.h"

#include <algorithm>

#include "base/history_service.h"
#include "base/messages.h"
#include "catalogue/catalogue.h"
#include "catalogue/descriptions.h"
#include "changes/modal.h"
#include "changes/search_window.h"
#include "changes/table.h"
#include "editing/find.h"
#include "editing/typed_price.h"
#include "ui/ui.h"
#include "window/rows.h"

namespace {

const char* const kWindow = "ewszystkie";
const char* const kList = "ewszystkie_lista";
const char* const kNote = "ewszystkie_opis";
const char* const kKey = "ewszystkiekey";
constexpr int kWidth = 1110, kHeight = 640, kGap = 10, kRows = 20, kRowH = 24, kKeyH = 40, kTop = 40;
// The stride is wider than the 12 columns in use, so column numbers 12 to 15 stay empty. Cell 39
// is shown row 2, column 7 (kNowa): 2 * 16 + 7.
constexpr int kCols = 16;  // cell index of the table: row * kCols + column
using namespace changes::palette;

struct AllItems {
    szukanie::Indeks indeks;
    OpisyPozycji opisy;  // the products' descriptions, read when the list opens
    std::vector<szukanie::Pozycja> wiersze;
    int kolumna = wszystkie_kolumna::kNumer;
    bool malejaco = false;
    changes::Table tabela;
};

// Built on first use; a reset assigns into the same object, so references taken from here stay
// valid.
AllItems& g()
{
    static AllItems a;
    return a;
}

// An empty result means the item has a row on the pages. The note's count and the "Przejdź" key
// both rely on that.
std::string why(szukanie::Pozycja p)
{
    if (p.zestaw) return slot_position(p.numer) > 0 ? "" : "ukryty przez filtr menu";
    return szukanie::bez_wiersza(p.numer);
}

std::string group_text(szukanie::Pozycja p)
{
    if (p.zestaw) return "";
    const int grp = kat.items[size_t(p.numer)].group;
    return grp > 0 ? std::to_string(grp) : "";
}

// Rewrites the whole caption, which also clears a reason that "Przejdź" left in the same label.
void refresh_note()
{
    int without = 0;
    for (const szukanie::Pozycja& p : g().wiersze)
        if (!why(p).empty()) ++without;
    ui::Label& l = ui::label(kNote);
    l.caption = "Pozycje: " + std::to_string(g().wiersze.size()) +
                ", bez wiersza na stronach: " + std::to_string(without) +
                ". Kliknij nagłówek, aby sortować; kliknij cenę w kolumnie Nowa, porcję, alergeny lub skład, "
                "aby je wpisać.";
    l.touch();
}

// A product's portion, allergens or composition; a set has none of its own.
std::string description(szukanie::Pozycja p, PoleOpisu f)
{
    if (p.zestaw) return "";
    // Looks in the copy held by the window, so a saved edit shows only after `opisy` is read
    // again.
    auto o = g().opisy.find(p.numer);
    return o == g().opisy.end() ? "" : pole_opisu(o->second, f);
}

std::optional<PoleOpisu> description_field(int c)
{
    using namespace wszystkie_kolumna;
    switch (c) {
    case kPorcja: return PoleOpisu::Porcja;
    case wszystkie_kolumna::kAlergeny: return PoleOpisu::Alergeny;
    case kSklad: return PoleOpisu::Sklad;
    default: return std::nullopt;
    }
}

std::string text_of(szukanie::Pozycja p, int c)
{
    using namespace wszystkie_kolumna;
    switch (c) {
    case kNumer: return std::to_string(p.numer);
    case kNazwa: return szukanie::nazwa(kat, p);
    case kKategoria: return szukanie::kategoria(kat, p);
    case kKlawisz: return szukanie::klawisz(kat, p);
    case kGrupa: return group_text(p);
    case kVat: return p.zestaw ? "" : kat.items[size_t(p.numer)].vat;
    case kCena: return szukanie::cena(kat, p);
    case kNowa: return szukanie::nowa_cena(kat, p);
    case kUwagi: return why(p);
    case kPorcja: return description(p, PoleOpisu::Porcja);
    case wszystkie_kolumna::kAlergeny: return description(p, PoleOpisu::Alergeny);
    case kSklad: return description(p, PoleOpisu::Sklad);
    default: return "";
    }
}

// What a column sorts by: a number, then folded text; ties keep the list's order.
std::pair<long long, std::string> sort_key(szukanie::Pozycja p, int c)
{
    using namespace wszystkie_kolumna;
    switch (c) {
    // Adding 1000 lets set 3 sort as 1003, after the products numbered below 1000, though both
    // show their plain number.
    case kNumer: return {(p.zestaw ? 1000 : 0) + p.numer, ""};
    case kGrupa: return {p.zestaw ? -1 : kat.items[size_t(p.numer)].group, ""};
    // Compared in grosze, not as text: 950 comes before 1000, while "10,00" would come before
    // "9,50".
    case kCena: return {szukanie::cena_grosze(kat, p), ""};
    case kNowa: return {szukanie::nowa_grosze(kat, p), ""};
    // The number is 0 for all rows here, so the text decides. Portions therefore sort as text too:
    // "100 g" before "50 g".
    default: return {0, szukanie::bez_znakow(text_of(p, c))};
    }
}

void sort_rows()
{
    AllItems& a = g();
    // Starts again from the index order, so ties do not depend on the column sorted before.
    a.wiersze = a.indeks.wszystkie();
    std::vector<std::pair<std::pair<long long, std::string>, szukanie::Pozycja>> keyed;
    keyed.reserve(a.wiersze.size());
    // Keys are made once per row; building them in the comparison would repeat the text work many
    // times.
    for (const szukanie::Pozycja& p : a.wiersze) keyed.emplace_back(sort_key(p, a.kolumna), p);
    // Descending swaps the operands instead of negating the result: equal rows still compare as
    // equal and keep the index order both ways.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&](const auto& x, const auto& y) { return a.malejaco ? y.first < x.first : x.first < y.first; });
    for (size_t i = 0; i < keyed.size(); ++i) a.wiersze[i] = keyed[i].second;
    for (int c = 0; c < wszystkie_kolumna::kIle; ++c)
        if (ui::Label* h = ui::try_label(std::string(kList) + "_n", c)) {
            h->back = c == a.kolumna ? ui::rgb(255, 230, 150) : a.tabela.header_back;
            h->touch();
        }
}

// Finds the row by item, as its number changes with the sort. An item that is not in the list
// chooses nothing.
void choose(szukanie::Pozycja p)
{
    AllItems& a = g();
    for (size_t i = 0; i < a.wiersze.size(); ++i)
        if (a.wiersze[i] == p) {
            a.tabela.choose(int(i), false);
            return;
        }
}

// `chosen` is a row number, so it fits only while the order is unchanged. After a sort the callers
// pass -1 and choose by item instead.
void redraw_keeping(int first, int chosen)
{
    AllItems& a = g();
    a.tabela.set_rows(int(a.wiersze.size()), wszystkie_teksty);
    a.tabela.scroll_to(first);
    if (chosen >= 0) a.tabela.choose(chosen, false);
    refresh_note();
}

ui::Surface* window()
{
    // A window built earlier is reused, so the handlers below are connected once.
    if (ui::Surface* s = ui::try_surface(kWindow)) return s;
    ui::Surface* s = changes::window_over_main(kWindow, "Wszystkie pozycje", kWidth, kHeight, kBack);
    ui::Label& n = ui::create_label(s, kNote, 0, kGap, kGap, kWidth - 2 * kGap, 22);
    n.back = kBack;
    n.font = "arial";
    n.font_size = 10;
    g().tabela.build(s, kList, kGap, kTop,
                     {{"Nr", 45, ui::Align::Right},
                      {"Nazwa", 175},
                      {"Kategoria", 80},
                      {"Klawisz", 55, ui::Align::Center},
                      {"Grupa", 45, ui::Align::Center},
                      {"VAT", 40, ui::Align::Center},
                      {"Cena", 75, ui::Align::Right},
                      {"Nowa", 75, ui::Align::Right},
                      {"Bez wiersza", 150},
                      {"Porcja", 65},
                      {"Alergeny", 80},
                      {"Skład", 160}},
                     kRows, kRowH);
    changes::key_row(s, kKey, kGap, kHeight - kGap - kKeyH, kKeyH, kGap, {"Przejdź", "Szukaj...", "Zamknij"},
                     {150, 150, 120});
    ui::on_click(kKey, [](int index, int button) {
        if (button == 1) ewszystkiekey_Click(index);
    });
    ui::on_click(std::string(kList) + "_n", [](int c, int button) {
        if (button == 1) wszystkie_sortuj(c);
    });
    // A click on a "Nowa" cell types its price; elsewhere it chooses the row.
    ui::on_mouse_down(kList, [](int index, int button, int, int, int) {
        // `index` counts cells on the screen, `value` holds the row of the list. Scrolled to row
        // 40, cell 39 has value 42. A negative value marks a cell without a row.
        const ui::Label* l = ui::try_label(kList, index);
        if (button != 1 || !l || l->value < 0) return;
        if (index % kCols == wszystkie_kolumna::kNowa) wszystkie_wpisz(l->value);
        if (description_field(index % kCols)) wszystkie_wpisz_opis(l->value, index % kCols);
    });
    ui::on_tooltip(kList, [](int index) -> std::string {
        switch (index % kCols) {
        case wszystkie_kolumna::kNowa: return "Kliknij, aby wpisać nową cenę.";
        case wszystkie_kolumna::kPorcja: return "Kliknij, aby wpisać porcję: liczba i jednostka g, kg, ml, l albo szt.";
        case wszystkie_kolumna::kAlergeny: return "Kliknij, aby wpisać alergeny: numery od 1 do 14 lub ich nazwy.";
        case wszystkie_kolumna::kSklad: return "Kliknij, aby wpisać skład (jeden wiersz).";
        default: return "";
        }
    });
    ui::on_dbl_click(kList, [](int index) {
        const ui::Label* l = ui::try_label(kList, index);
        if (!l || l->value < 0) return;
        // "Przejdź" works on the chosen row, so the row is chosen before the key's handler runs.
        g().tabela.choose(l->value, false);
        ewszystkiekey_Click(0);
    });
    ui::on_key_down(kWindow, [](int, int key, int) {
        changes::Table& t = g().tabela;
        switch (key) {
        case 13:
            // While an entry is open, Enter and Escape are left to it; otherwise Escape would
            // close the whole list under it.
            if (!wpis_ceny_otwarty()) wszystkie_wpisz(t.chosen());
            break;
        case 27:
            if (!wpis_ceny_otwarty()) wszystkie_zamknij();
            break;
        default: t.move_by_key(key, kRows - 1); break;
        }
    });
    s->setFocusPolicy(Qt::StrongFocus);
    return s;
}

}  // namespace

void reset_all_items_window() { g() = AllItems{}; }

void wszystkie_pozycje(szukanie::Pozycja p)
{
    ui::Surface* s = window();
    AllItems& a = g();
    // Read anew at each opening, so changes made elsewhere appear. The sort column and direction
    // stay from the last time.
    a.indeks.buduj(kat);
    a.opisy = opisy_kasy();
    sort_rows();
    redraw_keeping(0, -1);
    choose(p);
    if (!ui::scripted()) {
        changes::centre_on_main(s);
        s->show();
        ui::bring_to_front(s);
        s->setFocus(Qt::OtherFocusReason);
    }
}

void wszystkie_sortuj(int c)
{
    if (c < 0 || c >= wszystkie_kolumna::kIle || !ui::try_surface(kWindow)) return;
    AllItems& a = g();
    a.malejaco = c == a.kolumna ? !a.malejaco : false;
    a.kolumna = c;
    const int r = a.tabela.chosen();
    // Remembers the item, not its row, to find it again in the new order. Number -1 stands for
    // nothing chosen.
    const szukanie::Pozycja was =
        r >= 0 && r < int(a.wiersze.size()) ? a.wiersze[size_t(r)] : szukanie::Pozycja{false, -1};
    sort_rows();
    redraw_keeping(0, -1);
    choose(was);
}

void wszystkie_wpisz(int r)
{
    AllItems& a = g();
    if (r < 0 || r >= int(a.wiersze.size()) || kat_ctx.tryb_widoku == ViewMode::Printing) return;
    const szukanie::Pozycja p = a.wiersze[size_t(r)];
    a.tabela.choose(r, false);
    // Computed after choose, which may scroll the table. Row 42 with first row 40 gives shown row
    // 2.
    const int shown = r - a.tabela.first();
    ui::Label* cell = ui::try_label(kList, shown * kCols + wszystkie_kolumna::kNowa);
    ui::Surface* s = ui::try_surface(kWindow);
    if (!cell || !s) return;
    const int grosze = szukanie::nowa_grosze(kat, p);
    // The callback holds the item, not the row, so a sort made meanwhile cannot send the price to
    // another item.
    wpis_ceny(s, cell->rect(), grosze, [p](int typed) {
        if (p.zestaw)
            wpisz_cene_zestawu(p.numer, typed);
        else
            wpisz_cene_pozycji(p.numer, typed);
        AllItems& a = g();
        // The rows keep their places even when sorted by "Nowa"; the new price counts at the next
        // sort.
        redraw_keeping(a.tabela.first(), a.tabela.chosen());
    });
}

void wszystkie_wpisz_opis(int r, int c)
{
    AllItems& a = g();
    const std::optional<PoleOpisu> f = description_field(c);
    if (!f || r < 0 || r >= int(a.wiersze.size()) || kat_ctx.tryb_widoku == ViewMode::Printing) return;
    const szukanie::Pozycja p = a.wiersze[size_t(r)];
    if (p.zestaw) return;
    a.tabela.choose(r, false);
    ui::Label* cell = ui::try_label(kList, (r - a.tabela.first()) * kCols + c);
    ui::Surface* s = ui::try_surface(kWindow);
    if (!cell || !s) return;
    const int nr = p.numer;
    wpis_tekstu(s, cell->rect(), description(p, *f), [nr, f](const std::string& typed) {
        // Read at the moment of saving rather than from the window's copy, so the other fields
        // keep their latest values.
        OpisPozycji o = opis_pozycji(nr);
        if (std::string refused = wpisz_pole_opisu(o, *f, typed); !refused.empty()) {
            komunikat_wynik(refused);
            return;
        }
        if (!zapisz_opis_pozycji(nr, o)) komunikat_wynik("Nie można zapisać opisu pozycji w historii");
        AllItems& a = g();
        // Read back even after a failed save, so the cells come from the stored descriptions and
        // not from the typed text.
        a.opisy = opisy_kasy();
        redraw_keeping(a.tabela.first(), a.tabela.chosen());
        // The side panel shows the new value when this item is the one open.
        if (lista.biezacy_wiersz > 0) pokaz_wiersz(lista.biezacy_wiersz);
    });
}

void wszystkie_zamknij()
{
    // The entry lies over a cell of this window, so it is closed first.
    wpis_ceny_zamknij();
    if (ui::Surface* s = ui::try_surface(kWindow)) s->hide();
}

void ewszystkiekey_Click(int index)
{
    AllItems& a = g();
    switch (index) {
    case 0: {
        const int r = a.tabela.chosen();
        if (r < 0 || r >= int(a.wiersze.size())) return;
        const szukanie::Pozycja p = a.wiersze[size_t(r)];
        const std::string reason = why(p);
        // Without a row there is nowhere to go: the window stays open and the note gives the
        // reason.
        if (!reason.empty()) {
            ui::Label& l = ui::label(kNote);
            l.caption = szukanie::nazwa(kat, p) + ": brak wiersza na stronach - " + reason;
            l.touch();
            return;
        }
        wszystkie_zamknij();
        pokaz_pozycje(p);
        return;
    }
    case 1:
        wszystkie_zamknij();
        szukaj_otworz();
        return;
    case 2: wszystkie_zamknij(); return;
    default: return;
    }
}

const std::vector<szukanie::Pozycja>& wszystkie_wiersze() { return g().wiersze; }

// The table's source of texts, in column order; a row outside the list gives no texts.
std::vector<std::string> wszystkie_teksty(int r)
{
    const AllItems& a = g();
    if (r < 0 || r >= int(a.wiersze.size())) return {};
    std::vector<std::string> out;
    for (int c = 0; c < wszystkie_kolumna::kIle; ++c) out.push_back(text_of(a.wiersze[size_t(r)], c));
    return out;
}
