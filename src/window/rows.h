#pragma once
// The list of the main window: the program-wide list state, the row table that ties list
// positions, row controls and catalogue entries together, and the row renderer.
//
// List positions count the rows of the current list in build order over all pages
// (1..kMaxRows); control indices number the cells of a row: page·1000 + 1 + row in page.
// Handlers receive control indices; the selection and the current row are list positions
// (convert with control_position).
#include <array>
#include <string>

#include "catalogue/catalogue.h"
#include "ui/ui.h"

constexpr int kListPages = 8;                // page 1 the sets, 2..8 product categories
constexpr int kMaxRows = kMaxItem + kSlots;  // 999 item rows and up to 1000 set rows
constexpr int kMaxControl = 8999;            // page 8, row 999
constexpr int kPageRows = 1000;              // rows of one page (control numbering)
constexpr int kSetPage = 1;

// The page a row control lies on.
inline int control_page(int control) { return control / kPageRows; }

// Pick mode of the set composition: a component is being changed or one is being added.
enum class Pick { None = 0, Change = 1, Add = 2 };

struct ListState {
    // Page shown (1 sets, 2..8 products); while the page builder runs, 1 while it records
    // set rows and 2 while it records product and group rows.
    int tryb_listy = 1;
    // The category (page) last chosen, 1..8; other handlers pass it back to emeni_Click to
    // redraw the current page.
    int biezaca_kategoria = 1;
    int biezacy_wiersz = 0;                  // list position of the current row, 0 none
    int odswiezanie_zbiorcze = 0;            // 1 while a bulk redraw runs
    int kasa_naglowka = 0;                   // register whose dates and name the header shows
    int przesuniecie_listy = 0;              // vertical place of the shown page, pixels (0 top, < 0 up)
    int reszta_kolka = 0;                    // wheel delta short of a whole notch
    std::array<bool, 100> grupa_wypisana{};  // groups the page builder has written a row for
    // Pick mode of the set composition; a row clicked meanwhile is the pick.
    Pick tryb_wyboru = Pick::None;
    // The component list of the open set: [0] its slot code, [1..8] its components, [9] 0.
    std::array<int, 10> sklad{};
};

// The row table: list positions, row controls and catalogue entries of the rows built;
// cleared at the start of every build.
struct RowTable {
    int row_count = 0;
    std::array<int, kMaxRows + 1> row_control{};     // by list position
    std::array<ui::Rgb, kMaxRows + 1> row_colour{};  // base colour of the name cell
    std::array<int, kMaxRows + 1> row_selected{};    // 1 selected
    std::array<int, kMaxControl + 1> control_position{};
    std::array<int, kMaxControl + 1> control_item{};    // item of a product or group row
    std::array<int, kMaxControl + 1> control_slot{};    // slot code of a set row
    std::array<char, kMaxControl + 1> control_group{};  // 1: built as a group row
    // Control index of row r (0-based) of page p.
    std::array<std::array<int, kPageRows>, kListPages + 1> page_row_control{};
    std::array<int, kListPages + 1> page_rows{};  // rows on each page
    // Items and slots are kept apart: item 12 and slot code 12 are different rows.
    std::array<int, kMaxItem + 1> item_position{};
    std::array<int, kMaxItem + 1> item_page{};
    std::array<int, kSlots> slot_position{};
    std::array<int, kSlots> slot_page{};
};

extern ListState lista;
extern RowTable row_table;

// Both back to the start values.
void reset_list_state();
// Empties the row table (the page builder does this before it builds).
void clear_row_table();

// Range-checked readers of the row table: 0 outside the tables.
int control_position(int control);
int row_control(int position);
int control_item(int control);
int control_slot(int control);
int item_position(int item);
int slot_position(int code);
int item_page(int item);
int slot_page(int code);
bool row_is_selected(int position);
// True when any set of the catalogue has a price above the sum of its components.
bool any_invalid_set();

// Records one row just created by the page builder. mode is 1 for a set row (entry is a
// slot code) and 2 for a product or group row (entry is an item number); group is true for
// a group row. The row's base colour is read from its name cell.
void zapamietaj_wiersz(int position, int control, int page_row, int entry, int page, int mode, bool group = false);

// Draws row n (a list position). kBulkRedrawStart starts a bulk redraw (the side panel is
// left as it is until kBulkRedrawEnd); other values of 0 or less do nothing.
constexpr int kBulkRedrawStart = -1;
constexpr int kBulkRedrawEnd = -2;
void pokaz_wiersz(int n);

// Empties the side panel's captions and greys the promotion line.
void wyczysc_panel();

// Word of a sale-mode code (0..5) as the list shows it; empty for other codes.
std::string sale_mode_word(int code);

// Redraws every row of the list as one bulk redraw; the current row goes last.
void pokaz_wszystkie_wiersze();

// The page builder: empties the eight pages and creates every row anew (window/grid.cpp).
void buduj_wiersze();
