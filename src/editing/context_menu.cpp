/*
 * Builds the pop-up menus of the list and carries out the chosen entry, and also moves a row up or
 * down. menu_wiersza offers one menu when lista.tryb_listy is 1 and another for item rows;
 * optional entries depend on which hooks are set and on the view mode. Rows, controls and items
 * are separate numberings: row_control leads from a row to its control and control_item from there
 * to the item. A rebuild or an exchange changes that mapping, so the current row and the selection
 * are set anew around it.
 */
#include "editing/context_menu.h"

#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "catalogue/writer.h"
#include "editing/editing.h"
#include "editing/item_move.h"
#include "editing/row_clicks.h"
#include "editing/side_panel.h"
#include "base/messages.h"
#include "base/saving.h"
#include "base/shell_state.h"
#include "ui/ui.h"
#include "window/filters.h"
#include "window/build.h"
#include "window/grid.h"
#include "window/groups.h"
#include "window/hooks.h"
#include "window/rows.h"

namespace {

const char* const kCells[] = {"enazwa",   "enazwb",   "efirma", "ecena",    "enowacena", "erodzaj",
                              "ecenamax", "ecenamay", "erabat", "ecenamap", "ecenamaq",  "ecenamaz"};

// Hides the cells of the present rows before their items change category; the rebuild that follows
// works out the rows afresh.
void hide_all_rows()
{
    for (int n = 1; n <= row_table.row_count && n <= kMaxRows; ++n) {
        int c = row_control(n);
        for (const char* cell : kCells) ui::try_show(cell, c, false);
    }
}

void positioning(int i)
{
    ustaw_tryb_grup(2);
    // Above the list viewport it lies over, or it could not be seen nor clicked.
    if (QWidget* upa = ui::find_widget("upa")) {
        upa->show();
        ui::raise_child(upa);
    }
    // The group switch rebuilt the list: the item's row is found again.
    int n = item_position(i);
    // The item may have no row in the rebuilt list; then nothing is selected.
    if (n < 1) return;
    wyczysc_zaznaczenie();
    row_table.row_selected[n] = 1;
    lista.biezacy_wiersz = n;
    pokaz_wiersz(n);
}

void move_to_category()
{
    int e = ui::popup(okno.menu_kategorii);
    if (e < 0 || e > 12 || e % 2 != 0) return;  // dismissed or a separator: nothing moves
    // Entries sit at even indexes with separators between them, so index 4 is category 2 and the
    // last, 12, is category 6.
    int category = e / 2;
    komunikat_staly("Przenoszenie...");
    hide_all_rows();
    for (int n = 1; n <= row_table.row_count && n <= kMaxRows; ++n) {
        if (!row_table.row_selected[n]) continue;
        // Moves every selected row, not just the one under the menu. The items must be looked up
        // before buduj_wiersze, while the row numbers still match the selection.
        int i = control_item(row_control(n));
        if (item_exists(i)) kat.items[i].category = category;
    }
    // Put back after the rebuild, so the list mode is the same as before whatever the rebuild
    // sets.
    int shown = lista.tryb_listy;
    buduj_wiersze();
    lista.tryb_listy = shown;
    // The old positions name other rows now.
    lista.biezacy_wiersz = 0;
    wyczysc_zaznaczenie();
    powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
    komunikat_staly("end");
}

// The item must exist; menu_wiersza checks that and asks the user first. The deletion is saved
// before the register is marked for opening, so the reload finds the item gone.
void delete_row_item(int i)
{
    delete_item(i);
    powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
    // The main loop reloads the register and rebuilds everything.
    shell.kasa_do_otwarcia = kat_ctx.biezaca_kasa;
}

}  // namespace

