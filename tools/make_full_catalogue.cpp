// Writes a catalogue filled to capacity (999 items, all 120 menu slots, 99 groups).
//   make_full_catalogue <folder> [company register]
#include <cstdio>
#include <string>

#include "catalogue/catalogue.h"
#include "support/full_catalogue.h"

// Clears the global catalogue, points kat_ctx at two files named after company and register, and
// has write_full_files write them. The two names are given together or not at all.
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
    kat_ctx.biezaca_kasa = 1;
    kat_ctx.firma = firma;
    kat_ctx.kasa = kasa;
    // With the default names this is "produkty Pelny_Kasa1.baz", the name make_year_history looks
    // for under its own defaults.
    kat_ctx.plik_produkty = dir + "/produkty " + firma + "_" + kasa + ".baz";
    kat_ctx.plik_menu = dir + "/menu " + firma + "_" + kasa + ".baz";
    if (!write_full_files(kat_ctx.plik_produkty, kat_ctx.plik_menu)) {
        std::fprintf(stderr, "make_full_catalogue: cannot write into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
