#pragma once
// The catalogue of one cash register: items, price groups, menu slots, menu names,
// header dates and the promotion block. Fixed tables indexed by number.
#include <array>
#include <string>
#include <vector>

#include "core/dates.h"

constexpr int kMaxItem = 999;     // items 1..999
constexpr int kLinkedItems = 20;  // linked items of one item
constexpr int kMaxGroup = 99;     // groups 1..99
constexpr int kSlots = 1000;      // slot codes 0..999
constexpr int kSlotFlags = 31;    // pricing flags 0..30
constexpr int kSlotItems = 1000;  // items of one slot 0..999
constexpr int kSlotHead = 20;     // entries every slot's list holds: the fixed positions in use
constexpr int kMenuNames = 10;
constexpr int kRemovedEntry = 9999;  // a removed entry of a slot's item list

enum SaleMode { kSaleNone = 0, kSaleSzt = 1, kSaleHalf = 2, kSaleWaga = 3, kSaleMax = 4 };

struct CatalogueItem {
    std::string name;  // empty: no item
    std::string photo_link;
    std::string price_text;
    double price = 0;  // złoty
    std::array<int, kLinkedItems> linked_items{};
    double discount = 0;
    std::string option_key;
    double option_value = 0;
    double option_extra = 0;
    std::string vat;
    std::string receipt_name;
    int category = 0;  // 0..6: list page category + 2
    int category_aux = 0;
    std::string tag_name;
    int new_price = 0;  // grosze, 0 = none
    double new_option_extra = 0;
    int new_option_value = 0;  // grosze
    int sale_mode = 0;         // SaleMode
    std::string weight;
    int promo_source = 0;  // >0 promoted; >1 also the mirrored item
    std::string promo_text;
    int group = 0;      // 0..99
    int menu_slot = 0;  // slot code whose list names this item

    bool operator==(const CatalogueItem&) const = default;
};

struct PriceGroup {
    int group_number = 0;
    std::string name;
    int new_price = 0;
    int promo_source = 0;
    double new_option_extra = 0;
    int new_option_value = 0;
    int sale_mode = 0;
    std::string weight;

    bool operator==(const PriceGroup&) const = default;
};

// How a set is priced, as the file stores it (MenuSlot::pricing_kind).
enum SetKind {
    kSetSum = 0,         // the sum of its components; the slot's price is the discount shown
    kSetDiscount = 1,    // the sum less a fixed discount
    kSetAdvertised = 2,  // a price of its own, below the sum
};

struct MenuSlot {
    double value = 0;  // not 0: the slot carries an item list
    std::string name;
    int price = 0;  // grosze
    int register_price = 0;
    int new_price = 0;
    int pricing_kind = kSetSum;
    std::array<int, kSlotFlags> pricing_flags{};
    int slot_aux = 0;
    std::string photo_link;
    std::string tag_name;
    // 0 or the list's end ends it, 9999 removed; grows past kSlotHead up to kSlotItems as read.
    std::vector<int> items = std::vector<int>(kSlotHead, 0);

    bool operator==(const MenuSlot&) const = default;
};

struct Catalogue {
    std::array<CatalogueItem, kMaxItem + 1> items;
    std::array<PriceGroup, kMaxGroup + 1> groups;
    int group_count = 0;
    std::vector<MenuSlot> slots = std::vector<MenuSlot>(kSlots);
    std::array<std::string, kMenuNames> menu_names;
    core::Day last_sent = 0;        // date of the prices last sent
    core::Day new_prices_date = 0;  // date the pending prices apply from
    std::string promo_block;        // with its "<" and ">"
    int highest_item = 0;
    int files_read = 0;
    // Upper bounds of the menu grid.
    int max_menu = 5, max_row = 3, max_col = 4;

    bool operator==(const Catalogue&) const = default;
};

// View mode of the main window. Printing locks the catalogue: the writer refuses to write.
// Other is only stored; neither look is applied.
enum class ViewMode { Editing = 0, Printing = 1, Other = 2 };

// Program state the catalogue's reader and writer depend on.
struct CatalogueContext {
    int biezaca_kasa = 0;  // current register 1..9, 0 = none
    ViewMode tryb_widoku = ViewMode::Editing;
    bool tryb_grup = false;     // group mode
    std::string plik_produkty;  // working products file
    std::string plik_menu;      // working menu file
    std::string firma;          // company of the current register
    std::string kasa;           // name of the current register
};

extern Catalogue kat;
extern CatalogueContext kat_ctx;

// Clears the catalogue and the context (tests).
void reset_catalogue();

inline int slot_code(int menu, int row, int col) { return menu * 100 + row * 10 + col; }
inline bool item_exists(int n) { return n >= 1 && n <= kMaxItem && !kat.items[n].name.empty(); }

void usun_z_list(int v);
void usun_z_menu(int v);
int status_pozycji(int v);
