/*
 * Lets the operator compose a new set and writes it into a free slot of the catalogue. One static
 * state holds the components, kind, menu and table; clicks and search picks change it, and
 * refresh() then redraws the controls from it. The name and price live only in their text boxes
 * until save() reads them. nowy_zestaw() has to run before components are added, because it builds
 * the controls that refresh() looks up by name. save() makes its checks before it touches the
 * catalogue, then hides the window and has the pages rebuilt.
 */
#include "changes/new_set_window.h"

#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"
#include "catalogue/writer.h"
#include "changes/modal.h"
#include "changes/search_window.h"
#include "changes/table.h"
#include "core/numbers.h"
#include "core/text.h"
#include "editing/find.h"
#include "catalogue/price_rules.h"
#include "base/messages.h"
#include "history/diff.h"
#include "ui/ui.h"
#include "window/category.h"
#include "window/filters.h"

namespace {

// The window and its controls: the name and price boxes, the components, the kind and menu
// choices, the sum's line, the keys.
constexpr struct {
    const char *window, *name, *price, *list, *kind, *menu, *sum, *key;
} kNames = {"enowyzestaw", "enz_nazwa", "enz_cena", "enz_sklad",
            "enz_rodzaj",  "enz_menu",  "enz_suma", "enowyzestawkey"};
// kComponents is at once the limit on picks, the table's row count and the number of slot entries
// read or written, so the three change together.
constexpr int kWidth = 560, kHeight = 560, kGap = 10, kKeyH = 40, kComponents = 8;
constexpr int kSetMenus = 4;  // menus 0..3 hold the sets the editor prices freely
using namespace changes::palette;

// sklad holds item numbers in the order picked, and a number may stand there twice. The defaults
// here last only until nowy_zestaw() sets its own.
struct NewSet {
    std::vector<int> sklad;
    int rodzaj = kSetSum;
    int menu = 0;
    changes::Table tabela;
};

NewSet& g()
{
    static NewSet n;
    return n;
}

const char* kind_word(int k)
{
    switch (k) {
    case kSetDiscount: return "Rabat";
    case kSetAdvertised: return "Reklama (cena własna)";
    default: return "Suma składników";
    }
}

// In grosze: a pending new price wins over the current one. With price 12.50 and new_price 1100
// the result is 1100; with new_price 0 it is 1250. The index is not checked here, so sklad may
// hold only existing items.
int amount(int i)
{
    const CatalogueItem& it = kat.items[size_t(i)];
    return it.new_price > 0 ? it.new_price : core::to_grosze(it.price);
}

// An item picked twice is counted twice; with no components the sum is 0.
int sum()
{
    int s = 0;
    for (int i : g().sklad) s += amount(i);
    return s;
}

ui::Label& caption_label(ui::Surface* s, const char* name, int y, const std::string& text)
{
    ui::Label& l = ui::create_label(s, name, 0, kGap, y, 130, 26, text);
    l.back = kBack;
    l.font = "arial";
    l.font_size = 10;
    l.bold = true;
    return l;
}

ui::Label& choice(ui::Surface* s, const char* name, int y)
{
    ui::Label& l = ui::create_label(s, name, 0, 150, y, 250, 26);
    l.back = ui::rgb(255, 255, 255);
    l.font = "arial";
    l.font_size = 10;
    l.border = 1;
    l.edge = 1;
    return l;
}

// The typed price, as every typed price is read; nullopt with the refusal when it is wrong.
std::optional<int> typed(std::string* refusal = nullptr)
{
    const std::string t = core::trim(ui::text_box(kNames.price).value());
    // An empty box reads as 0, which is distinct from nullopt for a wrong text; save() relies on
    // this to ask for a price instead of showing a refusal.
    if (t.empty()) return 0;
    auto p = typed_price(t);
    if (!p && refusal) *refusal = typed_price_refusal(t);
    return p;
}

void refresh()
{
    NewSet& n = g();
    // Row r of the table is sklad[r]; the "remove" key depends on this order to turn the chosen
    // row into a component.
    n.tabela.set_rows(int(n.sklad.size()), [](int r) -> std::vector<std::string> {
        const int i = g().sklad[size_t(r)];
        return {std::to_string(i), kat.items[size_t(i)].name, history::price_text(amount(i))};
    });
    ui::Label& k = ui::label(kNames.kind);
    k.caption = std::string(" ") + kind_word(n.rodzaj);
    k.touch();
    ui::Label& m = ui::label(kNames.menu);
    m.caption = " Menu " + std::to_string(n.menu);
    m.touch();
    ui::text_box(kNames.price).setEnabled(n.rodzaj != kSetSum);
    std::string text = "Suma składników: " + history::price_text(sum());
    // Called without a refusal string, so a half-typed wrong price only leaves the discount out of
    // the line and raises no message on each keystroke.
    const auto p = typed();
    // The discount is the sum less the set's price: components of 3000 and a price of 2500 give
    // 500.
    if (n.rodzaj != kSetSum && p && *p > 0) text += ", rabat: " + history::price_text(sum() - *p);
    ui::Label& l = ui::label(kNames.sum);
    l.caption = text;
    l.touch();
}

ui::Surface* window()
{
    // The window is built once and found by name afterwards, so the controls and their handlers
    // are not registered again at the next opening.
    if (ui::Surface* s = ui::try_surface(kNames.window)) return s;
    ui::Surface* s = changes::window_over_main(kNames.window, "Nowy zestaw", kWidth, kHeight, kBack);
    caption_label(s, "enz_n1", kGap, "Nazwa:");
    ui::TextBox* name = ui::create_text_box(s, kNames.name, 0, 150, kGap, kWidth - 160, 26);
    ui::set_widget_look(name, "arial", 11, false, ui::rgb(255, 255, 255), ui::rgb(0, 0, 0));
    caption_label(s, "enz_n2", 46, "Składniki:");
    g().tabela.build(s, kNames.list, 150, 46,
                     {{"Nr", 50, ui::Align::Right}, {"Nazwa", 220}, {"Cena", 100, ui::Align::Right}}, kComponents, 24);
    // The first line under the table: 46 + 9 * 24 + 10 = 272. The controls below are placed
    // relative to it and move along when kComponents changes.
    const int below = 46 + (kComponents + 1) * 24 + kGap;
    const char* side[] = {"Dodaj składnik...", "Usuń składnik"};
    for (int i = 0; i < 2; ++i) {
        // These keys take indices 2 and 3 of the shared key name, after "Zapisz" 0 and "Anuluj" 1;
        // the switch in enowyzestawkey_Click() depends on these numbers.
        ui::Label& k = ui::create_label(s, kNames.key, 2 + i, kGap, 76 + i * 50, 130, kKeyH, side[i]);
        changes::key_look(k, true, false);
        k.font_size = 9;
    }
    caption_label(s, "enz_n3", below, "Rodzaj ceny:");
    choice(s, kNames.kind, below);
    caption_label(s, "enz_n4", below + 36, "Cena zestawu:");
    ui::TextBox* price = ui::create_text_box(s, kNames.price, 0, 150, below + 36, 120, 26);
    ui::set_widget_look(price, "arial", 11, false, ui::rgb(255, 255, 255), ui::rgb(0, 0, 0));
    caption_label(s, "enz_n5", below + 72, "Miejsce:");
    choice(s, kNames.menu, below + 72);
    ui::Label& note = ui::create_label(s, kNames.sum, 0, kGap, below + 108, kWidth - 2 * kGap, 26);
    note.back = kBack;
    note.font = "arial";
    note.font_size = 11;
    note.bold = true;
    const char* captions[] = {"Zapisz", "Anuluj"};
    for (int i = 0; i < 2; ++i) {
        ui::Label& k =
            ui::create_label(s, kNames.key, i, kGap + i * 130, kHeight - kGap - kKeyH, 120, kKeyH, captions[i]);
        changes::key_look(k, true, i == 0);
    }
    ui::on_click(kNames.key, [](int index, int button) {
        if (button == 1) enowyzestawkey_Click(index);
    });
    ui::on_click(kNames.kind, [](int, int button) {
        if (button != 1) return;
        // Steps through the codes 0, 1, 2 and back to 0, so the kind codes must stay within that
        // range.
        g().rodzaj = (g().rodzaj + 1) % 3;
        refresh();
    });
    ui::on_click(kNames.menu, [](int, int button) {
        if (button != 1) return;
        g().menu = (g().menu + 1) % kSetMenus;
        refresh();
    });
    ui::on_change(kNames.price, [](int) { refresh(); });
    for (const char* box : {kNames.name, kNames.price})
        ui::on_key_down(box, [](int, int key, int) {
            if (key == 13) enowyzestawkey_Click(0);
            if (key == 27) enowyzestawkey_Click(1);
        });
    ui::on_key_down(kNames.window, [](int, int key, int) {
        if (key == 13) enowyzestawkey_Click(0);
        if (key == 27) enowyzestawkey_Click(1);
    });
    return s;
}

void close()
{
    // Only hides the window; the state and the typed texts stay until nowy_zestaw() clears them.
    if (ui::Surface* s = ui::try_surface(kNames.window)) s->hide();
}

// Each refusal returns with the window still open and the entries kept, and nothing is written
// before a free slot is found.
void save()
{
    NewSet& n = g();
    const std::string name = core::trim(ui::text_box(kNames.name).value());
    if (name.empty()) {
        komunikat_wynik("Wpisz nazwę zestawu");
        return;
    }
    if (!core::fits_cp1250(name) || name.find_first_of("{#'~*") != std::string::npos) {
        komunikat_wynik("Nazwa zestawu z niedozwolonym znakiem: " + name);
        return;
    }
    if (n.sklad.size() < 2) {
        komunikat_wynik("Zestaw potrzebuje co najmniej dwóch składników");
        return;
    }
    std::string refusal;
    const auto price = typed(&refusal);
    if (!price) {
        komunikat_wynik(refusal);
        return;
    }
    if (n.rodzaj != kSetSum && *price == 0) {
        komunikat_wynik("Wpisz cenę zestawu");
        return;
    }
    // A price equal to the sum passes, as a discount of 0.
    if (n.rodzaj != kSetSum && *price > sum()) {
        komunikat_wynik("Cena zestawu wyższa niż suma składników: " + history::price_text(sum()));
        return;
    }
    const int code = wolne_miejsce_zestawu(n.menu);
    if (code < 0) {
        komunikat_wynik("Brak wolnego miejsca na zestaw w menu " + std::to_string(n.menu));
        return;
    }
    MenuSlot& slot = kat.slots[size_t(code)];
    slot.value = 1;
    slot.name = name;
    slot.pricing_kind = n.rodzaj;
    slot.price = 0;
    // The typed price goes in as the new price, with the current price at 0; a set priced by its
    // sum stores 0 in both.
    slot.new_price = n.rodzaj == kSetSum ? 0 : *price;
    // A free slot may still hold kRemovedEntry marks, so all entries are zeroed before the
    // components are copied in from the front.
    std::fill(slot.items.begin(), slot.items.end(), 0);
    for (size_t k = 0; k < n.sklad.size() && k < kComponents; ++k) slot.items[k] = n.sklad[k];
    close();
    // A new row: the pages built anew; then saved, read back and shown as every edit of a
    // set, and its row chosen.
    przebuduj_liste();
    emeni_Click(1);
    pokaz_pozycje({true, code});
}

}  // namespace

