#include "editing/scrolling.h"

#include <algorithm>
#include <cstdlib>

#include "catalogue/catalogue.h"
#include "core/numbers.h"
#include "editing/context_menu.h"
#include "editing/editing.h"
#include "catalogue/price_rules.h"
#include "editing/undo.h"
#include "ui/ui.h"
#include "window/filters.h"
#include "window/build.h"
#include "window/category.h"
#include "window/rows.h"
#include "window/scrolling.h"

namespace {

constexpr int kNotch = 120;
constexpr int kModifiers = 7;  // Shift, Ctrl, Alt

// Whole notches in delta, counting the remainder of earlier small deltas (touchpads).
int notches(int delta)
{
    if ((delta > 0 && lista.reszta_kolka < 0) || (delta < 0 && lista.reszta_kolka > 0)) lista.reszta_kolka = 0;
    lista.reszta_kolka += delta;
    int n = lista.reszta_kolka / kNotch;
    lista.reszta_kolka -= n * kNotch;
    return n;
}

// The column of the row under (px, py) on page `page` that the modifier wheel changes: the
// cell whose horizontal extent holds px, wherever in the row's height the pointer is (the
// cells are lower than their row). Hidden cells count by their rectangle.
WheelColumn column_at(int page, int px, int py)
{
    if (page < 1 || page > kListPages) return WheelColumn::None;
    for (int r = 0; r < row_table.page_rows[page] && r < kPageRows; ++r) {
        int c = row_table.page_row_control[page][r];
        ui::Label* row = ui::find_label("enazwa", c);
        if (!row || py < row->y || py >= row->y + row->h) continue;
        for (const char* cell : {"enowacena", "erabat", "erodzaj", "ecenamax", "ecenamay"}) {
            ui::Label* l = ui::try_label(cell, c);  // item rows have no "erabat"
            if (l && l->w > 0 && l->h > 0 && px >= l->x && px < l->x + l->w) return wheel_column(cell, page == 1);
        }
        return WheelColumn::None;
    }
    return WheelColumn::None;
}

void wheel_edit(int page, int shift, int delta, int x, int y)
{
    if (kat_ctx.tryb_widoku == ViewMode::Printing || lista.biezacy_wiersz == 0) return;
    int step = wheel_step(shift, edycja.krok_roznicy);
    if (step == 0) return;
    WheelColumn col = column_at(page, x / ui::kTwips, y / ui::kTwips);
    if (col == WheelColumn::None) return;
    int c = row_control(lista.biezacy_wiersz);
    if (lista.tryb_listy == 1)
        undo::przed_zmiana_zestawu(control_slot(c));
    else
        undo::przed_zmiana_pozycji(control_item(c));
    bool changed = lista.tryb_listy == 1 ? wheel_slot(control_slot(c), col, step, delta)
                                         : wheel_item(control_item(c), col, step, delta, kat_ctx.tryb_grup);
    undo::po_zmianie();
    if (changed) pokaz_wiersz(lista.biezacy_wiersz);
}

// The price-step popup's rectangle in main-window pixels, edges included.
bool over_step_popup(int px, int py)
{
    // The label's position is relative to its own surface, so it goes through global coordinates
    // to reach those of efrm1.
    ui::Label* l = ui::find_label("kroklabel");
    QWidget* main = ui::find_widget("efrm1");
    if (!l || !l->visible || !l->surface || !main) return false;
    QPoint at = main->mapFromGlobal(l->surface->mapToGlobal(QPoint(l->x, l->y)));
    return px >= at.x() && px <= at.x() + l->w && py >= at.y() && py <= at.y() + l->h;
}

}  // namespace

void ww_MouseWheel(int page, int shift, int delta, int x, int y)
{
    int n = notches(delta);
    for (int k = 0; k < std::abs(n); ++k) {
        // A delta of 240 is applied as two steps of 120, so a fast turn passes through the same
        // values as a slow one.
        int d = n > 0 ? kNotch : -kNotch;
        if ((shift & kModifiers) == 0) {
            przewin_o_krok(page, d);
        } else {
            wheel_edit(page, shift, d, x, y);
        }
    }
}

// przesuniecie_listy is in pixels and x, y in twips, hence the factor. An offset of -40 puts the
// point 40 pixels further down the page.
void efrm3_MouseWheel(int shift, int delta, int x, int y)
{
    // The viewport's point in the shown page's own coordinates.
    ww_MouseWheel(lista.tryb_listy, shift, delta, x, y - lista.przesuniecie_listy * ui::kTwips);
}

void efrm1_MouseWheel(int shift, int delta, int x, int y)
{
    // Counted before the checks below, so the shared remainder moves on even when the event is
    // then ignored.
    int n = notches(delta);
    if (n == 0 || kat_ctx.tryb_widoku == ViewMode::Printing) return;
    if (!over_step_popup(x / ui::kTwips, y / ui::kTwips)) return;
    // A negative krok_edycji holds no step yet, so editing starts from the stored one.
    if (edycja.krok_edycji < 0) edycja.krok_edycji = filtry.krok_ceny;
    // With Shift a notch counts 1, otherwise 10.
    int notch = (shift & 1) ? 1 : 10;
    for (int k = 0; k < std::abs(n); ++k)
        edycja.krok_edycji = edited_step(edycja.krok_edycji, notch, n > 0 ? kNotch : -kNotch);
    filtry.krok_ceny = edycja.krok_edycji;
    if (ui::Label* l = ui::find_label("kroklabel")) {
        l->caption = tekst_kroku(filtry.krok_ceny);
        l->touch();
    }
}

void ww_KeyPress(int page, int key)
{
    if (key != 13) return;
    ui::Label* popup = ui::find_label("kroklabel");
    if (!popup || !popup->visible) return;
    kroklabel_c_Click();
}

void ww_Click(int page) { reset_listy(); }

void upa_UpClick() { przesun_pozycje(1); }
void upa_DownClick() { przesun_pozycje(2); }
