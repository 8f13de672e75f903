// The list state, the row table and the row renderer.
#include "window/rows.h"

ListState lista;

namespace {

template <typename A>
int at(const A& table, int i)
{
    return i >= 0 && i < int(table.size()) ? table[size_t(i)] : 0;
}

}  // namespace

void reset_list_state()
{
    static const ListState fresh;
    lista = fresh;
}

void clear_row_table()
{
    lista.row_count = 0;
    lista.row_control.fill(0);
    lista.row_colour.fill(ui::Rgb{});
    lista.row_selected.fill(0);
    lista.control_position.fill(0);
    lista.control_item.fill(0);
    lista.control_slot.fill(0);
    lista.control_group.fill(0);
    for (auto& p : lista.page_row_control)
        p.fill(0);
    lista.page_rows.fill(0);
    lista.item_position.fill(0);
    lista.item_page.fill(0);
    lista.slot_position.fill(0);
    lista.slot_page.fill(0);
    lista.slot_control.fill(0);
}

int control_position(int control) { return at(lista.control_position, control); }
int row_control(int position) { return at(lista.row_control, position); }
int control_item(int control) { return at(lista.control_item, control); }
int control_slot(int control) { return at(lista.control_slot, control); }
int item_position(int item) { return at(lista.item_position, item); }
int slot_position(int code) { return at(lista.slot_position, code); }
int item_page(int item) { return at(lista.item_page, item); }
int slot_page(int code) { return at(lista.slot_page, code); }
bool row_is_selected(int position) { return at(lista.row_selected, position) != 0; }

bool any_invalid_set()
{
    for (int m : lista.bledne_zestawy)
        if (m > 0) return true;
    return false;
}

void zapamietaj_wiersz(int position, int control, int page_row, int entry, int page, int mode, bool group)
{
    if (position < 1 || position > kMaxRows || control < 0 || control > kMaxControl) return;
    lista.row_control[position] = control;
    lista.control_position[control] = position;
    if (page >= 1 && page <= kListPages && page_row >= 1 && page_row <= kPageRows) {
        lista.page_row_control[page][page_row - 1] = control;
        lista.page_rows[page] = page_row;
    }
    if (mode == 1) {
        lista.control_slot[control] = entry;
        lista.control_item[control] = 0;
        lista.control_group[control] = 0;
        if (entry >= 0 && entry < kSlots) {
            lista.slot_position[entry] = position;
            lista.slot_page[entry] = page;
            lista.slot_control[entry] = control;
        }
    } else {
        lista.control_slot[control] = 0;
        lista.control_item[control] = entry;
        lista.control_group[control] = group ? 1 : 0;
        if (entry >= 1 && entry <= kMaxItem) {
            lista.item_position[entry] = position;
            lista.item_page[entry] = page;
        }
    }
    if (const ui::Label* l = ui::find_label("enazwa", control))
        lista.row_colour[position] = l->back;
    lista.row_count = position;
}

void pokaz_wiersz(int n)
{
    if (n == -1) lista.odswiezanie_zbiorcze = 1;
    if (n == -2) lista.odswiezanie_zbiorcze = 0;
}

void pokaz_wszystkie_wiersze()
{
    pokaz_wiersz(-1);
    for (int n = 1; n <= lista.row_count; ++n)
        if (n != lista.biezacy_wiersz) pokaz_wiersz(n);
    if (lista.biezacy_wiersz >= 1 && lista.biezacy_wiersz <= lista.row_count)
        pokaz_wiersz(lista.biezacy_wiersz);
    pokaz_wiersz(-2);
}
