#pragma once
// The customer's price list: every product on a menu key and every set, by category, with
// its portion, price and allergens, a legend of the allergens, the company and the date of
// issue; laid out on A4 pages at 96 dpi, printed through the tags' printer path and saved as
// PDF.
#include <QSizeF>
#include <array>
#include <string>
#include <vector>

#include "catalogue/descriptions.h"
#include "core/dates.h"

struct Catalogue;
class QPainter;

namespace tags {

struct LiniaCennika {
    int nr = 0;             // item number; for a set its slot code
    bool zestaw = false;    // a set's line
    bool skladnik = false;  // a component under its set's line
    std::string nazwa, porcja, cena, alergeny, sklad;
};

struct GrupaCennika {
    std::string nazwa;
    std::vector<LiniaCennika> linie;
};

struct Cennik {
    std::string firma;
    core::Day wydany = 0;  // the date of issue
    core::Day od = 0;      // the prices are those that take effect then; 0: today's
    std::vector<GrupaCennika> grupy;
};

// The price list of `cat`: the items its keys sell (alone or in a set) grouped by their
// category (names 0..6 in `kategorie`, empty groups left out), by item number; then the sets
// ("Zestawy"), each followed by its components. With `nowe_ceny` the pending prices where
// an item has one, and `od` the catalogue's new-prices date.
Cennik sklad_cennika(const Catalogue& cat, const std::array<std::string, 7>& kategorie, const OpisyPozycji& opisy,
                     const std::string& firma, core::Day wydany, bool nowe_ceny);

// What lacks a portion: each item a key sells, then each set with such components (`nr` the
// first of them, `zestaw` the set's slot).
struct BrakPorcji {
    int nr = 0;
    int zestaw = -1;    // -1: an item
    std::string tekst;  // "12 Frytki" or "Zestaw Obiad: bez porcji 3, 12"
};
std::vector<BrakPorcji> braki_porcji(const Catalogue& cat, const OpisyPozycji& opisy);

// A price list laid out on pages of kPageWidth x kPageHeight (96 dpi).
class StronyCennika {
public:
    explicit StronyCennika(const Cennik& cennik);
    int count() const { return int(pages_.size()); }
    // Paints page `page` (0-based) at the painter's origin, white background included.
    void paint(QPainter& painter, int page) const;

    struct Text {
        double x = 0, y = 0, w = 0;  // y: the line's top
        std::string text;
        int style = 0;
        bool right = false;
    };
    const std::vector<std::vector<Text>>& pages() const { return pages_; }

private:
    std::vector<std::vector<Text>> pages_;
};

// Prints the pages as one job on the default printer; empty when printed, else the reason.
std::string drukuj_cennik(const StronyCennika& strony);
// Writes the pages as a PDF, replacing the file; false when it cannot be written.
bool zapisz_cennik_pdf(const StronyCennika& strony, const std::string& path);
// "<Desktop>/cennik <firma> <kasa> <YYYY-MM-DD>.pdf".
std::string plik_cennika(const std::string& firma, const std::string& kasa, core::Day day);

}  // namespace tags
