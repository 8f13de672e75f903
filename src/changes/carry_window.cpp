/*
 * Carries what changed in the current register's catalogue since it was last sent into the working
 * files of other registers, through a modal window. Building the window saves the catalogue,
 * compares it with the stored sent version, and lays out the controls. The click handlers alter
 * the choices held in the one shared st, then redraw the lists from it. The preview and the final
 * step both run history::carry_to, the first without writing and the second with it. After that
 * step the window stays open as a report until it is closed, and st.result goes back to the
 * caller.
 */
#include "changes/carry_window.h"

#include <algorithm>
#include <array>

#include "catalogue/catalogue.h"
#include "catalogue/writer.h"
#include "changes/modal.h"
#include "changes/table.h"
#include "core/files.h"
#include "history/carry.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "base/registers.h"
#include "base/saving.h"
#include "ui/ui.h"

namespace changes {

namespace {

// The window and its controls: the note, the captions, the registers' and the choices' boxes,
// the keys.
constexpr struct {
    // Labels under one name are told apart by index: for box it is the register's entry in
    // ks.kasy, for choice the position in kCoTexts, for key 0 applies and 1 closes.
    const char *window, *note, *caption, *box, *choice, *key;
} kNames = {"eprzenies", "eprzenies_opis", "eprzenies_napis", "eprzenies_kasa", "eprzenies_co", "eprzenieskey"};
const char* const kFont = "arial";
// The fifth is none of the register's files: the items' descriptions in the history.
constexpr int kChoices = 5;
// The order is shared with the arrays in refresh_controls and toggle_what; a choice moved here
// alone would switch something else.
const char* const kCoTexts[kChoices] = {"Ceny bieżące", "Nowe ceny z datą", "VAT", "Nazwy", "Porcje i alergeny"};
// No larger than the main window, so that it fits over it.
constexpr int kWidth = 940, kHeight = 660, kGap = 12;
constexpr int kListW = 580, kListH = 270, kBoxH = 26;
constexpr int kKeyW = 180, kKeyH = 40;
using namespace changes::palette;

struct State {
    // While false there is nothing to carry, opis holds the reason, and the boxes and "Zastosuj"
    // stay disabled.
    bool source_ok = false;
    history::CarrySource source;
    std::string opis;
    std::vector<int> others;  // entries of einit.inf, the current one left out
    // Indexed by entry number, which starts at 1, so slot 0 is unused.
    std::array<bool, kMaxKasy + 1> ticked{};
    history::CarryWhat what;
    bool opisy = false;  // the items' descriptions too
    bool done = false;
    // Stays true until the next build; it locks the boxes and hides "Zastosuj", so one window
    // applies at most once.
    bool applied = false;
    std::vector<PrzeniesienieKasy> result;
    Table list, preview;
};
State st;

// The preview's columns as built; a column widens to its longest cell, so that no reason or
// count is cut short.
const std::vector<int> kPreviewColumns = {300, 200, 180, 180};
using Rows = std::vector<TreeRow>;

std::string register_name(int entry) { return ks.kasy[entry].firma + " " + ks.kasy[entry].kasa; }

// The file names come from the register's two names: firma "A" and kasa "1" give "produkty
// A_1.baz" and "menu A_1.baz".
history::CarryTarget target_of(int entry)
{
    const Kasa& k = ks.kasy[entry];
    const std::string fk = k.firma + "_" + k.kasa;
    return {k.firma, k.kasa, "produkty " + fk + ".baz", "menu " + fk + ".baz"};
}

// The current register's working files against the version last sent to it.
bool load_source()
{
    // Cleared first, so that each early return below leaves an empty source and only has to set
    // the reason.
    st.source_ok = false;
    st.source = {};
    const std::string name = kat_ctx.firma + " " + kat_ctx.kasa;
    // The comparison reads the files from disk, so edits still in memory have to be written before
    // it.
    if (nie_zapisano(powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit)))) {
        st.opis = "Nie udało się zapisać cennika kasy " + name + ".";
        return false;
    }
    history::Store& store = historia.baza;
    if (!store.is_open()) {
        st.opis = "Historia zmian niedostępna - nie wiadomo, co zmieniono od wysłania do kasy.";
        return false;
    }
    const long long id = store.last_sent(kat_ctx.firma, kat_ctx.kasa).value;
    if (id == 0) {
        st.opis = "Kasa " + name + " nie była jeszcze wysłana - nie ma zmian do przeniesienia.";
        return false;
    }
    const auto sent = store.files(id);
    const auto v = store.version(id);
    auto p = core::read_file(kat_ctx.plik_produkty);
    auto m = core::read_file(kat_ctx.plik_menu);
    if (!sent.value || !v.value || !p || !m) {
        // The words of the last read that failed.
        const std::string error = !v ? v.reason : sent.reason;
        zapisz_debug("Przeniesienie zmian: wersja " + std::to_string(id) + " lub pliki kasy nieczytelne " + error);
        st.opis = "Nie można odczytać wersji wysłanej do kasy ani plików cennika.";
        return false;
    }
    // The sent version goes in as the earlier state and the working files as the later one.
    st.source = history::carry_source(sent.value->produkty, sent.value->menu, *p, *m);
    if (st.source.changes.empty()) {
        st.opis = "Brak zmian od wysłania do kasy " + v.value->czas + ".";
        return false;
    }
    st.opis = "Zmiany kasy " + name + " od wysłania do kasy " + v.value->czas + ":";
    st.source_ok = true;
    return true;
}

