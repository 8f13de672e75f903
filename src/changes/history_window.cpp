/*
 * Shows the stored versions of one register's price list beside their differences from the working
 * files, and restores a chosen one. historia_zmian saves what is in memory, loads both lists into
 * okno_historii, reads the current files and builds the window. Clicks then lead to
 * historia_wybierz, historia_strona, historia_przywroc and historia_zamknij, which work on that
 * shared state, while the row functions turn it into table cells on request. Decoded versions go
 * through a small cache whose pointers last only until it is emptied, so the size check comes
 * before any pointer is taken.
 */
#include "changes/history_window.h"

#include "catalogue/catalogue.h"
#include "catalogue/writer.h"
#include "changes/hooks.h"
#include "changes/modal.h"
#include "core/files.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "base/messages.h"
#include "base/saving.h"
#include "base/shell_state.h"
#include "ui/ui.h"

HistoryWindowState okno_historii;

namespace {

const char* const kOkno = "ehistoria";
// No wider than the main window, so that it fits over it.
constexpr int kSzerokosc = 960, kWysokosc = 620;
using namespace changes::palette;
constexpr ui::Rgb kZakladka = ui::rgb(200, 200, 200), kZakladkaAktywna = ui::rgb(255, 255, 255);

// A few decoded versions kept while the list is browsed; a full catalogue is large.
std::map<long long, history::Snapshot> g_snapshots;
// At this count the whole cache is emptied, not just its oldest entry. snapshot() itself does not
// check it; its callers do, before they ask for a version.
constexpr std::size_t kSnapshotsKept = 24;

// The pointer leads into the cache and outlives later insertions, since a map does not move its
// entries, but not a clear(). An unreadable version gives null and is not cached, so the next call
// tries the store again.
const history::Snapshot* snapshot(long long id)
{
    if (auto it = g_snapshots.find(id); it != g_snapshots.end()) return &it->second;
    const auto files = historia.baza.files(id);
    if (!files) {
        zapisz_debug("Historia zmian: wersja " + std::to_string(id) + " nieczytelna: " + files.reason);
        return nullptr;
    }
    history::Snapshot& s = g_snapshots[id] = history::snapshot_of_files(files.value->produkty, files.value->menu);
    // Descriptions are looked up by the names found in the files, so the files have to be decoded
    // first.
    const std::vector<std::string> names = history::product_names(s);
    history::add_descriptions(s, historia.baza.version_descriptions(id, &names).value);
    return &s;
}

bool konwersja(const history::Wersja& w) { return w.rodzaj == history::rodzaj_text(history::Rodzaj::konwersja); }

// How many prices the version changed from the one before it (conversions left out);
// -1 when there is none before or it cannot be read.
int ceny_zmienione(int index)
{
    auto& st = okno_historii;
    const history::Wersja& w = st.wersje[index];
    if (konwersja(w)) return -1;
    if (auto it = st.zmienione.find(w.id); it != st.zmienione.end()) return it->second;
    // Recorded with the version: a few rows; else the two versions are compared.
    if (int n = historia.baza.prices_changed(w.id).value; n >= -1) return st.zmienione[w.id] = n;
    // A recorded count of -1 or more is taken as it stands, -1 included; only a lower value leads
    // to the comparison below.
    int result = -1;
    // Newest first, so a higher index is an older version. Conversions are passed over and the
    // first other version is the one compared: with a conversion at index 1, version 0 is measured
    // against version 2.
    for (int j = index + 1; j < int(st.wersje.size()); ++j) {
        const history::Wersja& before = st.wersje[j];
        if (konwersja(before)) continue;
        // Equal skrot values count as no price change, which spares decoding both versions.
        if (before.skrot == w.skrot) {
            result = 0;
        } else {
            // Pointers into the cache stay valid: it is only emptied between rows.
            if (g_snapshots.size() >= kSnapshotsKept) g_snapshots.clear();
            const history::Snapshot* a = snapshot(before.id);
            const history::Snapshot* b = a ? snapshot(w.id) : nullptr;
            if (a && b) result = history::changed_prices(history::diff(*a, *b));
        }
        break;
    }
    // A failed comparison is remembered as -1 too, so the row is not decoded again until the
    // window is opened anew.
    st.zmienione[w.id] = result;
    return result;
}

std::vector<std::string> version_row(int index)
{
    const history::Wersja& w = okno_historii.wersje[index];
    int n = ceny_zmienione(index);
    const bool other = okno_historii.od_innego_komputera.count(w.id) > 0;
    // A negative count leaves the cell blank, while 0 is shown as a number: unknown and unchanged
    // look different.
    return {w.czas, other ? "Inny komputer" : rodzaj_slowami(w.rodzaj), n < 0 ? std::string() : std::to_string(n)};
}

std::vector<std::string> difference_row(int index)
{
    const auto& st = okno_historii;
    // With a note set the table has a single row and roznice may be empty, so the index must not
    // be used here.
    if (!st.uwaga.empty()) return {st.uwaga};
    return wiersz_roznicy(st.roznice[index]);
}

std::vector<std::string> handover_row(int index)
{
    const history::Przekazanie& p = okno_historii.przekazania[index];
    return {p.czas, operacja_slowami(p.operacja), wynik_slowami(p.wynik), komputer_slowami(p), p.szczegoly};
}

ui::Label& button(ui::Surface* s, const std::string& name, int index, int x, int y, int w, int h,
                  const std::string& caption, ui::Rgb back, ui::Rgb fore)
{
    ui::Label& l = ui::create_label(s, name, index, x, y, w, h, caption);
    l.font = "arial";
    l.font_size = 11;
    l.bold = true;
    l.align = ui::Align::Center;
    l.back = back;
    l.fore = fore;
    l.border = 1;
    l.edge = 1;
    return l;
}

// Brings the restore key in line with the page and the chosen version; called after either
// changes. The test for wybrana >= 0 has to precede the look into wersje, as -1 means nothing is
// chosen. Passing true for main also ties Enter to this key, and the key filter ignores it while
// the key is hidden or disabled.
void restore_button_look()
{
    ui::Label* b = ui::find_label("hprzywroc");
    if (!b) return;
    const auto& st = okno_historii;
    bool can = st.strona == 0 && st.wybrana >= 0 && !konwersja(st.wersje[st.wybrana]);
    b->visible = st.strona == 0;
    changes::key_look(*b, can, true);
    b->touch();
}

// Needs firma and kasa set beforehand, because the descriptions are fetched for them. If either
// file cannot be read the snapshot starts empty and obecne_czytelne is false; historia_wybierz
// then shows a note, as a comparison with an empty list would report differences that are not
// there.
void read_current()
{
    auto& st = okno_historii;
    auto p = core::read_file(kat_ctx.plik_produkty);
    auto m = core::read_file(kat_ctx.plik_menu);
    st.obecne_czytelne = p && m;
    st.obecny = st.obecne_czytelne ? history::snapshot_of_files(*p, *m) : history::Snapshot{};
    const std::vector<std::string> names = history::product_names(st.obecny);
    history::add_descriptions(st.obecny, historia.baza.descriptions(st.firma, st.kasa, &names).value);
}

}  // namespace

