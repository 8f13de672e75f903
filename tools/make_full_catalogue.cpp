// Writes a catalogue filled to capacity (999 items, all 120 menu slots, 99 groups).
//   make_full_catalogue <folder> [company register]
#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "support/full_catalogue.h"
#include "catalogue/set_pricing.h"
#include "catalogue/writer.h"
#include "core/files.h"

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: make_full_catalogue <folder> [company register]\n");
        return 2;
    }
    std::string dir = argv[1];
    std::string firma = argc == 4 ? argv[2] : "Pelny";
    std::string kasa = argc == 4 ? argv[3] : "Kasa1";
    reset_catalogue();
    fill_full_catalogue(kat);
    kat_ctx.biezaca_kasa = 1;
    kat_ctx.firma = firma;
    kat_ctx.kasa = kasa;
    kat_ctx.plik_produkty = dir + "/produkty " + firma + "_" + kasa + ".baz";
    kat_ctx.plik_menu = dir + "/menu " + firma + "_" + kasa + ".baz";
    // The sets as files of earlier versions hold them: a set with a discount of its own and no
    // set price stored at the sum of its items. Opening the register settles that price.
    std::vector<int> unsettled;
    for (int c = 0; c < kSlots; ++c) {
        const MenuSlot& s = kat.slots[size_t(c)];
        if (is_listed_set(s) && set_pricing(kat, c).kind == 1 && s.new_price == 0) unsettled.push_back(c);
    }
    normalise_sets(kat);
    for (int c : unsettled) kat.slots[size_t(c)].new_price = set_pricing(kat, c).sum;
    if (!core::write_file_atomic(kat_ctx.plik_produkty, products_bytes(kat, WriteMode::Edit)) ||
        !core::write_file_atomic(kat_ctx.plik_menu, menu_bytes(kat, WriteMode::Edit))) {
        std::fprintf(stderr, "make_full_catalogue: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