void fill_changes()
{
    Rows t;
    if (st.source_ok) {
        t.push_back({{with_count("Zmiany", st.source.changes.size())}, true});
        for (const history::Change& c : st.source.changes) {
            // Lines that the boxes leave behind are greyed.
            bool carried = history::carried(c.field, c.set, st.what);
            t.push_back(
                {{c.name, history::field_text(c.field), c.before, c.after}, false, carried ? ui::Rgb{} : kGrey});
        }
    }
    st.list.set_tree(std::move(t));
}

bool any_ticked()
{
    for (int e : st.others)
        if (st.ticked[size_t(e)]) return true;
    return false;
}

// The caption is rebuilt from the bare text kept in tag, so marks never pile up: tag "VAT" shows
// as "☑ VAT" or "☐ VAT".
void box_look(ui::Label& l, bool on, bool enabled)
{
    const std::string text = l.tag;
    l.caption = std::string(on ? "☑ " : "☐ ") + text;
    l.enabled = enabled;
    l.fore = enabled ? ui::rgb(0, 0, 0) : ui::rgb(120, 120, 120);
    l.touch();
}

void refresh_controls()
{
    const bool open = st.source_ok && !st.applied;
    for (int e : st.others)
        if (ui::Label* l = ui::find_label(kNames.box, e)) box_look(*l, st.ticked[size_t(e)], open);
    const bool what[kChoices] = {st.what.current_prices, st.what.new_prices, st.what.vat, st.what.names, st.opisy};
    for (int i = 0; i < kChoices; ++i)
        if (ui::Label* l = ui::find_label(kNames.choice, i)) box_look(*l, what[i], open);
    if (ui::Label* k = ui::find_label(kNames.key, 0)) {
        // "Zastosuj" needs three things: a usable source not yet applied, a ticked register, and
        // something chosen to carry.
        key_look(*k, open && any_ticked() && (st.what.any() || st.opisy), true);
        k->visible = !st.applied;
        k->touch();
    }
    if (ui::Label* k = ui::find_label(kNames.key, 1)) {
        k->caption = st.applied ? "Zamknij" : "Anuluj";
        k->touch();
    }
}

void fill_preview()
{
    Rows t;
    for (int e : st.others) {
        if (!st.source_ok) break;
        if (!st.ticked[size_t(e)]) continue;
        // The false makes this a trial run that writes nothing; apply passes true with the same
        // source and choices.
        history::CarryOutcome o = history::carry_to(st.source, st.what, target_of(e), false);
        // A register with an error gets one red heading in place of its rows, and the others are
        // still previewed.
        if (!o.error.empty()) {
            t.push_back({{register_name(e) + ": " + o.error}, true, kRed});
            continue;
        }
        t.push_back({{register_name(e) + ": " + history::carry_summary(o.result)}, true});
        for (const history::Change& c : o.result.changes)
            t.push_back({{c.name, history::field_text(c.field), c.before, c.after}});
        for (const history::Skipped& s : o.result.skipped) t.push_back({{s.name, "Pominięto", s.reason}, false, kRed});
    }
    st.preview.set_tree(std::move(t));
    st.preview.fit_columns(kPreviewColumns);
}

void refresh()
{
    refresh_controls();
    fill_changes();
    fill_preview();
}

// The report takes over the preview's table, so the preview's rows are gone once it is shown.
void fill_report()
{
    Rows t = {{{"Przeniesiono zmiany:"}, true}};
    for (const PrzeniesienieKasy& r : st.result) {
        const bool fine = r.zapisano || r.opis.rfind("zmieniono", 0) == 0;
        t.push_back({{r.firma + " " + r.kasa, r.opis}, false, fine ? ui::Rgb{} : kRed});
    }
    st.preview.set_tree(std::move(t));
    st.preview.fit_columns(kPreviewColumns);
}

