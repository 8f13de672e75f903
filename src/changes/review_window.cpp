/*
 * Turns a review of changes into a table of grouped lines, shows it above a row of buttons chosen
 * by the caller and waits for one answer. The entry function first stores the buttons, the refusal
 * flag and the Escape result in the file-wide state, since building the window reads them. The
 * click and key handlers capture nothing and write the result and a done flag there, which ends
 * the wait. An optional hook can put the promotion block into words.
 */
#include "changes/review_window.h"

#include "changes/hooks.h"
#include "changes/modal.h"
#include "changes/table.h"
#include "ui/ui.h"

namespace changes {

namespace {

const char* const kWindow = "eprzeglad";
const char* const kNote = "eprzeglad_opis";
const char* const kKey = "eprzegladkey";
const char* const kFont = "arial";
constexpr int kWidth = 900, kHeight = 620, kColumns = 6;
constexpr int kKeyW = 180, kKeyH = 40, kGap = 12;
using namespace changes::palette;

struct State {
    Table list;
    std::vector<Przycisk> buttons;
    bool blocked = false;
    bool done = false;
    Wynik result = Wynik::Anuluj;
    Wynik escape = Wynik::Anuluj;
};
State st;

using Rows = std::vector<TreeRow>;

void heading(Rows& t, const std::string& text, ui::Rgb colour = {}) { t.push_back({{text}, true, colour}); }
void line(Rows& t, std::vector<std::string> cells, ui::Rgb colour = {})
{
    t.push_back({std::move(cells), false, colour});
}
void captions(Rows& t, std::vector<std::string> cells) { t.push_back({std::move(cells), false, kCaptions, true}); }

// For pending prices, where 0 means none; a current price of 0 is still shown as a price.
std::string price_or_none(long long g) { return g > 0 ? history::price_text(g) : "brak"; }

// A product with its number, so that a mirror is told from its source; sets and the
// register's own lines as they are.
std::string position(bool set, int number, const std::string& name)
{
    // "Kawa" with number 12 becomes "Kawa (nr 12)"; a set, or a line of the register with number
    // 0, keeps its bare name.
    if (set || number <= 0) return name;
    return name + " (nr " + std::to_string(number) + ")";
}

// Under a new date, each pending price it brings in: the price until then and from then.
void changes_group(Rows& t, const char* title, const std::vector<history::Change>& list, bool values,
                   const std::vector<history::PriceRow>& on_new_date = {})
{
    if (list.empty()) return;
    heading(t, with_count(title, list.size()));
    captions(t, values ? std::vector<std::string>{"Pozycja", "Pole", "Było", "Jest"}
                       : std::vector<std::string>{"Pozycja", "Cena"});
    for (const history::Change& c : list) {
        // A removed item has its price in `before`, an added one in `after`; the two-column groups
        // show this one.
        const std::string& price = c.field == history::Field::Usunieta ? c.before : c.after;
        if (values) {
            if (c.field == history::Field::Promocja && c.number == 0 && !c.set) {
                // The block in words, one line for each aspect that changed.
                if (const auto& words = changes_hooks().promotion_words) {
                    // The hook's lines replace the raw texts, hence the `continue`; without a hook
                    // the block falls through to the plain line with both values.
                    line(t, {c.name, history::field_text(c.field)});
                    for (const auto& [what, before, after] : words(c.before, c.after))
                        line(t, {"    " + what, "", before, after});
                    continue;
                }
            }
            line(t, {position(c.set, c.number, c.name), history::field_text(c.field), c.before, c.after});
            // These rows sit right below the date's own line. The price in force goes under "Było"
            // and the pending one under "Jest", so a change from 1200 to 1300 grosze reads left to
            // right.
            if (c.field == history::Field::CenyOd && c.number == 0 && !c.set)
                for (const history::PriceRow& p : on_new_date)
                    line(t,
                         {"    " + position(p.set, p.number, p.name), "cena od " + core::date_to_text(p.takes_effect),
                          history::price_text(p.price_after), history::price_text(p.new_after)});
        } else
            line(t, {position(c.set, c.number, c.name), price});
    }
}

Rows rows_of(const history::Review& r)
{
    Rows t;
    // Refusals and warnings are added before the two early returns below, so they show even with
    // nothing to compare.
    if (!r.refusals.empty()) {
        heading(t, "Nie można wysłać:", kRed);
        for (const std::string& s : r.refusals) line(t, {s}, kRed);
    }
    if (!r.warnings.empty()) {
        heading(t, "Sprawdź:", kOrange);
        for (const std::string& s : r.warnings) line(t, {s}, kOrange);
    }
    // The window's note says already that there is nothing to compare with.
    if (r.first) {
        heading(t, "Produkty: " + std::to_string(r.products) + ", zestawy: " + std::to_string(r.sets));
        return t;
    }
    if (r.no_changes()) {
        heading(t, "Brak zmian od poprzedniej wersji");
        return t;
    }
    if (!r.prices.empty()) {
        heading(t, with_count("Zmiany cen", r.prices.size()));
        captions(t, {"Pozycja", "Cena: było", "Cena: jest", "Nowa cena: było", "Nowa cena: jest", "Od"});
        for (const history::PriceRow& p : r.prices)
            line(t, {position(p.set, p.number, p.name), history::price_text(p.price_before),
                     history::price_text(p.price_after), price_or_none(p.new_before), price_or_none(p.new_after),
                     core::date_to_text(p.takes_effect)});
    }
    changes_group(t, "Nowe pozycje", r.added, false);
    changes_group(t, "Usunięte pozycje", r.removed, false);
    changes_group(t, "Inne zmiany", r.other, true, r.on_new_date);
    return t;
}

void answer(Wynik w)
{
    st.result = w;
    st.done = true;
    if (ui::Surface* s = ui::try_surface(kWindow)) s->hide();
}

void press(int index)
{
    // An index outside the buttons, such as -1 from a script, counts as Escape.
    if (index < 0 || index >= int(st.buttons.size())) {
        answer(st.escape);
        return;
    }
    ui::Label* l = ui::find_label(kKey, index);
    // A disabled button is ignored and the window stays open; a scripted call then ends as Escape
    // in pokaz_przeglad().
    if (!l || !l->enabled) return;
    answer(st.buttons[index].wynik);
}

ui::Surface* build(const std::string& tytul, const std::string& opis, const history::Review& r)
{
    ui::Surface* s = ui::create_window(kWindow, 0, tytul, 0, 0, kWidth, kHeight, kBack);
    // With these flags the title bar has no close button, which leaves the buttons and Escape as
    // the ways out offered. Modality has to be set before the window is shown to take effect.
    s->setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint);
    s->setWindowModality(Qt::ApplicationModal);
    s->setFixedSize(kWidth, kHeight);

