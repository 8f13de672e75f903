#pragma once
// Price tags: the pieces a tag is made of, the tag commands and the layouts that send them.
// The logic is plain data in and out; cenowka_polecenie hands each command to the documents.
#include <array>
#include <string>
#include <string_view>
#include <vector>

struct Catalogue;
struct CatalogueItem;
struct MenuSlot;

namespace tags {

// One run of text appended at the end of a tag document.
struct Piece {
    std::string text;
    int size = 0;  // points at full scale
    bool bold = false;
    bool underline = false;
    bool line_end = false;  // a line break follows and closes the line
    bool operator==(const Piece&) const = default;
};
using Pieces = std::vector<Piece>;

struct Command {
    std::string name, first, second;
    bool operator==(const Command&) const = default;
};
using Commands = std::vector<Command>;

// The number at the start of a text, rounded to a whole number; 0 when there is none.
int val(std::string_view text);

// The tag text of an item: its layout number, up to three lines and the words after them.
struct TagText {
    int layout = 0;
    std::string line1, line2, line3;
    std::string rest;  // the words that follow the third line (the second without "-"), blank-separated
};
TagText read_tag_text(std::string_view text);

// Puts every word after line `lines` (1..3) on that line, so that no word is lost; true when
// something was moved there.
bool fold_lines(TagText& text, int lines);

// The largest size from `size` down to kSmallestFoldSize at which `text` fits one line of both
// tag documents (bold or not); kSmallestFoldSize when it fits at none. Without a running
// application the size is kept.
int fitting_size(std::string_view text, int size, bool bold);
constexpr int kSmallestFoldSize = 20;

// Layout numbers that have a layout; any other number (0 included for a product) gets the
// default one, so a tag never keeps the previous item's name and price.
bool has_product_layout(int layout);  // 10..13
bool has_set_layout(int layout);      // 0, 1
constexpr int kDefaultProductLayout = 11;
constexpr int kDefaultSetLayout = 0;

// "12.50 zł."
std::string price_text(int grosze);

// The size in points a document gives a piece: the blank lines of size 0 become 1 point
// (a zero size would fall back to the default size); other sizes are kept within 1..1638.
int document_size(int size);
constexpr int kMaxTagSize = 1638;

// The pieces a text command appends; nothing for "start", "plik", "wydruk" and unknown names.
Pieces command_pieces(std::string_view command, std::string_view first, std::string_view second);

// Applies one command to a piece list the way a document takes it: "start" empties it,
// the text commands append, the rest leave it alone.
void apply_command(Pieces& pieces, const Command& command);

// A component's label as the set tag shows it ("1-Frytki-małe" -> "Frytki małe").
std::string shown_label(std::string_view label);

struct TagComponent {
    std::string label;
    std::string weight;
    int item = 0;  // the item the entry came from
};
// Entries 1..8 are used; the list ends at the first empty label.
using TagComponents = std::array<TagComponent, 9>;

// The commands of a product tag and of a set tag, "plik" with `path` last.
Commands product_commands(std::string_view tag_text, std::string_view weight, int amount, const std::string& path);
Commands set_commands(std::string_view tag_text, int amount, const TagComponents& components, const std::string& path);

// Amount of an item in grosze: its pending price, else its price rounded to grosze.
int item_amount(const CatalogueItem& item);

// The components of a set from its slot's item list: in order up to the first 0 entry,
// removed or impossible entries skipped, at most eight, ending at the first empty label.
TagComponents set_components(const Catalogue& cat, const MenuSlot& slot);

// The amount on a set tag: the set's price as the list shows it.
int set_amount(const Catalogue& cat, int code);

// "cenowka.rtf" in the desktop folder.
std::string tag_file_path();

// "cena za 100 g: 5.00 zł" (per 1 kg or 1 l from a portion of 1000 g or ml up), the price of
// `grosze` for the portion; "" for a portion in pieces or none.
std::string unit_price_line(std::string_view portion, int grosze);
// Puts the portion under the name (above the price's gap) and the unit price's line under the
// price; without a portion the commands stay exactly as they are.
void add_portion(Commands& commands, const std::string& portion, const std::string& unit_line);

// Puts the lowest price's line (see lowest_price.h) under the price, in the tag's smallest
// font; an empty line changes nothing.
void add_lowest_price(Commands& commands, const std::string& line);

// The pieces of the tag of item `item` or of menu slot `code`, exactly as the composition
// below gives the print document.
Pieces item_tag_pieces(const Catalogue& cat, int item);
Pieces set_tag_pieces(const Catalogue& cat, int code);

// What the row selection calls: compose the tag of item `item` or of menu slot `code`.
void compose_item_tag(const Catalogue& cat, int item);
void compose_set_tag(const Catalogue& cat, int code);

}  // namespace tags

// State of the price tags.
struct CenowkiState {
    tags::TagComponents skladniki_cenowki;  // of the last set tag; each set selection rewrites it
};
extern CenowkiState cenowki;

// Back to the start values and both tag documents dropped (tests).
void reset_cenowek();

// Composes the tag of a product (tag text trimmed, weight trimmed, amount in grosze), with the
// lowest price's line under the price when one is given, and the portion and unit price.
void cenowka_produkt(const std::string& tag_text, const std::string& weight, int amount,
                     const std::string& lowest_line = "", const std::string& portion = "",
                     const std::string& unit_line = "");
// Composes the tag of a set from its tag text, the amount and cenowki.skladniki_cenowki.
void cenowka_zestaw(const std::string& tag_text, int amount);
// Applies one command to the preview and then to the print document.
void cenowka_polecenie(const std::string& command, const std::string& first, const std::string& second);
// The preview's half of cenowka_polecenie; ignores "plik" and "wydruk".
void podglad_polecenie(const std::string& command, const std::string& first, const std::string& second);
