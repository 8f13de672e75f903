/*
 * Moves the shown list page vertically and keeps the scroll bar in step. Wheel and bar share the
 * offset in lista.przesuniecie_listy: either path clamps it between lowest_offset and 0, stores it
 * and then places the page. Row counts come from lista.page_rows, so a page must be built before
 * przewin_na_gore sets the bar's range.
 */
#include "window/scrolling.h"

#include <algorithm>

#include "core/numbers.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"

namespace {

constexpr int kRowsInView = 15;   // rows that fit the viewport
constexpr int kNotchPixels = 20;  // one wheel notch
constexpr int kRowPixels = 35;    // room given to each row beyond the 15th
constexpr int kBarUnit = 40;      // pixels per scroll-bar unit

int shown_page_rows()
{
    int k = lista.tryb_listy;
    return k >= 1 && k <= kListPages ? lista.page_rows[k] : 0;
}

void place_page(int page)
{
    if (ui::Surface* s = strona(page)) s->move(s->x(), lista.przesuniecie_listy);
}

void set_bar_quietly(int v)
{
    if (QWidget* w = ui::find_widget("przewin"))
        if (auto* bar = dynamic_cast<ui::ScrollBar*>(w)) bar->set_value(v);
}

}  // namespace

// 20 rows give -(20 - 15) * 35 = -175; 15 or fewer give 0, so the page stays put.
int lowest_offset(int rows) { return -std::max(rows - kRowsInView, 0) * kRowPixels; }

int scrolled_offset(int offset, int rows, int delta)
{
    offset += delta > 0 ? kNotchPixels : delta < 0 ? -kNotchPixels : 0;
    return std::clamp(offset, lowest_offset(rows), 0);
}

int bar_value(int offset) { return int(core::round_half_away(-offset / double(kBarUnit))); }

void przewin_o_krok(int page, int delta)
{
    lista.przesuniecie_listy = scrolled_offset(lista.przesuniecie_listy, shown_page_rows(), delta);
    place_page(page);
    set_bar_quietly(bar_value(lista.przesuniecie_listy));
}

void przewin_Change()
{
    ui::ScrollBar* bar = dynamic_cast<ui::ScrollBar*>(ui::find_widget("przewin"));
    if (!bar) return;
    int offset = -(bar->value() * kBarUnit);
    // Bar units are coarser than rows: 17 rows allow -70, yet bar value 2 asks for -80, which is
    // cut back here.
    lista.przesuniecie_listy = std::clamp(offset, lowest_offset(shown_page_rows()), 0);
    place_page(lista.tryb_listy);
}

void przewin_na_gore(int page)
{
    lista.przesuniecie_listy = 0;
    lista.reszta_kolka = 0;
    place_page(page);
    if (auto* bar = dynamic_cast<ui::ScrollBar*>(ui::find_widget("przewin"))) {
        int rows = page >= 1 && page <= kListPages ? lista.page_rows[page] : 0;
        // Changing the range can alter the value, which would otherwise signal a scroll nobody
        // made.
        bar->blockSignals(true);
        bar->setMinimum(0);
        // The bar reaches exactly as far as the wheel does.
        bar->setMaximum(bar_value(lowest_offset(rows)));
        bar->setPageStep(18);
        bar->setSingleStep(1);
        bar->blockSignals(false);
        bar->set_value(0);
    }
}
