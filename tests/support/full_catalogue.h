#pragma once
// A catalogue filled to capacity (999 items, every slot of the menu grid with items,
// 99 groups), for tests, benchmarks and the capacity tool. Written and read back it comes
// out the same, with or without group mode.
#include <string>

struct Catalogue;

void fill_full_catalogue(Catalogue& k);

// The full catalogue in `kat` as register 1 (company `firma`, register `kasa`), its two files
// written into the current folder. False when they cannot be written.
bool write_full_register(const std::string& firma, const std::string& kasa);

// Sets each item's menu_slot as a read of the menu file would: the last slot listing it.
void derive_menu_slots(Catalogue& k);

// The full catalogue in `kat`, its files written as files of earlier versions hold it: a set
// with a discount of its own and no set price is stored at the sum of its items (the editor
// settles that price when it opens the register). False when they cannot be written.
bool write_full_files(const std::string& products, const std::string& menu);
