#pragma once
// A catalogue filled to capacity (999 items, every slot of the menu grid with items,
// 99 groups), for tests, benchmarks and the capacity tool. Written and read back it comes
// out the same, with or without group mode.
struct Catalogue;

void fill_full_catalogue(Catalogue& k);

// Sets each item's menu_slot as a read of the menu file would: the last slot listing it.
void derive_menu_slots(Catalogue& k);
