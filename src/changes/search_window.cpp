/*
 * Keeps one reusable search window whose index, last results, table and waiting callback live in a
 * single static object. Opening it rebuilds the index from the catalogue, empties the box and runs
 * the same pass as typing does: box text to the index, matches to the table, a count to the note.
 * Taking a row copies the item out, closes the window and then calls the caller's callback or,
 * without one, goes to the item. Closing drops the callback, so one opening answers its caller at
 * most once.
 */
#include "changes/search_window.h"

#include <QApplication>
#include <QTimer>

#include "catalogue/catalogue.h"
#include "changes/all_items_window.h"
#include "changes/modal.h"
#include "changes/table.h"
#include "core/text.h"
#include "editing/find.h"
#include "ui/ui.h"

namespace {

const char* const kWindow = "eszukaj";
const char* const kBox = "eszukaj_tekst";
const char* const kList = "eszukaj_lista";
const char* const kNote = "eszukaj_wynik";
const char* const kKey = "eszukajkey";
constexpr int kWidth = 640, kHeight = 540, kGap = 10, kRows = 15, kRowH = 24, kKeyH = 40;
using namespace changes::palette;

struct Search {
    szukanie::Indeks indeks;
    // Table row r stands for wyniki[r], so whoever replaces the results must also call set_rows.
    std::vector<szukanie::Pozycja> wyniki;
    std::function<void(szukanie::Pozycja)> wybrano;  // set: a pick for the caller
    bool produkty = false;
    changes::Table tabela;
};

Search& g()
{
    static Search s;
    return s;
}

// The table asks only for rows below the count given to set_rows, which is why r is not checked
// here. The six texts follow the order of the columns in window().
std::vector<std::string> row_texts(int r)
{
    const szukanie::Pozycja p = g().wyniki[size_t(r)];
    return {std::to_string(p.numer),   szukanie::nazwa(kat, p), szukanie::kategoria(kat, p),
            szukanie::klawisz(kat, p), szukanie::cena(kat, p),  szukanie::nowa_cena(kat, p)};
}

void note(const std::string& text)
{
    ui::Label& l = ui::label(kNote);
    l.caption = text;
    l.touch();
}

ui::Surface* window()
{
    if (ui::Surface* s = ui::try_surface(kWindow)) return s;
    ui::Surface* s = changes::window_over_main(kWindow, "Szukaj", kWidth, kHeight, kBack);
    ui::Label& head = ui::create_label(s, "eszukaj_opis", 0, kGap, kGap, kWidth - 2 * kGap, 20,
                                       "Nazwa, nazwa na paragonie lub cenówce, albo numer:");
    head.back = kBack;
    head.font = "arial";
    head.font_size = 10;
    head.bold = true;
    ui::TextBox* box = ui::create_text_box(s, kBox, 0, kGap, 34, kWidth - 2 * kGap, 26);
    ui::set_widget_look(box, "arial", 12, false, ui::rgb(255, 255, 255), ui::rgb(0, 0, 0));
    // The table's handlers capture its address; it stays valid because the table is a member of
    // the static object.
    g().tabela.build(s, kList, kGap, 70,
                     {{"Nr", 50, ui::Align::Right},
                      {"Nazwa", 200},
                      {"Kategoria", 90},
                      {"Klawisz", 60, ui::Align::Center},
                      {"Cena", 100, ui::Align::Right},
                      {"Nowa", 100, ui::Align::Right}},
                     kRows, kRowH);
    // Under the header and 15 rows: 70 + 16 * 24 + 4 = 458, so the note ends at 480, above the
    // keys at 490.
    ui::Label& n = ui::create_label(s, kNote, 0, kGap, 70 + (kRows + 1) * kRowH + 4, kWidth - 2 * kGap, 22);
    n.back = kBack;
    n.font = "arial";
    n.font_size = 10;
    changes::key_row(s, kKey, kGap, kHeight - kGap - kKeyH, kKeyH, kGap, {"Przejdź", "Wszystkie pozycje", "Zamknij"},
                     {150, 200, 120});
    ui::on_click(kKey, [](int index, int button) {
        if (button == 1) eszukajkey_Click(index);
    });
    ui::on_change(kBox, [](int) { szukaj_wpisano(); });
    // The focus stays in the box while typing, so the keys that move the choice are passed on to
    // the table from here. A page is 14 rows, one less than are visible.
    ui::on_key_down(kBox, [](int, int key, int) {
        changes::Table& t = g().tabela;
        switch (key) {
        case 13: szukaj_wez(); break;
        case 27: szukaj_zamknij(); break;
        default: t.move_by_key(key, kRows - 1); break;
        }
    });
    ui::on_key_down(kWindow, [](int, int key, int) {
        if (key == 27) szukaj_zamknij();
        if (key == 13) szukaj_wez();
    });
    ui::on_dbl_click(kList, [](int index) {
        const ui::Label* l = ui::try_label(kList, index);
        // The label's value is the data row, so scrolling needs no correction; cells past the last
        // match hold -1 and are ignored.
        if (!l || l->value < 0) return;
        g().tabela.choose(l->value, false);
        szukaj_wez();
    });
    return s;
}

void open(std::function<void(szukanie::Pozycja)> wybrano, bool produkty, const std::string& key)
{
    ui::Surface* s = window();
    g().wybrano = std::move(wybrano);
    g().produkty = produkty;
    // Rebuilt at each opening, so changes made to the catalogue since the last one are found.
    g().indeks.buduj(kat);
    ui::Label& k = ui::label(kKey, 0);
    k.caption = key;
    k.touch();
    // Key 1 leads to the full list and would leave a waiting caller without an answer, so it shows
    // only when there is none.
    ui::show(kKey, 1, !g().wybrano);
    ui::TextBox& box = ui::text_box(kBox);
    box.set_value("");
    // Needs the new index and the produkty flag set above; it fills the list before the first
    // keystroke.
    szukaj_wpisano();
    if (!ui::scripted()) {
        changes::centre_on_main(s);
        s->show();
        ui::bring_to_front(s);
        // Opened from another window, it takes the keys only once it is mapped.
        QTimer::singleShot(50, s, [s] {
            s->activateWindow();
            ui::text_box(kBox).setFocus(Qt::OtherFocusReason);
        });
    }
    box.setFocus(Qt::OtherFocusReason);
}

}  // namespace

