/*
 * Builds and drives a floating window that ties the price of one set to another. A build removes
 * the previous elements, remembers the slot, lays labels on the main window's overlay and lists
 * the items of the source set beside those of the current set. Clicks come back through one
 * handler, which acts on the element's index or tag and writes the switch or the source into the
 * slot's pricing_flags in memory; no save is called here. The remembered slot and last element
 * index are shared by all steps, so a build has to come before clicks mean anything.
 */
#include "sets/link_window.h"

#include <algorithm>
#include <cstdio>

#include "catalogue/catalogue.h"
#include "sets/composition.h"
#include "ui/ui.h"
#include "sets/details.h"

namespace {

const char* const kName = "powiazanie";
constexpr int kLeft = 285, kTop = 315, kWidth = 400;

int link_slot = -1;   // the set the window was opened for
// Elements are numbered 0 to last_index without gaps; removal and hiding rely on that. -1 means
// nothing is built, so their loops do not run.
int last_index = -1;  // last element built

std::string two_digits(int k)
{
    char b[16];  // room for any int
    std::snprintf(b, sizeof b, "%02d", k);
    return b;
}

bool valid_slot(int code) { return code >= 0 && code < kSlots; }

// x and y are relative to the window's corner, so moving the window takes only kLeft and kTop.
ui::Label& element(ui::Surface* s, int index, int x, int y, int w, int h, const std::string& caption)
{
    ui::Label& l = ui::create_label(s, kName, index, kLeft + x, kTop + y, w, h, caption);
    l.align = ui::Align::Center;
    return l;
}

void remove_elements()
{
    for (int i = 0; i <= last_index; ++i) ui::remove_label(kName, i);
    last_index = -1;
}

// Menu entry 0 is "brak" and entry n stands for codes[n - 1]: a pick of 2 stores codes[1]. A
// negative result leaves the source alone. The rebuild then redraws the source list from the new
// flag.
void choose_source()
{
    if (!valid_slot(link_slot)) return;
    std::vector<int> codes;
    int n = ui::popup(menu_zrodel(codes));
    if (n < 0 || n > static_cast<int>(codes.size())) return;
    kat.slots[link_slot].pricing_flags[1] = n == 0 ? 0 : codes[n - 1];
    powiazanie_buduj(link_slot);
}

}  // namespace

int powiazanie_zestaw() { return link_slot; }

// Each row beyond the first adds 30 pixels to the base of 115, and the longer list decides. Five
// source items and three current ones give s = 4, c = 2 and a height of 115 + 30 * 4 = 235. A
// source of fewer than two items counts as 0.
int wysokosc_powiazania(int source_items, int current_items)
{
    int s = source_items < 2 ? 0 : source_items - 1;
    int c = current_items - 1;
    return 115 + 30 * std::max(s, c);
}

std::string menu_zrodel(std::vector<int>& codes)
{
    codes.clear();
    std::string text = "brak";
    // Slot 000 is not offered: a source of 0 means "none".
    for (int menu = 0; menu <= 3; ++menu)
        for (int row = 0; row <= kat.max_row; ++row)
            for (int col = 0; col <= kat.max_col; ++col) {
                int code = slot_code(menu, row, col);
                if (code == 0 || code >= 400 || !jest_zestawem(kat.slots[code])) continue;
                // The code and its name are appended together, since choose_source() finds the
                // code by its place in the menu.
                codes.push_back(code);
                text += "|" + nazwa_zestawu(kat.slots[code]);
            }
    return text;
}

void powiazanie_buduj()
{
    int slot = biezacy_zestaw();
    if (slot < 0) return;
    powiazanie_buduj(slot);
}

