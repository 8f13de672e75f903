#include "editing/row_clicks.h"

#include <string>

#include "catalogue/catalogue.h"
#include "catalogue/group_sync.h"
#include "catalogue/writer.h"
#include "core/numbers.h"
#include "editing/context_menu.h"
#include "editing/editing.h"
#include "catalogue/price_rules.h"
#include "editing/side_panel.h"
#include "editing/typed_price.h"
#include "editing/undo.h"
#include "base/messages.h"
#include "base/saving.h"
#include "tags/composition.h"
#include "ui/ui.h"
#include "window/filters.h"
#include "window/category.h"
#include "window/rows.h"

namespace {

constexpr int kShift = 1;
constexpr int kCtrl = 2;

bool printing() { return kat_ctx.tryb_widoku == ViewMode::Printing; }

void make_current(int n)
{
    if (n < 1 || n > kMaxRows) return;
    row_table.row_selected[n] = 1;
    lista.biezacy_wiersz = n;
}

// The open set's component list from slot s.
void fill_sklad(int s)
{
    // Zeroed first, so that a slot code out of range leaves no components of the previous set.
    // Entry 0 holds the slot, entries 1 to 8 its components.
    lista.sklad.fill(0);
    lista.sklad[0] = s;
    if (s < 0 || s >= kSlots) return;
    for (int k = 0; k < 8; ++k) lista.sklad[k + 1] = kat.slots[s].items[k];
}

// What the list reset does for a click: editors closed and every selection cleared. Only
// the rows that were selected change, so only they are redrawn.
void clear_selection()
{
    ui::show("etb", 0, false);
    if (QWidget* w = ui::find_widget("eta")) w->hide();
    if (QWidget* w = ui::try_widget("eczas")) w->hide();  // built after the first paint
    wpis_ceny_zamknij();
    wyczysc_zaznaczenie();
}

void set_row_click(int c, int n, int shift, int x)
{
    int s = control_slot(c);
    clear_selection();
    make_current(n);
    fill_sklad(s);
    MenuSlot& slot = kat.slots[s];
    if (!printing()) {
        if ((shift & kCtrl) && filtry.tryb_kroku && kBandSetPrice.holds(x)) {
            undo::przed_zmiana_zestawu(s);
            slot.price = filtry.krok_ceny;
            undo::po_zmianie();
            clear_selection();
            return;
        }
        if (kBandPricingKind.holds(x) && kat_ctx.tryb_widoku == ViewMode::Editing && s < 400)
            slot.pricing_kind = next_pricing_kind(slot.pricing_kind);
        if (kBandSetMark.holds(x)) slot.slot_aux = slot.slot_aux == 0 ? 1 : 0;
    }
    pokaz_wiersz(n);
    pokaz_wybor(n);
    ustaw_tryb(kat_ctx.tryb_widoku);
}

void item_row_click(int c, int n, int shift, int x)
{
    int i = control_item(c);
    if (i < 1 || i > kMaxItem) return;
    CatalogueItem& it = kat.items[i];
    if ((shift & kCtrl) && kBandPriceStep.holds(x) && filtry.tryb_kroku && !printing()) {
        clear_selection();
        undo::przed_zmiana_pozycji(i);
        it.new_price = price_click_step(core::to_grosze(it.price), it.new_price, filtry.krok_ceny);
    } else if (lista.tryb_wyboru != Pick::None) {
        const CompositionStep finish =
            lista.tryb_wyboru == Pick::Change ? CompositionStep::ChangeFinish : CompositionStep::AddFinish;
        if (editing_hooks().change_component) editing_hooks().change_component(finish, c);
        return;
    } else if (!(shift & kShift)) {
        clear_selection();
    }
    edycja.ostatni_krok = filtry.krok_ceny;
    // Group 0 is no group.
    if (kat_ctx.tryb_grup && it.group > 0 && it.group <= kMaxGroup) kat.groups[it.group].new_price = it.new_price;
    undo::po_zmianie();
    make_current(n);
    pokaz_wiersz(n);
    pokaz_wybor(n);
    ustaw_tryb(kat_ctx.tryb_widoku);
}

// A caption such as "12,50" or "12.50 zł." read as whole grosze.
int caption_grosze(const std::string& caption)
{
    std::string t = caption;
    for (char& ch : t)
        if (ch == ',') ch = '.';
    return static_cast<int>(core::read_number(t) * 100);
}

// The menu of a right click is its row's, so that row becomes the current one first: a row
// of the selection keeps the selection (the menu's move acts on all of it), another row is
// selected alone. A pick of a set component in progress is left alone.
void select_for_menu(int n)
{
    if (lista.tryb_wyboru != Pick::None || (n == lista.biezacy_wiersz && row_is_selected(n))) return;
    if (!row_is_selected(n)) clear_selection();
    make_current(n);
    pokaz_wiersz(n);
    pokaz_wybor(n);
    ustaw_tryb(kat_ctx.tryb_widoku);
}

}  // namespace

void enazwa_MouseDown(int c, int button, int shift, int x, int y)
{
    int n = control_position(c);
    if (n < 1) return;
    if (button == 2) {
        select_for_menu(n);
        menu_wiersza(c);
        return;
    }
    if (button != 1) return;
    if (lista.tryb_listy == 1)
        set_row_click(c, n, shift, x);
    else
        item_row_click(c, n, shift, x);
    // A plain click in the pending-price column opens the box to type the price in, also where
    // the cell is hidden (no pending price) and the click reaches the row's name cell; Ctrl and
    // Shift clicks stay steps and selections.
    if (kBandNewPrice.holds(x) && (shift & 7) == 0 && lista.tryb_wyboru == Pick::None) wpisz_cene_wiersza(n);
}