void reset_new_set_window() { g() = NewSet{}; }

// Searches row by row, left to right, with max_row and max_col included. A menu outside 0..3 or
// above max_menu gives -1, as does a full one.
int wolne_miejsce_zestawu(int menu)
{
    if (menu < 0 || menu >= kSetMenus || menu > kat.max_menu) return -1;
    for (int r = 0; r <= kat.max_row; ++r)
        for (int c = 0; c <= kat.max_col; ++c) {
            const int code = slot_code(menu, r, c);
            const MenuSlot& s = kat.slots[size_t(code)];
            // Free means value 0, no name, and the first eight entries each 0 or kRemovedEntry;
            // one real component is enough to make the slot taken.
            bool empty = s.value == 0 && s.name.empty();
            for (int e = 0; e < kComponents && empty && e < int(s.items.size()); ++e)
                empty = s.items[size_t(e)] == 0 || s.items[size_t(e)] == kRemovedEntry;
            if (empty) return code;
        }
    return -1;
}

void nowy_zestaw(int menu)
{
    if (kat_ctx.biezaca_kasa == 0 || kat_ctx.tryb_widoku != ViewMode::Editing) return;
    ui::Surface* s = window();
    NewSet& n = g();
    n.sklad.clear();
    // Starts with a kind that has its own price, so refresh() leaves the price box enabled.
    n.rodzaj = kSetAdvertised;
    n.menu = menu >= 0 && menu < kSetMenus ? menu : 0;
    ui::text_box(kNames.name).set_value("");
    ui::text_box(kNames.price).set_value("");
    refresh();
    if (!ui::scripted()) {
        changes::centre_on_main(s);
        s->show();
        ui::bring_to_front(s);
    }
    ui::text_box(kNames.name).setFocus(Qt::OtherFocusReason);
}