// Over the middle of the main window, wholly on its screen.
namespace {

// Builds the tables of both pages at once, one over the other; historia_strona decides which are
// visible. The rows are filled in later by historia_zmian and historia_wybierz.
void build_window()
{
    auto& st = okno_historii;
    const std::string title = "Historia zmian - " + st.firma + " " + st.kasa;
    ui::Surface* s = changes::window_over_main(kOkno, title, kSzerokosc, kWysokosc, kBack);

    ui::Label& head = ui::create_label(s, "htytul", 0, 10, 6, 700, 32, title);
    head.font = "arial";
    head.font_size = 14;
    head.bold = true;
    head.transparent = true;

    button(s, "hstrona", 0, 10, 44, 200, 30, "Wersje cennika", kZakladka, ui::rgb(0, 0, 0));
    button(s, "hstrona", 1, 214, 44, 200, 30, "Przekazania do kasy", kZakladka, ui::rgb(0, 0, 0));
    // Starts disabled, as no version is chosen yet; restore_button_look enables it.
    changes::key_look(ui::create_label(s, "hprzywroc", 0, 380, 576, 240, 34, "Przywróć tę wersję"), false, true);
    changes::key_look(ui::create_label(s, "hzamknij", 0, kSzerokosc - 120, 576, 110, 34, "Zamknij"), true, false);

    using changes::Column;
    using ui::Align;
    st.tabela_wersji.build(s, "hwersje", 10, 84,
                           {Column{"Data i godzina", 140}, Column{"Zmiana", 150}, Column{"Ceny", 55, Align::Right}},
                           19);
    st.tabela_roznic.build(
        s, "hroznice", 380, 84,
        {Column{"Pozycja", 175}, Column{"Pole", 110}, Column{"W tej wersji", 135}, Column{"Obecnie", 135}}, 19);
    st.tabela_przekazan.build(s, "hprzekazania", 10, 84,
                              {Column{"Data i godzina", 140}, Column{"Operacja", 130}, Column{"Wynik", 90},
                               Column{"Komputer", 235}, Column{"Szczegóły", 329}},
                              19);
    st.tabela_wersji.on_choose = [](int row) { historia_wybierz(row); };

    ui::on_click("hstrona", [](int index, int b) {
        if (b == 1) historia_strona(index);
    });
    ui::on_click("hprzywroc", [](int, int b) {
        if (b == 1) historia_przywroc();
    });
    ui::on_click("hzamknij", [](int, int b) {
        if (b == 1) historia_zamknij();
    });
    // Closing by Escape fires this event without passing through historia_zamknij, so the cache is
    // emptied here as well.
    ui::on(kOkno, ui::Ev::Close, [](ui::Event&) { g_snapshots.clear(); });
}

}  // namespace

