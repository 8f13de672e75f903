#pragma once
// The difference of two catalogues, item by item, as the history, the review before sending
// and the carrying of changes show it. Pure functions of their inputs.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/descriptions.h"
#include "core/dates.h"

struct Catalogue;

namespace history {

enum class Field {
    CenyOd,  // the register's new-prices date (one line of its own)
    Nazwa,
    Cena,      // current price; of a set, its price
    NowaCena,  // pending price
    Vat,
    NazwaParagon,
    NazwaCenowka,
    Menu,  // the menu keys listing a product
    Grupa,
    SkladZestawu,
    Promocja,  // an item's promotion mark and text, or the register's schedule
    Porcja,    // a product's portion, allergens and composition, kept beside the files
    Alergeny,
    Sklad,
    Dodana,
    Usunieta,
};
// "Cena", "Nowa cena", "Ceny od", ... as the operator reads them.
const char* field_text(Field f);

// One product or set as compared.
struct Entry {
    bool set = false;  // a set (menu slot) rather than a product
    int number = 0;    // item number, or the set's slot code
    std::string name;
    long long price = 0;      // grosze
    long long new_price = 0;  // grosze, 0: none
    std::string vat, receipt_name, tag_name, menu, group, promotion;
    std::string composition;      // a set's items by name
    std::vector<int> components;  // ... and by number, as compared
    OpisPozycji opis;             // a product's description, when the snapshot was given them
};

// What of a catalogue the diff looks at: products by number, then sets by slot code.
struct Snapshot {
    core::Day new_prices_date = 0;
    std::string promo_block;
    std::vector<Entry> entries;
    const Entry* find(bool set, int number) const;
};

Snapshot snapshot_of(const Catalogue& k);
// The products' names by number (empty where none), to match descriptions with.
std::vector<std::string> product_names(const Snapshot& s);
// Puts each description on its product; the diff then compares them.
void add_descriptions(Snapshot& s, const OpisyPozycji& opisy);
// One product's or set's name, price and pending price as snapshot_of gives them (the rest
// of the entry left empty); nullopt when the catalogue has no such item.
std::optional<Entry> price_entry_of(const Catalogue& k, bool set, int number);
// The two files' bytes read as the editor reads them, without group reconciliation.
Snapshot snapshot_of_files(std::string_view produkty, std::string_view menu);
// Only every item's name, price and pending price of the files, products by number, then sets.
std::vector<Entry> price_entries_of_files(std::string_view produkty, std::string_view menu);

struct Change {
    Field field = Field::Cena;
    bool set = false;
    int number = 0;  // 0 for the register's own lines (Ceny od, the promotion schedule)
    std::string name;
    std::string before, after;                    // as shown: prices "12.50 zł", dates "YYYY-MM-DD", "brak" for none
    long long price_before = 0, price_after = 0;  // grosze, for Cena and Nowa cena
};

// Every difference from `before` to `after`: the register's lines first, then each entry's
// fields in the order of Field. A number whose name changed is one entry with a Nazwa line.
std::vector<Change> diff(const Snapshot& before, const Snapshot& after);

// How many products and sets have a price or pending price that differs (added and removed
// ones included).
int changed_prices(const std::vector<Change>& changes);

// "12.50 zł"
std::string price_text(long long grosze);

}  // namespace history