// Assigns into the existing object, so the table keeps its address.
void reset_search_window() { g() = Search{}; }

void szukaj_otworz() { open(nullptr, false, "Przejdź"); }

void szukaj_wybor(std::function<void(szukanie::Pozycja)> wybrano, bool produkty, const std::string& klawisz)
{
    open(std::move(wybrano), produkty, klawisz);
}

void szukaj_wpisano()
{
    if (!ui::try_surface(kWindow)) return;
    Search& s = g();
    const std::string text = ui::text_box(kBox).value();
    s.wyniki = s.indeks.znajdz(text);
    // Sets are removed before the rows are counted, so the note and the table agree.
    if (s.produkty) std::erase_if(s.wyniki, [](const szukanie::Pozycja& p) { return p.zestaw; });
    s.tabela.set_rows(int(s.wyniki.size()), row_texts);
    // set_rows has cleared the choice; taking the first match lets Enter work without an arrow
    // key.
    if (!s.wyniki.empty()) s.tabela.choose(0, false);
    const std::string t = core::trim(text);
    // Four digits at most keep std::stoi from overflowing: "0042" is read as 42, while "12345" and
    // "12a" are only searched as text.
    const bool number = !t.empty() && t.size() <= 4 && t.find_first_not_of("0123456789") == std::string::npos;
    std::string said;
    // Kept in front of the result below, since digits can match other fields even when no item has
    // that number.
    if (number && !item_exists(std::stoi(t))) said = "Nie ma pozycji nr " + std::to_string(std::stoi(t)) + ". ";
    if (t.empty())
        said = "Wpisz część nazwy albo numer";
    else if (s.wyniki.empty())
        said += "Nic nie pasuje do: " + t;
    else
        said += "Znalezione: " + std::to_string(s.wyniki.size());
    note(said);
}

void szukaj_wez()
{
    Search& s = g();
    const int r = s.tabela.chosen();
    if (r < 0 || r >= int(s.wyniki.size())) return;
    // The item and the callback are taken out before closing: szukaj_zamknij clears the callback,
    // and the callback itself may open the search again and replace the results.
    const szukanie::Pozycja p = s.wyniki[size_t(r)];
    auto wybrano = std::move(s.wybrano);
    szukaj_zamknij();
    if (wybrano) {
        wybrano(p);
        return;
    }
    if (!pokaz_pozycje(p)) wszystkie_pozycje(p);
}

void szukaj_zamknij()
{
    // Leaving without a choice tells the caller nothing; the callback is dropped uncalled.
    g().wybrano = nullptr;
    if (ui::Surface* s = ui::try_surface(kWindow)) s->hide();
}

void eszukajkey_Click(int index)
{
    switch (index) {
    case 0: szukaj_wez(); return;
    case 1: {
        const int r = g().tabela.chosen();
        // With no row chosen a default item is passed on, so the full list opens even when nothing
        // matched.
        const szukanie::Pozycja p = r >= 0 && r < int(g().wyniki.size()) ? g().wyniki[size_t(r)] : szukanie::Pozycja{};
        szukaj_zamknij();
        wszystkie_pozycje(p);
        return;
    }
    case 2: szukaj_zamknij(); return;
    default: return;
    }
}

const std::vector<szukanie::Pozycja>& szukaj_wyniki() { return g().wyniki; }
int szukaj_wybrany() { return g().tabela.chosen(); }
