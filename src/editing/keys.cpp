/*
 * Maps key presses of the main window to actions. klawisz_okna() tries the modifier combinations
 * first, then the plain keys, and returns true when the key is used up; the registered handler
 * then sets the event's key to 0. Arrow and page keys go through move_row(), which imitates a row
 * click, while Enter and Escape depend on what is open: a price box, the step popup, a panel or
 * just the list.
 */
#include "editing/keys.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "editing/row_clicks.h"
#include "editing/side_panel.h"
#include "editing/typed_price.h"
#include "editing/undo.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/filters.h"
#include "window/grid.h"
#include "window/hooks.h"
#include "window/rows.h"
#include "window/scrolling.h"

namespace {

constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

bool step_popup_open()
{
    ui::Label* l = ui::try_label("kroklabel");
    return l && l->visible;
}

// Rows of the shown page in their order, and where the current row is among them (-1 none).
int place_on_page(int page)
{
    for (int r = 0; r < row_table.page_rows[page] && r < kPageRows; ++r)
        if (control_position(row_table.page_row_control[page][r]) == lista.biezacy_wiersz) return r;
    return -1;
}

// Moves the current row by `by` rows of the shown page, as a plain click on it does.
bool move_row(int by)
{
    const int page = lista.tryb_listy;
    if (page < 1 || page > kListPages || row_table.page_rows[page] == 0) return false;
    if (lista.tryb_wyboru != Pick::None) return false;  // a click now would pick a component
    const int at = place_on_page(page);
    // With no current row on the page, down starts at the first row and up at the last. Otherwise
    // the target is clamped: with 12 rows, 8 down from index 7 gives 15 and so 11.
    int to = at < 0 ? (by > 0 ? 0 : row_table.page_rows[page] - 1) : at + by;
    to = std::clamp(to, 0, row_table.page_rows[page] - 1);
    // At the edge the key still counts as used, but no click is made.
    if (to == at) return true;
    const int c = row_table.page_row_control[page][to];
    enazwa_MouseDown(c, 1, 0, 0, 0);
    if (ui::Label* l = ui::try_label("enazwa", c)) przewin_do(l->y, l->h);
    return true;
}

int page_of_rows()
{
    const ui::Surface* view = widok_listy();
    const int h = lista.tryb_listy == kSetPage ? kSetRowHeight : kItemRowHeight;
    // One row less than fits, so a row of the old view can stay visible after a jump; at least 1,
    // or the key would not move at all in a low view.
    return std::max((view ? view->height() : 545) / h - 1, 1);
}

void cancel()
{
    wpis_ceny_zamknij();
    if (step_popup_open()) kroklabel_c_Click();
    // While a pick is pending move_row() refuses to move, so Escape has to end it.
    lista.tryb_wyboru = Pick::None;
    ui::try_show("etb", 0, false);
    for (const char* box : {"eta", "etc", "eczas"})
        if (QWidget* w = ui::try_widget(box)) w->hide();
    wyczysc_zaznaczenie();
}

// The panel over the main window that takes Escape and Enter, nullptr when none is open.
const WindowHooks::Panel* open_panel()
{
    const auto& panels = window_hooks().panels;
    // Searched from the back: of several open panels the one registered last gets the key.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        if (it->open && it->open()) return &*it;
    return nullptr;
}

// A price box or the step popup goes first; then the panel.
bool entry_open() { return wpis_ceny_otwarty() || step_popup_open(); }

bool editing() { return kat_ctx.tryb_widoku == ViewMode::Editing; }

}  // namespace

bool klawisz_okna(int key, int shift)
{
    const int mods = shift & (kShift | kCtrl | kAlt);
    if (mods == kAlt && key >= '0' && key <= '7') {
        // Index 1 is the set page, so Alt+0 gives 1, Alt+1 gives 2 and Alt+7 gives 8.
        ui::click("emeni", key == '0' ? 1 : key - '0' + 1);
        return true;
    }
    if (mods == kAlt && key == 'S') {
        // Outside the editing mode the key is used up without effect.
        if (editing()) ui::click("edata", header::kServer);
        return true;
    }
    if (mods == kCtrl) {
        switch (key) {
        case 'E': ui::click("end_druk"); return true;
        case 'D': ui::click("end_druk2"); return true;
        case 'P':
            if (!editing()) ui::click("edata", header::kPrint);
            return true;
        case 'K': ui::click("edata", header::kRegister); return true;
        case 'F':
            if (window_hooks().search) window_hooks().search();
            return true;
        case 'Z': undo::cofnij(); return true;
        case 'Y': undo::ponow(); return true;
        default: return false;
        }
    }
    if (mods == (kCtrl | kShift) && key == 'Z') {
        undo::ponow();
        return true;
    }
    if (mods != 0) return false;
    switch (key) {
    case 38: return move_row(-1);
    case 40: return move_row(1);
    case 33: return move_row(-page_of_rows());
    case 34: return move_row(page_of_rows());
    case 13:
        if (step_popup_open()) return false;  // Enter closes the step popup there
        // While a price box is open p is null, so Enter goes to the current row and not to an open
        // panel.
        if (const WindowHooks::Panel* p = entry_open() ? nullptr : open_panel(); p && p->enter) {
            p->enter();
            return true;
        }
        return lista.biezacy_wiersz > 0 && wpisz_cene_wiersza(lista.biezacy_wiersz);
    case 27:
        if (const WindowHooks::Panel* p = entry_open() ? nullptr : open_panel()) {
            p->close();
            return true;
        }
        cancel();
        return true;
    default: return false;
    }
}

void podlacz_klawisze()
{
    auto handler = [](ui::Event& e) {
        if (klawisz_okna(e.key, e.shift)) e.key = 0;
    };
    for (const char* name : {"efrm1", "efrm3", "ww", "efrm2"}) ui::on(name, ui::Ev::KeyDown, handler);
}
