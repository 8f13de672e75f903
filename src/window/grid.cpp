// The page builder: the grid rows of the eight list pages.
#include "window/grid.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core/numbers.h"
#include "base/messages.h"
#include "base/shell_state.h"
#include "window/build.h"
#include "window/filters.h"

using ui::rgb;
using ui::Rgb;

namespace {

constexpr Rgb kGroupRow = rgb(0, 225, 225);
constexpr Rgb kItemRow = rgb(245, 245, 245);
constexpr Rgb kChanged = rgb(0, 255, 100);
constexpr Rgb kTagText = rgb(140, 140, 140);
constexpr Rgb kSetRows[2] = {rgb(230, 255, 230), rgb(220, 220, 255)};
constexpr Rgb kPromoTag = rgb(100, 150, 255);
constexpr Rgb kWhite = rgb(255, 255, 255);

// How much of a row's name strip the name may use: up to the price cell (item rows: 190 - 20;
// set rows: 200 - 20), or up to the menu tag when an item row shows one (190 - 20 - 53).
constexpr int kItemNameWidth = 170;
constexpr int kItemNameBesideTag = 117;
constexpr int kSetNameWidth = 180;

// Places the cells of one row: x is relative to a cursor that moves by each cell's step.
struct RowCursor {
    ui::Surface* page;
    int control;
    int top;
    int x = 0;

