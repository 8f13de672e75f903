#pragma once
#include <string>

struct Catalogue;
struct CatalogueItem;

// Writes both catalogue files in mode "edit", "fix" or "fixex".
// False when the writer refuses or a file cannot be written; nothing half-written is left.
bool zapisz_katalog(const std::string& mode);

void rodzaj_na_opcje(int item, int sale_mode);
int opcja_na_rodzaj(int item);

// The same on one item.
void rodzaj_na_opcje(CatalogueItem& it, int sale_mode);
int opcja_na_rodzaj(const CatalogueItem& it);

enum class WriteMode { Edit, Fix, FixEx };

// The file contents in cp1250. The export modes first set each written item's option
// from its sale mode (rodzaj_na_opcje), which is why the products form takes the catalogue
// to change.
std::string products_bytes(Catalogue& k, WriteMode mode);
std::string menu_bytes(const Catalogue& k, WriteMode mode);