// The source's item descriptions to the target's items of the same number and name, as its
// working files now hold them; the count carried, -1 when the target cannot be read.
int carry_descriptions(const history::CarryTarget& target)
{
    auto p = core::read_file(target.produkty);
    auto m = core::read_file(target.menu);
    if (!p || !m) return -1;
    const history::Snapshot there = history::snapshot_of_files(*p, *m);
    int n = 0;
    const OpisyPozycji opisy = opisy_kasy();
    for (const history::Entry& e : there.entries) {
        if (e.set) continue;
        auto o = opisy.find(e.number);
        // The search in opisy comes first, so kat.items is indexed only by a number that has a
        // description. An item whose name differs in the target is passed over, as the number
        // alone may mean another product there.
        if (o == opisy.end() || kat.items[size_t(e.number)].name != e.name) continue;
        if (historia.baza.set_description(target.firma, target.kasa, e.number, e.name, o->second)) ++n;
    }
    return n;
}

void apply()
{
    st.result.clear();
    for (int e : st.others) {
        if (!st.ticked[size_t(e)]) continue;
        const history::CarryTarget target = target_of(e);
        history::CarryOutcome o;
        // With only descriptions chosen this is skipped, and the register's working files are left
        // as they are.
        if (st.what.any()) o = history::carry_to(st.source, st.what, target, true, &historia.baza);
        PrzeniesienieKasy r{target.firma, target.kasa, o.written,
                            o.error.empty() ? history::carry_summary(o.result) : o.error};
        // Descriptions come after carry_to because they are matched by name against the files it
        // has just written. After an error they are not tried.
        if (st.opisy && o.error.empty()) {
            const int n = carry_descriptions(target);
            const std::string said = n < 0 ? "opisów nie przeniesiono" : "opisy pozycji: " + std::to_string(n);
            // The count is appended to the summary, as in "zmieniono 3 pozycje, opisy pozycji: 2";
            // with only descriptions chosen it stands alone.
            r.opis = st.what.any() ? r.opis + ", " + said : said;
        }
        zapisz_debug("Przeniesienie zmian z " + kat_ctx.firma + " " + kat_ctx.kasa + " do " + register_name(e) + ": " +
                     r.opis);
        // r is moved from here, so the log line that uses its text has to come before.
        st.result.push_back(std::move(r));
    }
    // Set before refresh_controls, which reads it. The full refresh is not called, as it would put
    // the preview back in place of the report.
    st.applied = true;
    refresh_controls();
    fill_report();
}

// Harmless to call twice. It only hides the window; st is kept, so the result can still be read.
void close_window()
{
    st.done = true;
    if (ui::Surface* s = ui::try_surface(kNames.window)) s->hide();
}

void press(int index)
{
    ui::Label* l = ui::find_label(kNames.key, index);
    // The state is checked again here, so a click on a greyed or hidden key does nothing.
    if (!l || !l->enabled || !l->visible) return;
    if (index == 0)
        apply();
    else
        close_window();
}

void toggle_register(int entry)
{
    ui::Label* l = ui::find_label(kNames.box, entry);
    if (!l || !l->enabled) return;
    st.ticked[size_t(entry)] = !st.ticked[size_t(entry)];
    // The list of changes depends on the choices and not on the registers, so it is not refilled.
    refresh_controls();
    fill_preview();
}

void toggle_what(int index)
{
    ui::Label* l = ui::find_label(kNames.choice, index);
    if (!l || !l->enabled) return;
    // Pointers in the order of kCoTexts, so that the index of the clicked box picks the flag to
    // flip.
    bool* what[kChoices] = {&st.what.current_prices, &st.what.new_prices, &st.what.vat, &st.what.names, &st.opisy};
    if (index < 0 || index >= kChoices) return;
    *what[index] = !*what[index];
    refresh();
}

ui::Label& text(ui::Surface* s, const char* name, int index, int x, int y, int w, int h, const std::string& caption,
                bool bold)
{
    ui::Label& l = ui::create_label(s, name, index, x, y, w, h, caption);
    l.back = kBack;
    l.font = kFont;
    l.font_size = 11;
    l.bold = bold;
    return l;
}

}  // namespace

void reset_carry_window() { st = State{}; }