void menu_wiersza(int c)
{
    const char* const kNowyZestaw = "Nowy zestaw...";
    const char* const kHistoria = "Historia ceny";
    const char* const kZmiana = "Zmiana cen...";
    const char* const kCofnij = "Cofnij zmianę cen";
    // The price change of many rows: editing mode only.
    auto add_bulk = [&](std::vector<std::string>& entries) {
        if (!window_hooks().bulk_change || kat_ctx.tryb_widoku == ViewMode::Printing) return;
        entries.insert(entries.end(), {"-", kZmiana});
        // Undo is offered only when its check is set and answers yes, and so bulk_undo is reached
        // only then.
        if (window_hooks().bulk_undoable && window_hooks().bulk_undoable()) entries.push_back(kCofnij);
    };
    // Answers false for an entry that is not one of the two, so the caller goes on to its own.
    auto bulk_chosen = [&](const std::string& chosen) {
        if (chosen == kZmiana)
            window_hooks().bulk_change(0);
        else if (chosen == kCofnij)
            window_hooks().bulk_undo();
        else
            return false;
        return true;
    };
    if (lista.tryb_listy == 1) {
        const int s = control_slot(c);
        // The slot must lie within the table and the control must have a position; otherwise the
        // history entry is left out.
        const bool history = editing_hooks().price_history && s >= 0 && s < kSlots && control_position(c) > 0;
        std::vector<std::string> entries{"Drukowanie cen"};
        if (history) entries.insert(entries.end(), {"-", kHistoria});
        add_bulk(entries);
        const bool new_set = editing_hooks().new_set && kat_ctx.tryb_widoku == ViewMode::Editing;
        if (new_set) entries.insert(entries.end(), {"-", kNowyZestaw});
        int k = ui::popup(entries);
        // A dismissed menu gives a negative index.
        if (k < 0 || k >= int(entries.size())) return;
        // The first entries have fixed places: 0 is printing and, when history is offered, 1 is
        // its separator and 2 the history itself. Later ones shift with the options, so they are
        // compared by text.
        if (k == 0)
            ustaw_tryb(ViewMode::Printing);
        else if (history && k == 2)
            editing_hooks().price_history(true, s);
        else if (entries[size_t(k)] == kNowyZestaw)
            editing_hooks().new_set(s >= 0 && s < 400 ? s / 100 : 0);
        else
            bulk_chosen(entries[k]);
        return;
    }
    int i = control_item(c);
    std::vector<std::string> entries;
    // The entries that change an item are offered only when a row is current.
    if (lista.biezacy_wiersz > 0)
        entries = {"Pozycjonowanie",
                   "-",
                   "Drukowanie cen",
                   "-",
                   "Przenieś do..",
                   "-",
                   "Usuń " + (item_exists(i) ? kat.items[i].name : std::string())};
    else
        entries = {"Drukowanie cen"};
    if (editing_hooks().price_history && item_exists(i)) entries.insert(entries.end(), {"-", kHistoria});
    add_bulk(entries);
    int k = ui::popup(entries);
    if (k < 0 || k >= int(entries.size())) return;
    // Compared by text, because the optional entries have no fixed index. The reference stays
    // valid as long as `entries` is left unchanged.
    const std::string& chosen = entries[k];
    if (bulk_chosen(chosen)) return;
    if (chosen == "Drukowanie cen") {
        ustaw_tryb(ViewMode::Printing);
        return;
    }
    // Reading the history changes nothing: open in printing mode too.
    if (chosen == kHistoria) {
        editing_hooks().price_history(false, i);
        return;
    }
    // Everything else changes the catalogue, which printing mode locks.
    if (kat_ctx.tryb_widoku == ViewMode::Printing || !item_exists(i)) return;
    if (chosen == "Pozycjonowanie")
        positioning(i);
    else if (chosen == "Przenieś do..")
        move_to_category();
    else if (chosen.rfind("Usuń ", 0) == 0 && zapytaj("Usunąć " + kat.items[i].name + "?"))
        delete_row_item(i);
}

void przesun_pozycje(int d)
{
    int n = lista.biezacy_wiersz;
    if (n < 1 || (d != 1 && d != 2)) return;
    // 1 moves the item up and 2 moves it down; a step past the first or last row does nothing.
    int m = d == 1 ? n - 1 : n + 1;
    if (m < 1 || m > row_table.row_count) return;
    // Controls 2005 and 2006 both give 2 and may be exchanged; 2999 and 3000 give 2 and 3, so an
    // item never crosses to another page here.
    int cn = row_control(n), cm = row_control(m);
    // Rows of one page share the thousands of their control index.
    if (cn / 1000 != cm / 1000) return;
    int a = control_item(cn), b = control_item(cm);
    if (a < 1 || b < 1) return;
    // The current row and the selection follow the moved item to row m, so repeated calls carry
    // the same item further.
    lista.biezacy_wiersz = m;
    exchange_items(a, b);
    wyczysc_zaznaczenie();
    row_table.row_selected[m] = 1;
    // The menu tags go with the items, not with the rows.
    pokaz_znacznik_menu(n);
    pokaz_znacznik_menu(m);
    pokaz_wiersz(n);
    pokaz_wiersz(m);
}

void menu_pustego_miejsca()
{
    if (!editing_hooks().new_set || kat_ctx.tryb_widoku != ViewMode::Editing || lista.tryb_listy != kSetPage) return;
    // The menu has a single entry, so 0 is the only choice and a dismissed menu does nothing.
    if (ui::popup(std::vector<std::string>{"Nowy zestaw..."}) == 0) editing_hooks().new_set(0);
}