// The parameter hides the function slot_code() inside this body.
void powiazanie_buduj(int slot_code)
{
    if (!valid_slot(slot_code)) return;
    QWidget* main = ui::main_window();
    if (!main) return;
    ui::on_click(kName, [](int index, int button) {
        if (button == 1) powiazanie_Click(index);
    });

    // Must run while last_index still holds the old count: the new set may have fewer rows, and
    // leftovers would stay on screen.
    remove_elements();
    link_slot = slot_code;
    const MenuSlot& set = kat.slots[slot_code];
    int source_code = set.pricing_flags[1];
    std::vector<int> S;
    if (source_code > 0 && valid_slot(source_code)) S = pozycje_zestawu(kat.slots[source_code]);
    std::vector<int> C = pozycje_zestawu(set);
    // s and c are the last row indexes. s = 0 means no source list is drawn and the left panel
    // asks for a set instead; c = -1, for an empty set, skips the row loop below.
    int s = S.size() < 2 ? 0 : static_cast<int>(S.size()) - 1;
    int c = static_cast<int>(C.size()) - 1;
    int hh = wysokosc_powiazania(static_cast<int>(S.size()), static_cast<int>(C.size()));

    ui::Surface* o = ui::overlay(main);
    ui::Label& back = element(o, 0, 0, 0, kWidth, hh, "");
    back.back = ui::rgb(160, 160, 160);
    back.border = 1;
    back.edge = 12;

    ui::Label& left = element(o, 1, 5, 35, 167, hh - 42, s == 0 ? "Wybierz zestaw" : "");
    left.font_size = 14;
    left.back = ui::rgb(200, 200, 200);
    left.border = 1;
    left.edge = 2;

    ui::Label& right = element(o, 2, 200, 35, 164, hh - 42, "");
    right.back = ui::rgb(240, 240, 240);
    right.border = 1;
    right.edge = 2;

    ui::Label& close = element(o, 3, 365, 5, 30, 30, " X");
    close.bold = true;
    close.font_size = 16;
    close.back = ui::rgb(254, 60, 60);
    close.fore = ui::rgb(255, 255, 255);

    ui::Label& button = element(o, 4, 64, 7, 250, 25, "Połącz ceny zestawów");
    // powiazanie_disp() takes the link state from this value, not from the slot, so it is set
    // before that call.
    button.value = set.pricing_flags[0];
    button.tag = "aktywacja";
    button.font_size = 10;
    button.border = 1;
    button.edge = 1;

    ui::Label& l5 = element(o, 5, 55, 42, 64, 20, "Zestaw: ");
    l5.font_size = 8;
    l5.back = ui::rgb(100, 180, 100);
    l5.fore = ui::rgb(255, 255, 255);

    ui::Label& l6 = element(o, 6, 251, 42, 64, 20, "Zestaw: ");
    l6.font_size = 8;
    l6.back = ui::rgb(100, 100, 180);
    l6.fore = ui::rgb(255, 255, 255);

    ui::Label& arrow = element(o, 7, 173, hh / 2 + 7, 26, 20, ">");
    arrow.bold = true;
    arrow.font_size = 12;

    // Element 7 is the last fixed one, so rows start at 8. Three source items and two current ones
    // take 8 to 10 and 11 to 12, making last_index 12.
    int index = 7;
    if (s > 0)
        for (int k = 0; k <= s; ++k) {
            ui::Label& l = element(o, ++index, 12, 40 + 30 * (k + 1), 150, 30, kat.items[S[k]].name);
            l.tag = "zrodlo";
            l.back = ui::rgb(200, 200, 200);
            l.font_size = 10;
        }
    for (int k = 0; k <= c; ++k) {
        ui::Label& l = element(o, ++index, 206, 40 + 30 * (k + 1), 150, 30, kat.items[C[k]].name);
        // The click handler recognises these rows by the "tabela" prefix, because their indexes
        // shift with the length of the source list.
        l.tag = "tabela" + two_digits(k);
        l.value = 0;
        l.back = ui::rgb(240, 240, 240);
        l.font_size = 10;
    }
    last_index = index;
    ui::label(kName, 0).value = last_index;
    powiazanie_disp();
    o->refresh_mask();
}

void powiazanie_disp()
{
    ui::Label* button = ui::find_label(kName, 4);
    ui::Label* back = ui::find_label(kName, 0);
    ui::Label* arrow = ui::find_label(kName, 7);
    ui::Label* promd = ui::find_label("promd");
    if (!button || !back || !arrow) return;
    // Linked: the button offers to unlink, in red; otherwise it offers to link, in green.
    struct Look {
        const char* caption;
        ui::Rgb button_back, button_fore;
        bool bold;
        ui::Rgb back_back, back_fore, arrow_back, arrow_fore, promd_back;
    };
    static const Look kLinked{"Rozłącz",
                              ui::rgb(255, 100, 100),
                              ui::rgb(255, 255, 255),
                              true,
                              ui::rgb(255, 255, 255),
                              ui::rgb(255, 0, 0),
                              ui::rgb(255, 255, 255),
                              ui::rgb(255, 100, 100),
                              ui::rgb(255, 50, 50)};
    static const Look kFree{"Połącz ceny zestawów", ui::rgb(100, 255, 100), ui::rgb(50, 50, 50),    false,
                            ui::rgb(160, 160, 160), ui::rgb(255, 255, 250), ui::rgb(220, 220, 220), ui::rgb(50, 50, 50),
                            ui::rgb(180, 180, 180)};
    // Only a value of exactly 1 is drawn as linked.
    const Look& look = button->value == 1 ? kLinked : kFree;
    button->caption = look.caption;
    button->back = look.button_back;
    button->fore = look.button_fore;
    button->bold = look.bold;
    back->back = look.back_back;
    back->fore = look.back_fore;
    arrow->back = look.arrow_back;
    arrow->fore = look.arrow_fore;
    // Unlike the three window elements, `promd` may be absent without stopping the restyling.
    if (promd) promd->back = look.promd_back;
    button->touch();
    back->touch();
    arrow->touch();
    if (promd) promd->touch();
}

// The labels, last_index and link_slot are kept, so powiazanie_zestaw() still names the slot after
// hiding.
void powiazanie_ukryj()
{
    // The main window may have been built anew since the window was last shown.
    for (int i = 0; i <= last_index; ++i) ui::try_show(kName, i, false);
    if (QWidget* main = ui::main_window()) ui::overlay(main)->refresh_mask();
}

bool powiazanie_otwarte()
{
    const ui::Label* back = last_index >= 0 ? ui::try_label(kName, 0) : nullptr;
    return back && back->visible;
}

void powiazanie_Click(int index)
{
    ui::Label* l = ui::find_label(kName, index);
    if (!l) return;
    if (index == 3) {
        powiazanie_ukryj();
    } else if (index == 4) {
        // The button's value and the slot's flag change together, keeping the look and the stored
        // switch in step.
        l->value = l->value == 0 ? 1 : 0;
        if (valid_slot(link_slot)) kat.slots[link_slot].pricing_flags[0] = l->value;
        powiazanie_disp();
    } else if (index == 1 || index == 5) {
        // The rebuild in choose_source() removes the clicked element, so `l` must not be used
        // after this call.
        choose_source();
    } else if (l->tag.rfind("tabela", 0) == 0) {
        if (l->value > 2) l->value = 0;
        powiazanie_disp();
    }
}