std::string rodzaj_slowami(const std::string& rodzaj)
{
    using history::Rodzaj;
    auto r = history::rodzaj_from_text(rodzaj);
    // A kind that is not recognised is shown as stored rather than hidden; operations and outcomes
    // below are treated the same way.
    if (!r) return rodzaj;
    switch (*r) {
    case Rodzaj::zapis: return "Zapis";
    case Rodzaj::eksport: return "Wysłano do kasy";
    case Rodzaj::pobranie: return "Pobrano z serwera";
    case Rodzaj::zatwierdzenie: return "Zatwierdzono";
    case Rodzaj::przywrocenie: return "Przywrócono";
    case Rodzaj::przeniesienie: return "Przeniesiono z innej kasy";
    case Rodzaj::konwersja: return "Konwersja";
    }
    return rodzaj;
}

std::string operacja_slowami(const std::string& op)
{
    if (op == history::kZapisNaSerwerze) return "Zapis na serwerze";
    if (op == history::kPobranie) return "Pobranie z serwera";
    if (op == history::kEksport) return "Eksport do kasy";
    if (op == history::kZatwierdzenie) return "Zatwierdzenie";
    if (op == history::kStatus) return "Status operacji";
    return op;
}

std::string wynik_slowami(const std::string& wynik)
{
    if (wynik == history::kOk) return "Udane";
    if (wynik == history::kBlad) return "Błąd";
    if (wynik == history::kPominieto) return "Pominięto";
    return wynik;
}

std::string komputer_slowami(const history::Przekazanie& p)
{
    // An absent inny_komputer and an empty one differ: empty still means another computer, only
    // without a time to add.
    if (p.inny_komputer) return p.inny_komputer->empty() ? "inny komputer" : "inny komputer, " + *p.inny_komputer;
    return p.pliki.empty() ? "" : "ten komputer";
}

// Splits the change of the register's own promotion schedule into one line per aspect; without the
// hook the list comes back untouched.
std::vector<history::Change> promotion_in_words(std::vector<history::Change> changes)
{
    const auto& words = changes::changes_hooks().promotion_words;
    if (!words) return changes;
    std::vector<history::Change> out;
    for (history::Change& c : changes) {
        // Only a promotion change with number 0 that is not a set goes to the hook. Promotion
        // changes of products and sets pass through in their place, so the order of the list is
        // kept.
        if (c.field != history::Field::Promocja || c.number != 0 || c.set) {
            out.push_back(std::move(c));
            continue;
        }
        // Two differing aspects give two lines, each a copy of the change with its own name and
        // values. If the hook returns no aspects, the change leaves the list altogether.
        for (const auto& [what, before, after] : words(c.before, c.after)) {
            history::Change line = c;
            line.name = c.name + ": " + what;
            line.before = before;
            line.after = after;
            out.push_back(std::move(line));
        }
    }
    return out;
}

std::vector<std::string> wiersz_roznicy(const history::Change& c)
{
    std::string item = c.name;
    // Number 0 outside a set stands for the price list as a whole, which has no name of its own
    // unless the change brings one.
    if (c.number == 0 && !c.set && item.empty())
        item = "Cennik kasy";
    else if (c.set)
        item = "Zestaw: " + item;
    return {item, history::field_text(c.field), c.before, c.after};
}