    ui::Label& put(const char* name, int dx, int dy, int w, int h, int step, const std::string& caption = "")
    {
        ui::Label& l = ui::create_label(page, name, control, x + dx, top + dy, w, h, caption);
        x += step;
        return l;
    }
};

// Removes every control of page p.
void empty_page(ui::Surface* page)
{
    if (!page) return;
    std::vector<std::pair<std::string, int>> cells;
    cells.reserve(page->labels().size());
    for (const ui::Label* l : page->labels())
        if (l) cells.emplace_back(l->name, l->index);
    for (const auto& [name, index] : cells) ui::remove_label(name, index);
}

// The tag of an item row that names the upper menu (status 4 or 5) the item is on.
void menu_tag(ui::Surface* page, int control, int x, int y, int status)
{
    ui::Label& tag = ui::create_label(page, "efirma", control, x, y, 53, 16, kat.menu_names[size_t(status - 3)]);
    tag.align = ui::Align::Center;
    tag.fore = kTagText;
    tag.back = menu_tag_colour(status);
}

// The status an item row's tag shows under menu filter f (0: no tag): items of the upper
// menus are listed as such when the filter lets them.
int tag_status(int s, int f)
{
    const bool upper = ((f == 0 || f == 2) && s == 4) || ((f == 0 || f == 3) && s == 5);
    return upper ? s : 0;
}

// Templates A and C (group rows) and B and D (item rows). status >= 4: a D row with its
// menu tag inside the name strip, just before the price. A cell a row kind does not use is
// not made at all (the set rows' cells, and the tag of other rows): a page holds a thousand rows.
void item_row(RowCursor& r, int n, int i, bool group, int status)
{
    const CatalogueItem& it = kat.items[size_t(i)];
    ui::Label& nazwa =
        r.put("enazwa", 0, 0, 460, group ? 29 : 30, 190, group ? "" : core::num_text(n) + ".  " + it.name);
    nazwa.back = group ? kGroupRow : kItemRow;
    nazwa.border = 0;
    // The name keeps clear of the cells drawn over the strip: the price, and the menu tag.
    nazwa.text_w = !group && status >= 4 ? kItemNameBesideTag : kItemNameWidth;
    if (!group && status >= 4) menu_tag(r.page, r.control, r.x - 20 - 53, r.top + 8, status);
    ui::Label& cena = r.put("ecena", -20, 8, 50, 16, 50);
    cena.align = ui::Align::Right;
    cena.back = nazwa.back;
    ui::Label& nowa = r.put("enowacena", 0, 6, 50, 18, 50);
    nowa.back = kChanged;
    nowa.align = ui::Align::Right;
    nowa.border = 0;
    nowa.visible = false;
    ui::Label& rodzaj = r.put("erodzaj", 15, 6, 35, 18, 55);
    rodzaj.back = nazwa.back;
    rodzaj.align = ui::Align::Center;
    rodzaj.visible = !group;
    ui::Label& maxi = r.put("ecenamax", 0, 6, 50, 18, 50);
    maxi.align = ui::Align::Center;
    maxi.visible = false;
    ui::Label& mini = r.put("ecenamay", 8, 6, 50, 18, 50);
    mini.align = ui::Align::Center;
    mini.visible = false;
}

// A small marker square of set rows.
void marker(ui::Label& l, Rgb back)
{
    l.back = back;
    l.fore = rgb(0, 0, 0);
    l.align = ui::Align::Left;
    l.border = 1;
}

// Templates E (menus 0..3) and F (menus 4 and 5); no "erodzaj", and "efirma" only in F.
void set_row(RowCursor& r, Rgb back, int code)
{
    const bool upper = code >= 400;
    ui::Label& nazwa = r.put("enazwa", 0, 0, 460, 35, 0);
    nazwa.multiline = true;
    nazwa.font_size = 10;
    nazwa.back = back;
    nazwa.text_w = kSetNameWidth;
    ui::Label& nazwb = r.put("enazwb", 0, 18, 170, 14, 200, " ");
    nazwb.font_size = 8;
    nazwb.fore = rgb(0, 100, 255);
    nazwb.back = back;
    ui::Label& cena = r.put("ecena", -20, 8, 50, 15, 50);
    cena.align = ui::Align::Right;
    cena.back = back;
    ui::Label& nowa = r.put("enowacena", -10, 8, 54, 15, 50);
    nowa.visible = false;
    nowa.back = kChanged;
    nowa.align = ui::Align::Center;
    nowa.border = 0;
    ui::Label& rabat = r.put("erabat", 5, 8, 45, 15, 50);
    rabat.visible = false;
    rabat.align = ui::Align::Center;
    marker(r.put("ecenamaq", 18, 11, upper ? 60 : 10, 10, 0), back);
    ui::Label& maxi = r.put("ecenamax", upper ? 18 : 0, 8, upper ? 30 : 45, 15, 50);
    maxi.visible = false;
    maxi.back = kChanged;
    maxi.align = ui::Align::Right;
    ui::Label& box = r.put("ecenamaz", 18, 11, 10, 10, 0);
    marker(box, back);
    box.visible = false;
    ui::Label& mini = r.put("ecenamay", 0, 0, 0, 0, 0);
    mini.back = kPromoTag;
    mini.fore = kWhite;
    mini.align = ui::Align::Center;
    // Template F keeps the tag cell's step but gives it no size.
    ui::Label& tag = r.put("ecenamap", 4, 8, upper ? 0 : 45, upper ? 0 : 15, 50, upper ? "" : "Promocja");
    tag.visible = false;
    tag.back = kPromoTag;
    tag.fore = kWhite;
    tag.align = ui::Align::Center;
    if (upper) {
        int m = code / 100;
        ui::Label& firma = r.put("efirma", -105, 8, 53, 17, 0, kat.menu_names[size_t(m - 3)]);
        firma.align = ui::Align::Center;
        firma.fore = kTagText;
        firma.back = m == 4 ? rgb(back.r - 1, back.g - 1, back.b - 1) : menu_tag_colour(m);
    }
}

// Creates row `position` on page p and hands it to the row table and the renderer.
struct Builder {
    int position = 0;  // running row number over all pages
    bool ctrl = false;

    void row(ui::Surface* page, int p, int page_row, int height, int entry, int mode, bool group,
             const std::function<void(RowCursor&)>& make)
    {
        if (position >= kMaxRows || page_row >= kPageRows) return;
        ++position;
        RowCursor r{page, p * 1000 + 1 + page_row, page_row * height};
        make(r);
        zapamietaj_wiersz(position, r.control, page_row + 1, entry, p, mode, group);
        pokaz_wiersz(position);
    }
};

}  // namespace

