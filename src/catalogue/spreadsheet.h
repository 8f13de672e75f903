#pragma once
// The price list as a spreadsheet file (CSV): writing it for a Polish spreadsheet, reading it
// back after a spreadsheet saved it, and taking its prices, VAT rates and names into a
// catalogue. Functions of their inputs.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/descriptions.h"

struct Catalogue;

// The columns, in the file's order.
enum SheetColumn {
    kColNr,
    kColNazwa,
    kColKategoria,
    kColCena,
    kColNowaCena,
    kColCenyOd,
    kColVat,
    kColGrupa,
    kColMenu,
    kColParagon,
    kColCenowka,
    kColPorcja,
    kColAlergeny,
    kColSklad,
    kSheetColumns
};
extern const std::array<const char*, kSheetColumns> kSheetHeader;

// One line of the sheet: the fields as texts (UTF-8), and the line of the file it began on.
struct SheetRow {
    std::array<std::string, kSheetColumns> f;
    std::array<bool, kSheetColumns> has{};  // the file has the column and the line the field
    int line = 0;
};

// The rows of a catalogue: one per item in category order (0..6), then row order (the
// order of the item numbers, as the list builds a page). `category` names category 0..6,
// `menu` the menu an item is in ("" none). Prices with "," and two decimals; "Nowa cena"
// and "Ceny od" (the header's date, YYYY-MM-DD) only where an item has a pending price.
// "Porcja", "Alergeny" (their numbers) and "Skład" from `opisy` when given.
std::vector<SheetRow> sheet_rows(const Catalogue& cat, const std::array<std::string, 7>& category,
                                 const std::vector<std::string>& menu, const OpisyPozycji* opisy = nullptr);

// The file: UTF-8 with a byte-order mark, ";" between fields, CR LF line ends, the header
// line first; a field with ";", a quote or a line break is quoted, quotes doubled. A field a
// spreadsheet would run as a formula ("=", "+", "-", "@", tab or CR first, after any
// apostrophes of its own) gets a leading apostrophe, which read_sheet takes off again.
std::string sheet_bytes(const std::vector<SheetRow>& rows);

// Reads a sheet: UTF-8 with or without the mark, or cp1250 when it is not valid UTF-8; ";",
// tab or "," between fields (the one that splits the header line into the most known
// columns); quoted fields; CR LF, LF or CR line ends. Columns are found by their header
// names, in any order; blank lines are skipped. Problems (no header, a column missing) go
// to `problems` with their line numbers.
std::vector<SheetRow> read_sheet(std::string_view bytes, std::vector<std::string>& problems);

// A price as the sheet holds it, in grosze: "12,90", "12.9", "12", blanks and a trailing
// "zł" ignored; -1 when the text is not a price (negative, more than two decimals, other
// characters, above 99999.99).
int sheet_price(std::string_view text);

// Takes the rows into `cat`: matched by Nr, only Cena, Nowa cena (empty: none), VAT (23%, 8%,
// 5%, 0%, zw, the letters A..G, or a rate the register's items already carry; "8" is "8%")
// and the names (Nazwa, Nazwa na paragonie, Nazwa na cenówce). Every problem is returned with
// its line number ("Wiersz 7: ..."): an unknown Nr, a Nr twice, a price that is not one, a
// VAT rate that does not exist, a name the file cannot hold. `cat` is changed only when
// there is none.
// With `opisy`, the columns "Porcja", "Alergeny" and "Skład", where the file has them, go into
// the descriptions (a portion or allergens that are not one are problems too); changed,
// like `cat`, only when there is no problem.
std::vector<std::string> take_sheet(Catalogue& cat, const std::vector<SheetRow>& rows, OpisyPozycji* opisy = nullptr);