void historia_zmian()
{
    auto& st = okno_historii;
    if (kat_ctx.biezaca_kasa == 0 || kat_ctx.firma.empty() || kat_ctx.kasa.empty()) {
        komunikat_wynik("Wybierz kasę");
        return;
    }
    if (!historia.baza.is_open()) {
        komunikat_wynik("Historia zmian niedostępna");
        return;
    }
    // What is in memory goes to the files and into the list first.
    powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
    zapisz_oczekujace_wersje();

    st.firma = kat_ctx.firma;
    st.kasa = kat_ctx.kasa;
    auto versions = historia.baza.versions(st.firma, st.kasa);
    st.wersje = std::move(versions.value);
    // Only the list was moved out; the outcome and its reason are copied from what remains, so one
    // check below serves both reads.
    core::Result read = versions;
    if (read) {
        auto handovers = historia.baza.handovers(st.firma, st.kasa);
        st.przekazania = std::move(handovers.value);
        read = handovers;
    }
    if (!read) {
        zapisz_debug("Historia zmian: " + read.reason);
        komunikat_wynik("Historia zmian niedostępna: " + read.reason);
        return;
    }
    st.od_innego_komputera.clear();
    // Collects the versions whose row is to say "Inny komputer" instead of their kind. A hand-over
    // counts only if it was a fetch, names another computer and points to a version with an id
    // above 0.
    for (const history::Przekazanie& p : st.przekazania)
        if (p.inny_komputer && p.wersja > 0 && p.operacja == history::kPobranie)
            st.od_innego_komputera.insert(p.wersja);
    // Everything derived from the previous opening goes, since the register or the neighbours of a
    // version may have changed. wybrana must be -1 before historia_strona runs, or the restore key
    // would be judged by an old index into the new list.
    st.zmienione.clear();
    st.roznice.clear();
    st.uwaga.clear();
    st.wybrana = -1;
    g_snapshots.clear();
    read_current();

    build_window();
    st.tabela_wersji.set_rows(int(st.wersje.size()), version_row);
    st.tabela_przekazan.set_rows(int(st.przekazania.size()), handover_row);
    historia_strona(0);
    // With no versions nothing is chosen and the restore key stays disabled.
    if (!st.wersje.empty()) st.tabela_wersji.choose(0);
    if (ui::Surface* s = ui::try_surface(kOkno)) {
        s->show();
        ui::bring_to_front(s);
    }
}

void historia_wybierz(int index)
{
    auto& st = okno_historii;
    if (index < 0 || index >= int(st.wersje.size())) return;
    st.wybrana = index;
    // The table's mark is moved only if it is elsewhere, so a row already marked there is left
    // alone.
    if (st.tabela_wersji.chosen() != index) st.tabela_wersji.choose(index, false);
    st.roznice.clear();
    st.uwaga.clear();
    const history::Wersja& w = st.wersje[index];
    const history::Snapshot* v = nullptr;
    // Emptied before snapshot() is called, never between that call and the diff, or v would point
    // to a removed entry.
    if (g_snapshots.size() >= kSnapshotsKept) g_snapshots.clear();
    // The first reason that applies becomes the note. After this chain there is either a note or
    // at least one difference, which the row count below relies on.
    if (konwersja(w))
        st.uwaga = "Wersja w postaci kasy: bez porównania";
    else if (!st.obecne_czytelne)
        st.uwaga = "Nie można odczytać obecnych plików kasy";
    else if (!(v = snapshot(w.id)))
        st.uwaga = "Nie można odczytać tej wersji";
    else {
        st.roznice = promotion_in_words(history::diff(*v, st.obecny));
        if (st.roznice.empty()) st.uwaga = "Bez różnic z obecnym cennikiem";
    }
    st.tabela_roznic.set_rows(st.uwaga.empty() ? int(st.roznice.size()) : 1, difference_row);
    restore_button_look();
}

void historia_strona(int page)
{
    auto& st = okno_historii;
    // Other page numbers are ignored and leave the current page as it was.
    if (page != 0 && page != 1) return;
    st.strona = page;
    st.tabela_wersji.show(page == 0);
    st.tabela_roznic.show(page == 0);
    st.tabela_przekazan.show(page == 1);
    for (int i = 0; i < 2; ++i)
        if (ui::Label* t = ui::find_label("hstrona", i)) {
            t->back = i == page ? kZakladkaAktywna : kZakladka;
            t->edge = i == page ? 15 : 1;
            t->touch();
        }
    restore_button_look();
}

void historia_przywroc()
{
    auto& st = okno_historii;
    if (st.strona != 0 || st.wybrana < 0 || st.wybrana >= int(st.wersje.size())) return;
    // A copy, so that the id and kind stay those the operator was asked about, whatever happens to
    // the list during the question and the saving.
    const history::Wersja w = st.wersje[st.wybrana];
    if (konwersja(w)) return;
    if (!zapytaj("Przywrócić cennik z " + w.czas + "? Obecny zostanie zachowany w historii.")) return;
    // The window was opened for this register; another one may be current by now.
    if (kat_ctx.firma != st.firma || kat_ctx.kasa != st.kasa) {
        historia_zamknij();
        return;
    }
    // Edits still in memory are written before the restore replaces the files.
    powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
    // On failure the window stays open with the same version chosen.
    if (!przywroc_wersje(w.id)) return;
    historia_zamknij();
    // The restart point reads the restored files.
    shell.kasa_do_otwarcia = kat_ctx.biezaca_kasa;
}

// Frees the decoded price lists, the large part of the state. The version and hand-over lists stay
// until the next opening replaces them.
void historia_zamknij()
{
    g_snapshots.clear();
    okno_historii.obecny = {};
    if (ui::Surface* s = ui::try_surface(kOkno)) s->hide();
}
