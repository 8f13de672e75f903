/*
 * Turns a search hit into a click: checks the number, switches to the page it belongs to, looks up
 * its list position, scrolls there and calls enazwa_MouseDown. An item without a row of its own
 * may be reached through the row of its group.
 */
#include "editing/find.h"

#include "catalogue/catalogue.h"
#include "editing/row_clicks.h"
#include "ui/ui.h"
#include "window/category.h"
#include "window/grid.h"
#include "window/panel.h"
#include "window/rows.h"
#include "window/scrolling.h"

namespace {

// The list position of the group row that stands for item i, or 0.
int group_row_of(int i)
{
    const int g = kat.items[size_t(i)].group;
    if (!kat_ctx.tryb_grup || g < 1 || g > kMaxGroup) return 0;
    for (int n = 1; n <= row_table.row_count && n <= kMaxRows; ++n) {
        const int c = row_control(n);
        if (row_table.control_group[size_t(c)] && kat.items[size_t(control_item(c))].group == g) return n;
    }
    return 0;
}

}  // namespace

bool pokaz_pozycje(szukanie::Pozycja p)
{
    int page = 1;
    if (p.zestaw) {
        if (p.numer < 0 || p.numer >= kSlots) return false;
    } else {
        if (!item_exists(p.numer)) return false;
        // Page 1 holds the sets, so category 0 is page 2.
        page = kat.items[size_t(p.numer)].category + 2;
        if (page < 2 || page > kListPages) return false;
    }
    if (lista.tryb_listy != page || lista.biezaca_kategoria != page) emeni_Click(page);
    int n = p.zestaw ? slot_position(p.numer) : item_position(p.numer);
    bool in_group = false;
    if (n < 1 && !p.zestaw && szukanie::bez_wiersza(p.numer).empty()) {
        n = group_row_of(p.numer);
        in_group = n > 0;
    }
    if (n < 1) return false;
    const int c = row_control(n);
    in_group = in_group || row_table.control_group[size_t(c)];
    // Control indices count rows from 1 within blocks of kPageRows, so remainder 1 is the top row
    // with offset 0.
    const int page_row = c % kPageRows - 1;
    const int h = page == 1 ? kSetRowHeight : kItemRowHeight;
    przewin_do(page_row * h, h);
    // A plain left click at x 0 lies outside every click band, so it changes no price and opens no
    // price box.
    enazwa_MouseDown(c, 1, 0, 0, 0);
    if (in_group) {
        // Below the members: the heading's end lies under the promotion key.
        ui::Label& t = ui::label("eedit", panel::kLowerHeading);
        t.caption = "  W grupie: " + kat.items[size_t(p.numer)].name;
        t.touch();
    }
    return true;
}
