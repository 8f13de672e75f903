#pragma once
// Finding any item of the register: products by number, name, receipt name or tag name,
// and sets by slot code or name, Polish letters matched with and without their marks;
// and what the lists of found items show of each.
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue.h"

namespace szukanie {

// A product (number 1..999) or a set (slot code 0..999).
struct Pozycja {
    bool zestaw = false;
    int numer = 0;
    bool operator==(const Pozycja&) const = default;
};

// Lower case, Polish letters without their marks ("Żurek" -> "zurek"); other text as it is.
std::string bez_znakow(std::string_view utf8);

// The catalogue's items prepared for matching once; each keystroke then only compares.
class Indeks {
public:
    void buduj(const Catalogue& k);
    // Every entry matching all the words of `tekst`, products by number, then sets by slot
    // code. A word of digits also matches the number. Empty text: nothing.
    std::vector<Pozycja> znajdz(std::string_view tekst) const;
    // Every entry, in the same order.
    const std::vector<Pozycja>& wszystkie() const { return pozycje_; }

private:
    std::vector<Pozycja> pozycje_;
    std::vector<std::string> teksty_;  // folded names, with the number at the front
};

// What a list of items shows in its columns.
std::string nazwa(const Catalogue& k, Pozycja p);
std::string kategoria(const Catalogue& k, Pozycja p);  // the page's name
std::string klawisz(const Catalogue& k, Pozycja p);    // "menu.wiersz.kolumna" of the key, or ""
// Products: the price and the pending price; sets as their rows show them: the sum of the
// components and the set's own price.
std::string cena(const Catalogue& k, Pozycja p);       // "14.00 zł"
std::string nowa_cena(const Catalogue& k, Pozycja p);  // "" for none
int cena_grosze(const Catalogue& k, Pozycja p);
int nowa_grosze(const Catalogue& k, Pozycja p);

// Why a product has no row on its page as the pages are built now (the menu filter and the
// group mode included); empty when it has one.
std::string bez_wiersza(int item);

}  // namespace szukanie