void pokaz_znacznik_menu(int n)
{
    const int c = row_control(n);
    const int i = control_item(c);
    if (c <= 2000 || i < 1 || row_table.control_group[size_t(c)]) return;  // set and group rows have none
    ui::Label* name = ui::try_label("enazwa", c);
    const ui::Label* price = ui::try_label("ecena", c);
    if (!name || !price) return;
    const int status = tag_status(status_pozycji(i), filtry.filtr_menu);
    name->text_w = status ? kItemNameBesideTag : kItemNameWidth;
    name->touch();
    if (status)
        menu_tag(name->surface, c, price->x - 53, price->y, status);
    else if (ui::try_label("efirma", c))
        ui::remove_label("efirma", c);
}

Rgb menu_tag_colour(int status)
{
    switch (status) {
    case 4: return rgb(255, 255, 255);
    case 5: return rgb(255, 245, 235);
    case 6: return rgb(235, 255, 235);
    case 7: return rgb(235, 235, 255);
    case 8: return rgb(255, 255, 235);
    case 9: return rgb(255, 235, 255);
    default: return rgb(240, 240, 240);
    }
}

void buduj_wiersze()
{
    if (kat_ctx.biezaca_kasa == 0) return;
    lista.grupa_wypisana.fill(false);
    clear_row_table();
    const int shown = lista.tryb_listy;
    const int f = filtry.filtr_menu;
    const bool ctrl = (ui::shift_state() & 2) != 0;

    // The status of each item once per build: it searches the whole menu.
    const int highest = std::min(kat.highest_item, kMaxItem);
    std::vector<int> status(size_t(highest) + 1, 0);
    for (int i = 1; i <= highest; ++i)
        if (!kat.items[size_t(i)].name.empty()) status[size_t(i)] = status_pozycji(i);

    Builder b;
    pokaz_wiersz(kBulkRedrawStart);
    lista.tryb_listy = 2;
    for (int p = 2; p <= kListPages; ++p) {
        ui::Surface* page = strona(p);
        empty_page(page);
        int page_row = 0;
        for (int i = 1; i <= highest; ++i) {
            const CatalogueItem& it = kat.items[size_t(i)];
            if (it.name.empty() || it.category != p - 2) continue;
            const int s = status[size_t(i)];
            const bool main_menus = (f == 0 || f == 1) && s >= 1 && s <= 3;
            const bool upper = tag_status(s, f) != 0;
            if (!main_menus && !upper) continue;
            bool group = false;
            if (it.group > 0 && it.group <= kMaxGroup && kat_ctx.tryb_grup) {
                if (lista.grupa_wypisana[size_t(it.group)]) continue;
                lista.grupa_wypisana[size_t(it.group)] = true;
                group = true;
            }
            const int n = b.position + 1;
            b.row(page, p, page_row, kItemRowHeight, i, 2, group, [&](RowCursor& r) {
                if (ctrl && !group && main_menus) komunikat("mod" + core::num_text(r.control));
                item_row(r, n, i, group, upper ? s : 0);
            });
            ++page_row;
        }
        ustaw_wysokosc_strony(p, page_row * kItemRowHeight);
    }

    lista.tryb_listy = 1;
    ui::Surface* page = strona(1);
    empty_page(page);
    int page_row = 0;
    int toggle = 0;
    for (int c = 0; c < kSlots; ++c) {
        const MenuSlot& slot = kat.slots[size_t(c)];
        if (!((slot.value > 0 && slot.items[1] > 0) || !slot.name.empty())) continue;
        const int m = c / 100;
        const bool row = c < 400 ? (f == 0 || f == 1) : (f == 0 || m - 2 == f);
        if (!row) continue;
        const Rgb back = kSetRows[toggle];
        toggle = 1 - toggle;
        b.row(page, 1, page_row, kSetRowHeight, c, 1, false, [&](RowCursor& r) { set_row(r, back, c); });
        ++page_row;
    }
    ustaw_wysokosc_strony(1, page_row * kSetRowHeight);

    lista.tryb_listy = shown;
    pokaz_wiersz(kBulkRedrawEnd);
    wyczysc_panel();
}
