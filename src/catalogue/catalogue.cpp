#include "catalogue/catalogue.h"
#include "catalogue/reader.h"

#include <memory>

Catalogue kat;
CatalogueContext kat_ctx;

void reset_catalogue()
{
    // Built again in place: a temporary catalogue would take half a megabyte of stack, which
    // the process then keeps.
    std::destroy_at(&kat);
    std::construct_at(&kat);
    kat_ctx = CatalogueContext{};
    forget_photo_reports();
}

void usun_z_list(int v)
{
    for (int i = 0; i <= kat.highest_item && i <= kMaxItem; ++i) {
        auto& list = kat.items[i].linked_items;
        // Only the first 9 entries are examined; later entries move up with them.
        int out = 0;
        for (int k = 0; k < 9; ++k)
            if (list[k] != v) list[out++] = list[k];
        for (int k = out; k < 9; ++k) list[k] = 0;
    }
}

void usun_z_menu(int v)
{
    for (int a = 0; a <= kat.max_menu; ++a)
        for (int b = 0; b <= kat.max_row; ++b)
            for (int c = 0; c <= kat.max_col; ++c) {
                auto& items = kat.slots[slot_code(a, b, c)].items;
                for (int k = 0; k <= 7; ++k)
                    if (items[k] == v) items[k] = kRemovedEntry;
            }
}

namespace {

// Menu number of the first slot listing v in entries 0..7, or -1.
int find_in_menu(int v)
{
    for (int a = 0; a <= kat.max_menu; ++a)
        for (int b = 0; b <= kat.max_row; ++b)
            for (int c = 0; c <= kat.max_col; ++c) {
                const auto& items = kat.slots[slot_code(a, b, c)].items;
                for (int k = 0; k <= 7; ++k)
                    if (items[k] == v) return a;
            }
    return -1;
}

}  // namespace

int status_pozycji(int v)
{
    if (v < 0 || v > kMaxItem) return 0;
    const auto& item = kat.items[v];
    int menu = find_in_menu(v);
    if (menu >= 0) {
        int r = menu >= 4 ? menu : 2;
        if (item.receipt_name.empty()) r = 0;
        if (item.linked_items[0] > 0) r = -1;
        return r;
    }
    for (int i = 1; i <= kat.highest_item && i <= kMaxItem; ++i) {
        const auto& it = kat.items[i];
        if (it.linked_items[0] <= 0) continue;
        for (int k = 1; k <= 7 && it.linked_items[k] != 0; ++k) {
            if (it.linked_items[k] == v && find_in_menu(i) >= 0) return it.menu_slot >= 400 ? it.menu_slot / 100 : 3;
        }
    }
    int r = 0;
    if (item.linked_items[0] > 0) r = -1;
    if (!item.receipt_name.empty()) r = v < 10 ? 1 : -2;
    return r;
}
