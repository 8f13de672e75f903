#pragma once
// Damage of the two catalogue files: what a cut transfer, a broken disk or a file of the
// wrong kind leaves behind, told apart from the older layouts the reader accepts.
#include <optional>
#include <string>
#include <string_view>

enum class CatalogueFile { Products, Menu };

struct CatalogueDamage {
    CatalogueFile file;
    std::string problem;  // Polish, for the operator
};

// Bytes from the beginning of each file already known to hold no control byte (a read's scan
// looks for them on its way), so that the check looks only at the rest.
struct CleanPrefix {
    size_t products = 0;
    size_t menu = 0;
};

// nullopt for a file that is missing. Damage is: a NUL or control byte other than CR, LF and
// TAB; a record not closed before the end of the file; an empty products file beside a menu
// that lists items. The first damage found, products first; nullopt when there is none.
std::optional<CatalogueDamage> find_damage(std::optional<std::string_view> products,
                                           std::optional<std::string_view> menu, CleanPrefix clean = {});

// Damage of a pair from outside (a server's copy) before it replaces the working files:
// besides what find_damage finds, an empty file (the editor never writes one) and a products
// file that ends before products the menu lists (cut where a record ends).
std::optional<CatalogueDamage> find_pair_damage(std::string_view products, std::string_view menu);

// True when some slot of the menu file carries a list with at least one item.
bool menu_lists_items(std::string_view menu);