    ui::Label& note = ui::create_label(s, kNote, 0, kGap, kGap, kWidth - 2 * kGap, 30, opis);
    note.back = kBack;
    note.font = kFont;
    note.font_size = 11;
    note.bold = true;

    std::vector<int> widths(kColumns, 105);
    // 300 + 5 * 105 = 825, within the table's 900 - 24 = 876.
    widths[0] = 300;
    st.list.build_tree(s, "eprzeglad_lista", kGap, 50, kWidth - 2 * kGap, kHeight - 50 - kKeyH - 2 * kGap, widths);
    st.list.set_tree(rows_of(r));
    st.list.fit_columns(widths);

    // Placed from the right edge leftwards, the index still following the caller's order: of two
    // buttons, 1 starts at 888 - 180 = 708 and 0 at 708 - 12 - 180 = 516.
    int x = kWidth - kGap;
    for (int i = int(st.buttons.size()) - 1; i >= 0; --i) {
        x -= kKeyW;
        // A refusal disables just the buttons marked for it, so "Anuluj" of a sending stays
        // usable.
        bool enabled = !(st.blocked && st.buttons[i].wstrzymany_przez_odmowe);
        ui::Label& k = ui::create_label(s, kKey, i, x, kHeight - kGap - kKeyH, kKeyW, kKeyH, st.buttons[i].napis);
        key_look(k, enabled, i == 0);
        x -= kGap;
    }
    ui::on_click(kKey, [](int index, int button) {
        if (button == 1) press(index);
    });
    ui::on_key_down(kWindow, [](int, int key, int) {
        if (key == 27) answer(st.escape);
    });
    return s;
}

}  // namespace

void reset_review_window() { st = State{}; }

std::vector<Przycisk> przyciski_wysylki()
{
    return {{"Wyślij do kasy", Wynik::Wyslij, true}, {"Anuluj", Wynik::Anuluj, false}};
}

Wynik pokaz_przeglad(const std::string& tytul, const std::string& opis, const history::Review& r,
                     const std::vector<Przycisk>& przyciski, Wynik po_escape)
{
    st.buttons = przyciski;
    st.blocked = r.refused();
    st.escape = po_escape;
    st.done = false;
    st.result = po_escape;
    ui::Surface* s = build(tytul, opis, r);

    if (ui::scripted()) {
        const int k = next_window_answer();
        ui::click(kKey, k);
        if (!st.done) answer(st.escape);
        return st.result;
    }
    show_and_wait(s, st.done);
    // If the wait ends with no answer given, the Escape result stands.
    return st.done ? st.result : st.escape;
}

ChangesHooks& changes_hooks()
{
    // Made on the first call and shared by later ones; until `promotion_words` is set, the raw
    // promotion texts are shown.
    static ChangesHooks hooks;
    return hooks;
}

// Reads the last table built, so it still answers after the window is hidden, until the next
// review or a reset.
std::vector<std::string> wiersze_przegladu() { return st.list.lines(); }

}  // namespace changes
