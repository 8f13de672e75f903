#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "core/result.h"

// How the catalogue is written: Edit the working files; Fix the export copies beside them
// and FixEx the unattended conversion's files in the company/register folder, both with the
// pending prices in place of the current ones.
enum class WriteMode { Edit, Fix, FixEx };
// The mode's word in the debug log: "edit", "fix", "fixex".
const char* write_mode_word(WriteMode mode);

// Both files' bytes as a write made them.
struct CatalogueBytes {
    std::string products, menu;
    bool operator==(const CatalogueBytes&) const = default;
};

// What a write came to. Failed without a reason: the writer refused and wrote nothing.
// Failed with one ("<why>: <file>"): `file` could not be written, `code` (and `error`) is the
// system's error number; the operation that saved tells the operator.
struct SaveResult : core::Result {};

// Writes both catalogue files in the given mode; with `written`, hands back their bytes.
// Nothing half-written is left, and the writer stops at a file that could not be written,
// so the menu file is never written after a failed products file.
// An Edit write of a register whose files were missing at reading and whose catalogue is
// still empty is refused: it would create empty files that read as a valid price list.
SaveResult zapisz_katalog(WriteMode mode, CatalogueBytes* written = nullptr);
// While one lives, zapisz_katalog refuses: nothing overwrites the files the operator is
// being asked about.
class WstrzymanieZapisu {
public:
    WstrzymanieZapisu();
    ~WstrzymanieZapisu();
    WstrzymanieZapisu(const WstrzymanieZapisu&) = delete;
    WstrzymanieZapisu& operator=(const WstrzymanieZapisu&) = delete;
};
// A write that failed on a file, not one the writer refused.
inline bool nie_zapisano(const core::Result& r) { return !r.ok && !r.reason.empty(); }
// No item and no menu slot in use.
bool katalog_pusty(const Catalogue& k);

// Saves the working catalogue and reads it back, as edits that are applied through the files
// do. A save that failed on a file (nie_zapisano) reads nothing back, so the edit stays in
// memory; a refused one reads the files as they are. The save's result. With `read`,
// the bytes written and the tables read back from them (no bytes when the writer refused and
// the files were read as they were).
struct ReadBack {
    CatalogueBytes bytes;
    Catalogue tables;
};
SaveResult zapisz_i_wczytaj(ReadBack* read = nullptr);

// Called by zapisz_katalog; app/wiring.cpp sets it.
struct WriterHooks {
    // Both files of a write are in place, with these bytes: the history records them.
    std::function<void(WriteMode, std::string_view products, std::string_view menu)> written;
};
WriterHooks& writer_hooks();

void rodzaj_na_opcje(int item, int sale_mode);
int opcja_na_rodzaj(int item);

// The same on one item.
void rodzaj_na_opcje(CatalogueItem& it, int sale_mode);
int opcja_na_rodzaj(const CatalogueItem& it);

// The file contents in cp1250. The export modes first set each written item's option
// from its sale mode (rodzaj_na_opcje), which is why the products form takes the catalogue
// to change.
std::string products_bytes(Catalogue& k, WriteMode mode);
std::string menu_bytes(const Catalogue& k, WriteMode mode);