bool przeniesienie_buduj()
{
    const int current = kat_ctx.biezaca_kasa;
    // Returning here leaves st untouched, so a result from an earlier window is still held.
    if (current < 1 || current > kMaxKasy || kat_ctx.firma.empty()) return false;
    st = State{};
    // The return value is not needed: on failure the window is still built, with the reason in its
    // note and the controls disabled.
    load_source();
    czytaj_kasy();
    for (int e = 1; e <= kMaxKasy; ++e) {
        const Kasa& k = ks.kasy[e];
        // The first entry with both names empty ends the list; entries after such a gap are not
        // looked at.
        if (k.firma.empty() && k.kasa.empty()) break;
        if (k.firma == kat_ctx.firma && k.kasa == kat_ctx.kasa) continue;
        st.others.push_back(e);
        // Registers of the same company start ticked and the rest unticked; the order on screen
        // stays that of ks.kasy.
        st.ticked[size_t(e)] = k.firma == kat_ctx.firma;  // the same company's registers first
    }

    const std::string title = "Przenieś zmiany do innych kas - " + kat_ctx.firma + " " + kat_ctx.kasa;
    ui::Surface* s = ui::create_window(kNames.window, 0, title, 0, 0, kWidth, kHeight, kBack);
    // The flags ask for a title bar without a close button, which leaves the keys and Escape as
    // the ways out.
    s->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    s->setWindowModality(Qt::ApplicationModal);
    s->setFixedSize(kWidth, kHeight);

    text(s, kNames.note, 0, kGap, kGap, kListW, 30, st.opis, true);
    st.list.build_tree(s, "eprzenies_zmiany", kGap, 50, kListW, kListH, {220, 120, 115, 115});

    // The right column starts at 2 * 12 + 580 = 604 and is 940 - 604 - 12 = 324 wide.
    const int rx = 2 * kGap + kListW, rw = kWidth - rx - kGap;
    int y = kGap;
    text(s, kNames.caption, 0, rx, y, rw, 30, "Do kas:", true);
    y += 32;
    if (st.others.empty()) {
        text(s, kNames.caption, 2, rx, y, rw, kBoxH, "brak innych kas w einit.inf", false);
        y += kBoxH;
    }
    for (int e : st.others) {
        ui::Label& l = text(s, kNames.box, e, rx, y, rw, kBoxH, "", false);
        l.tag = register_name(e);
        y += kBoxH;
    }
    y += kGap;
    text(s, kNames.caption, 1, rx, y, rw, 30, "Co przenieść:", true);
    y += 32;
    for (int i = 0; i < kChoices; ++i) {
        ui::Label& l = text(s, kNames.choice, i, rx, y, rw, kBoxH, "", false);
        l.tag = kCoTexts[i];
        y += kBoxH;
    }

    // Here py is 50 + 270 + 12 = 332. The preview then runs from 360 for 224 pixels to 584, clear
    // of the keys, which start at 608.
    const int py = 50 + kListH + kGap;
    text(s, kNames.caption, 3, kGap, py, kListW, 26, "Podgląd w zaznaczonych kasach:", true);
    st.preview.build_tree(s, "eprzenies_podglad", kGap, py + 28, kWidth - 2 * kGap,
                          kHeight - py - 28 - kKeyH - 3 * kGap, kPreviewColumns);

    const char* keys[2] = {"Zastosuj", "Anuluj"};
    int x = kWidth - kGap;
    // Placed from the right edge leftwards: "Anuluj" lands at x 748, then "Zastosuj" at 556.
    for (int i = 1; i >= 0; --i) {
        x -= kKeyW;
        ui::Label& k = ui::create_label(s, kNames.key, i, x, kHeight - kGap - kKeyH, kKeyW, kKeyH, keys[i]);
        key_look(k, true, i == 0);
        x -= kGap;
    }
    ui::on_click(kNames.key, [](int index, int button) {
        if (button == 1) press(index);
    });
    ui::on_click(kNames.box, [](int index, int button) {
        if (button == 1) toggle_register(index);
    });
    ui::on_click(kNames.choice, [](int index, int button) {
        if (button == 1) toggle_what(index);
    });
    ui::on_key_down(kNames.window, [](int, int key, int) {
        if (key == 27) close_window();
    });
    // Has to come last: it finds the labels by name, and the boxes have empty captions until it
    // fills them from their tags.
    refresh();
    return true;
}

std::vector<PrzeniesienieKasy> przenies_zmiany()
{
    if (!przeniesienie_buduj()) return {};
    ui::Surface* s = ui::try_surface(kNames.window);
    if (ui::scripted()) {
        const int k = next_window_answer();
        // Any other answer presses no key and just closes. After 0 the window is still open with
        // its report, so the close below is needed there too.
        if (k == 0 || k == 1) ui::click(kNames.key, k);
        close_window();
        return st.result;
    }
    show_and_wait(s, st.done);
    // Empty after "Anuluj", because the build started from a fresh State and only apply adds to
    // the result.
    return st.result;
}

std::vector<std::string> wiersze_zmian_do_przeniesienia() { return st.list.lines(); }
std::vector<std::string> wiersze_podgladu_przeniesienia() { return st.preview.lines(); }
std::string opis_przeniesienia() { return st.opis; }
// The reference is to st.result itself, so the next build or reset empties what it shows; copy it
// to keep it.
const std::vector<PrzeniesienieKasy>& wynik_przeniesienia() { return st.result; }

}  // namespace changes