// An item that does not exist is ignored without a message, while a ninth component is refused
// with one. Duplicates are accepted.
void nowy_zestaw_dodaj(int item)
{
    NewSet& n = g();
    if (!item_exists(item)) return;
    if (int(n.sklad.size()) >= kComponents) {
        komunikat_wynik("Zestaw ma już osiem składników");
        return;
    }
    n.sklad.push_back(item);
    refresh();
}

void enowyzestawkey_Click(int index)
{
    switch (index) {
    case 0: save(); return;
    case 1: close(); return;
    case 2: szukaj_wybor([](szukanie::Pozycja p) { nowy_zestaw_dodaj(p.numer); }, true, "Dodaj"); return;
    case 3: {
        NewSet& n = g();
        const int r = n.tabela.chosen();
        // No row may be chosen, or the row may lie past the end of the list; erasing at such an
        // index would be undefined.
        if (r < 0 || r >= int(n.sklad.size())) return;
        n.sklad.erase(n.sklad.begin() + r);
        refresh();
        return;
    }
    default: return;
    }
}

int nowy_zestaw_rodzaj() { return g().rodzaj; }
int nowy_zestaw_menu() { return g().menu; }
// Refers to the live list, so its contents change with the next pick, removal or opening; copy it
// to keep a snapshot.
const std::vector<int>& nowy_zestaw_sklad() { return g().sklad; }
