/*
 * Keeps the list's vertical offset in lista.przesuniecie_listy, in pixels from 0 at the top down
 * to a negative lowest value, and brings the page surface and the scroll bar into line with it. A
 * wheel step, a bar movement or a request to show a row works out an offset, clamps it and stores
 * it before the page is placed. The bar counts coarser units than pixels, so its end needs
 * separate handling in both directions.
 */
#include "window/scrolling.h"

#include <algorithm>

#include "core/numbers.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/grid.h"
#include "window/rows.h"

namespace {

constexpr int kNotchPixels = 20;  // one wheel notch
constexpr int kBarUnit = 40;      // pixels per scroll-bar unit
constexpr int kViewHeight = 545;  // the viewport "Rozi" as the window builds it

// The lowest offset of a page: its last row at the bottom of the viewport.
int page_lowest(int page)
{
    // A page number outside 1..kListPages counts as having no rows, so its lowest offset is 0 and
    // it cannot scroll.
    const int rows = page >= 1 && page <= kListPages ? row_table.page_rows[page] : 0;
    const ui::Surface* view = widok_listy();
    return lowest_offset(rows, page == 1 ? kSetRowHeight : kItemRowHeight, view ? view->height() : kViewHeight);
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

int lowest_offset(int rows, int row_height, int view_height) { return -std::max(rows * row_height - view_height, 0); }

int scrolled_offset(int offset, int lowest, int delta)
{
    // Only the sign of delta counts: 5 and 120 both move the page 20 pixels.
    offset += delta > 0 ? kNotchPixels : delta < 0 ? -kNotchPixels : 0;
    // std::clamp needs its bounds in order, so a positive lowest is taken as 0.
    return std::clamp(offset, std::min(lowest, 0), 0);
}

// Rounds up so that a partial unit can still be reached: lowest -455 gives (455 + 39) / 40 = 12.
int bar_maximum(int lowest) { return (std::max(-lowest, 0) + kBarUnit - 1) / kBarUnit; }

int bar_value(int offset, int lowest)
{
    // Rounding alone would miss the end: at -455, 455 / 40 = 11.375 gives 11, while the maximum is
    // 12.
    if (lowest < 0 && offset <= lowest) return bar_maximum(lowest);
    return int(core::round_half_away(-offset / double(kBarUnit)));
}

void przewin_o_krok(int page, int delta)
{
    const int lowest = page_lowest(lista.tryb_listy);
    lista.przesuniecie_listy = scrolled_offset(lista.przesuniecie_listy, lowest, delta);
    place_page(page);
    set_bar_quietly(bar_value(lista.przesuniecie_listy, lowest));
}

void przewin_Change()
{
    ui::ScrollBar* bar = dynamic_cast<ui::ScrollBar*>(ui::find_widget("przewin"));
    if (!bar) return;
    int offset = -(bar->value() * kBarUnit);
    // The last unit can overshoot the page: value 12 gives -480, which is clamped to a lowest
    // offset of -455.
    lista.przesuniecie_listy = std::clamp(offset, page_lowest(lista.tryb_listy), 0);
    place_page(lista.tryb_listy);
}

void przewin_na_gore(int page)
{
    lista.przesuniecie_listy = 0;
    lista.reszta_kolka = 0;
    place_page(page);
    if (auto* bar = dynamic_cast<ui::ScrollBar*>(ui::find_widget("przewin"))) {
        bar->blockSignals(true);
        bar->setMinimum(0);
        // The bar's lowest end shows the page's last row, as the wheel's does.
        bar->setMaximum(bar_maximum(page_lowest(page)));
        bar->setPageStep(18);
        bar->setSingleStep(1);
        bar->blockSignals(false);
        bar->set_value(0);
    }
}

void przewin_do(int y, int h)
{
    const ui::Surface* view = widok_listy();
    const int view_h = view ? view->height() : kViewHeight;
    const int lowest = page_lowest(lista.tryb_listy);
    int offset = lista.przesuniecie_listy;
    if (y + offset < 0) offset = -y;
    // With offset 0, y 600, h 30 and a view of 545, the offset becomes -85. This test runs last,
    // so a block taller than the view shows its bottom edge.
    if (y + h + offset > view_h) offset = view_h - y - h;
    offset = std::clamp(offset, std::min(lowest, 0), 0);
    if (offset == lista.przesuniecie_listy) return;
    lista.przesuniecie_listy = offset;
    place_page(lista.tryb_listy);
    set_bar_quietly(bar_value(offset, lowest));
}