void enazwb_MouseDown(int c, int button, int shift, int x, int y) { enazwa_MouseDown(c, button, shift, x, y); }
void ecena_MouseDown(int c, int button, int shift, int x, int y)
{
    enazwa_MouseDown(c, button, shift, x + kOffsetEcena, y);
}
void enowacena_MouseDown(int c, int button, int shift, int x, int y)
{
    enazwa_MouseDown(c, button, shift, x + kOffsetEnowacena, y);
}
void erabat_MouseDown(int c, int button, int shift, int x, int y)
{
    enazwa_MouseDown(c, button, shift, x + kOffsetErabat, y);
}
void ecenamaq_MouseDown(int c, int button, int shift, int x, int y)
{
    enazwa_MouseDown(c, button, shift, x + kOffsetEcenamaq, y);
}
void ecenamap_MouseDown(int c, int button, int shift, int x, int y)
{
    enazwa_MouseDown(c, button, shift, x + kOffsetEcenamap, y);
}
void ecenamay_MouseDown(int c, int button, int shift, int x, int y)
{
    enazwa_MouseDown(c, button, shift, x + kOffsetEcenamap, y);
}
void ecenamaz_MouseDown(int c, int button, int shift, int x, int y)
{
    enazwa_MouseDown(c, button, shift, x + kOffsetEcenamap, y);
}

void erodzaj_MouseDown(int c, int button, int shift, int x, int y)
{
    enazwa_MouseDown(c, button, shift, x + kOffsetErodzaj, y);
    if (!(shift & kCtrl) || printing()) return;
    int i = control_item(c);
    if (!item_exists(i)) return;
    int k = ui::popup("szt.|1/2|waga|max");
    if (k < 0 || k > 3) return;  // dismissed: the sale mode stays
    kat.items[i].sale_mode = k + 1;
    pokaz_wiersz(lista.biezacy_wiersz);
    powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit));
}

void ecenamax_MouseDown(int c, int button, int shift, int x, int y)
{
    ui::Label* cell = ui::find_label("ecenamax", c);
    ui::TextBox* box = dynamic_cast<ui::TextBox*>(ui::find_widget("etc"));
    // If the cell, its surface or the box is absent, the box stays as it was and the click still
    // selects the row below.
    if (cell && box && cell->surface && box->parentWidget()) {
        // Laid over the cell wherever the page has been scrolled to.
        QPoint at = box->parentWidget()->mapFromGlobal(cell->surface->mapToGlobal(QPoint(cell->x, cell->y)));
        box->setGeometry(at.x(), at.y(), cell->w, cell->h);
        box->set_value(core::money_text(caption_grosze(cell->caption) / 100.0));
        box->show();
        box->raise();
        // Typing goes into the box, also when a message window was the last one active.
        box->activateWindow();
        box->setFocus(Qt::MouseFocusReason);
        // The item is remembered by number, because another row may be current by the time Enter
        // is pressed.
        edycja.pozycja_maksimum = control_item(c);
    }
    enazwa_MouseDown(c, button, shift, x + kOffsetEcenamax, y);
}

void etc_LostFocus()
{
    if (QWidget* box = ui::find_widget("etc")) box->hide();
}

void etc_KeyPress(int key)
{
    if (key != 13) return;
    auto* box = dynamic_cast<ui::TextBox*>(ui::find_widget("etc"));
    if (!box || box->isHidden()) return;
    const std::string typed = box->value();
    const int i = edycja.pozycja_maksimum;
    // Hidden first: the message window below takes the focus.
    etc_LostFocus();
    if (!item_exists(i)) return;
    std::optional<int> grosze = typed_price(typed);
    if (!grosze) {
        komunikat_wynik(typed_price_refusal(typed));
        return;
    }
    undo::przed_zmiana_pozycji(i);
    kat.items[i].new_option_extra = *grosze;
    group_take_item(kat, i, kat_ctx.tryb_grup);
    undo::po_zmianie();
    int n = lista.biezacy_wiersz;
    if (n < 1 || control_item(row_control(n)) != i) n = item_position(i);
    pokaz_wiersz(n);
}

void etc_KeyDown(int key)
{
    if (key == 27) etc_LostFocus();
}

namespace {
void compose_tag_of(int c)
{
    // A control without an item number is taken as a set, whose component list is refilled before
    // its tag is composed.
    if (int i = control_item(c); i > 0) {
        tags::compose_item_tag(kat, i);
    } else {
        int s = control_slot(c);
        fill_sklad(s);
        tags::compose_set_tag(kat, s);
    }
}
}  // namespace

void pokaz_wybor(int n)
{
    int c = row_control(n);
    // A position without a control leaves the selection and the tag unchanged.
    if (c == 0) return;
    make_current(n);
    compose_tag_of(c);
}

void odswiez_cenowke()
{
    // Reads the current position without marking it, unlike pokaz_wybor, so a row whose flag was
    // cleared stays unmarked.
    int n = lista.biezacy_wiersz;
    if (n < 1 || n > kMaxRows) return;
    if (int c = row_control(n); c != 0) compose_tag_of(c);
}

void wyczysc_zaznaczenie()
{
    for (int n = 1; n <= row_table.row_count && n <= kMaxRows; ++n) {
        if (!row_table.row_selected[n]) continue;
        row_table.row_selected[n] = 0;
        pokaz_wiersz(n);
    }
}
