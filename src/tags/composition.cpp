/*
 * Turns an item or a menu set into a price tag. The tag text is parsed into a layout number and
 * lines, the layout becomes a list of named commands, and each text command expands into sized
 * pieces. The same command lists serve two paths: the functions returning Pieces replay them in
 * memory, while the compose functions send them one by one through cenowka_polecenie to the
 * preview and the print document. A list opens with "start", which empties what the previous tag
 * left, and ends with "plik", which carries the file path. The portion and then the lowest price
 * are inserted into a finished product list.
 */
#include "tags/composition.h"
#include "tags/lowest_price.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"
#include "core/numbers.h"
#include "core/split.h"
#include "core/text.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "catalogue/descriptions.h"
#include "tags/documents.h"

// compose_set_tag fills this just before it calls cenowka_zestaw, which reads it; a direct call of
// cenowka_zestaw uses whatever components the last set left here.
CenowkiState cenowki;

void reset_cenowek()
{
    cenowki = CenowkiState{};
    tags::drop_tag_documents();
}

namespace tags {

namespace {

// A piece with `line_end` false shares its line with the next one; that is how "pozycje" puts a
// name, two blanks and a weight side by side.
Piece bold(std::string_view text, int size, bool line_end, bool underline = false)
{
    return Piece{std::string(text), size, true, underline, line_end};
}

// A title-like command: F at `first_size` closing its line, S at `second_size` when given.
void two_lines(Pieces& out, std::string_view f, int first_size, std::string_view s, int second_size)
{
    out.push_back(bold(f, first_size, true));
    if (!s.empty()) out.push_back(bold(s, second_size, true));
}

// The "0" adds a second blank line of size 0, which document_size raises to 1 point, so each gap
// is made of two lines.
void odstep(Commands& out, const char* size) { out.push_back({"odstep", size, "0"}); }

// Appends a word after a blank; an empty word adds nothing.
void join_word(std::string& line, std::string_view word)
{
    // A word of blanks alone counts as empty too; otherwise it would still bring its separating
    // blank.
    if (word.find_first_not_of(' ') == std::string_view::npos) return;
    if (!line.empty()) line += ' ';
    line += word;
}

// A title with its last line, which holds words folded onto it: at the title's own size when
// they fit, else at the size they fit at, as a line of its own.
void title(Commands& out, const char* command, const std::string& first, const std::string& last, int last_size,
           bool folded)
{
    // Only a folded line is measured. An unfolded one keeps the layout's own size, however wide it
    // is.
    int size = folded ? fitting_size(last, last_size, true) : last_size;
    if (size == last_size) {
        out.push_back({command, first, last});
        return;
    }
    // The title command fixes the size of its second line, so a smaller one has to go out as
    // "wiersz", whose second field is the size.
    out.push_back({command, first, ""});
    out.push_back({"wiersz", last, std::to_string(size)});
}

}  // namespace

int val(std::string_view text) { return core::read_int(text); }

// A dash anywhere selects the dash form: "11-Frytki-duże" gives layout 11, line1 "Frytki" and
// line2 "duże", and parts after the fourth go to `rest`. Without a dash the text is split at
// blanks, and line2 takes the second and third words: "Zupa dnia z makaronem" gives "Zupa", "dnia
// z" and the rest "makaronem", with line3 left empty.
TagText read_tag_text(std::string_view text)
{
    TagText t;
    if (text.find('-') != std::string_view::npos) {
        auto parts = core::split(text, '-');
        t.layout = val(parts[0]);
        if (parts.size() > 1) t.line1 = parts[1];
        if (parts.size() > 2) t.line2 = parts[2];
        if (parts.size() > 3) t.line3 = parts[3];
        for (size_t k = 4; k < parts.size(); ++k) join_word(t.rest, parts[k]);
        return t;
    }
    t.layout = val(text);
    auto words = core::split(text, ' ');
    // The first word goes to line1 whole, even when the layout number was read from its start. The
    // unchecked index relies on core::split giving at least one part.
    t.line1 = words[0];
    if (words.size() > 1) t.line2 = words[1];
    if (words.size() > 2) (t.line2 += ' ') += words[2];
    for (size_t k = 3; k < words.size(); ++k) join_word(t.rest, words[k]);
    return t;
}

// With lines = 1, the lines "A", "B", "C" and the rest "D" become line1 "A B C D" and the others
// are emptied. The words are gathered before any line changes, so their order holds. When nothing
// follows the kept lines, the text is left untouched and the result is false.
bool fold_lines(TagText& t, int lines)
{
    std::string extra;
    if (lines < 2) join_word(extra, t.line2);
    if (lines < 3) join_word(extra, t.line3);
    join_word(extra, t.rest);
    if (extra.empty()) return false;
    std::string& last = lines <= 1 ? t.line1 : lines == 2 ? t.line2 : t.line3;
    join_word(last, extra);
    if (lines < 2) t.line2.clear();
    if (lines < 3) t.line3.clear();
    t.rest.clear();
    return true;
}

int document_size(int size)
{
    if (size < 1) return 1;
    return size > kMaxTagSize ? kMaxTagSize : size;
}

bool has_product_layout(int layout) { return layout >= 10 && layout <= 13; }
bool has_set_layout(int layout) { return layout == 0 || layout == 1; }

// Dividing by 100.0 keeps the fraction: 1250 becomes 12.50, where an integer division would drop
// the 50.
std::string price_text(int grosze) { return core::money_text(grosze / 100.0) + " zł."; }

// Each branch fixes the sizes and line ends of one command. In "wiersz", "porcja", "najnizsza" and
// "cena_za" the second field is the point size, not text, and in "odstep" both fields are sizes.
// An unknown name matches no branch and gives an empty list.
Pieces command_pieces(std::string_view command, std::string_view f, std::string_view s)
{
    Pieces out;
    if (command == "odstep") {
        if (f.empty()) return out;
        out.push_back(Piece{" ", val(f), false, false, true});
        if (!s.empty()) out.push_back(Piece{" ", val(s), false, false, true});
    } else if (command == "zestaw") {
        if (f.empty()) return out;
        out.push_back(bold(f, 90, true, true));
        if (!s.empty()) out.push_back(bold(s, 75, true, true));
    } else if (command == "tytul") {
        two_lines(out, f, 90, s, 30);
    } else if (command == "tytul0") {
        two_lines(out, f, 70, s, 70);
    } else if (command == "tytul1") {
        two_lines(out, f, 80, s, 30);
    } else if (command == "tytul2") {
        two_lines(out, f, 90, s, 60);
    } else if (command == "pozycje") {
        // Only the weight closes this line, so a component without a weight needs "pozycje1"
        // instead; set_commands makes that choice.
        out.push_back(bold(f, 30, false));
        out.push_back(bold("  ", 30, false));
        if (!s.empty()) out.push_back(bold(s, 15, true));
    } else if (command == "pozycje1") {
        // The name closes its own line and the blanks open the next one, where the weight follows
        // them if there is one.
        out.push_back(bold(f, 30, true));
        out.push_back(bold("  ", 30, false));
        if (!s.empty()) out.push_back(bold(s, 15, true));
    } else if (command == "pozycje2") {
        // Added even when `f` is empty, as for an item without a weight in layouts 11 and 12, so
        // the tag keeps a 35-point line there.
        out.push_back(bold(f, 35, true));
        out.push_back(bold("    ", 35, false));
        if (!s.empty()) out.push_back(bold(s, 30, true));
    } else if (command == "cena") {
        two_lines(out, f, 90, s, 20);
    } else if (command == "wiersz") {
        out.push_back(bold(f, val(s), true));
    } else if (command == "waga2") {
        // The same tail as in "pozycje2", so that a name sent as "wiersz" at another size can
        // still be followed by its weight.
        out.push_back(bold("    ", 35, false));
        if (!f.empty()) out.push_back(bold(f, 30, true));
    } else if (command == "najnizsza") {
        Piece p;
        p.text = std::string(f);
        p.size = val(s);
        p.line_end = true;
        out.push_back(p);
    } else if (command == "porcja") {
        out.push_back(bold(f, val(s), true));
    } else if (command == "cena_za") {
        Piece p;
        p.text = std::string(f);
        p.size = val(s);
        p.line_end = true;
        out.push_back(p);
    } else if (command == "pojemnosc") {
        out.push_back(bold(f, 20, true));
        if (!s.empty()) out.push_back(bold(" " + std::string(s), 20, true));
    }
    return out;
}

void apply_command(Pieces& pieces, const Command& c)
{
    if (c.name == "start") {
        pieces.clear();
        return;
    }
    Pieces add = command_pieces(c.name, c.first, c.second);
    pieces.insert(pieces.end(), add.begin(), add.end());
}

// The part before the first dash is dropped whatever it holds: "2-Sos-do-ryb-ostry" is shown as
// "Sos do ryb ostry". A label without a dash is returned whole.
std::string shown_label(std::string_view label)
{
    if (label.find('-') == std::string_view::npos) return std::string(label);
    auto parts = core::split(label, '-');
    std::string shown(parts[1]);
    if (parts.size() > 2) (shown += ' ') += parts[2];
    if (parts.size() > 3) (shown += ' ') += parts[3];
    for (size_t k = 4; k < parts.size(); ++k) join_word(shown, parts[k]);  // no word is lost
    return shown;
}

Commands product_commands(std::string_view tag_text, std::string_view weight, int amount, const std::string& path)
{
    TagText t = read_tag_text(tag_text);
    int n = has_product_layout(t.layout) ? t.layout : kDefaultProductLayout;
    // Layout 13 shows three lines, 10 one, and 11 and 12 two; words beyond that move onto the last
    // line shown. `folded` later decides whether that line is measured.
    bool folded = fold_lines(t, n == 13 ? 3 : n == 10 ? 1 : 2);
    // A weight whose number is 0 is blanked, so a stored "0" does not appear on the tag.
    std::string w = core::read_number(weight) == 0 ? std::string() : std::string(weight);
    std::string price = price_text(amount);
    Commands c{{"start", "", ""}};
    const char* before_price = "70";
    switch (n) {
    case 13: {
        odstep(c, "20");
        c.push_back({"tytul0", t.line1, t.line2});
        odstep(c, "10");
        // 35 is the size "pozycje2" gives its first field, so that command serves only while the
        // folded line fits at 35. Otherwise "wiersz" carries the smaller size and "waga2" adds the
        // weight line.
        int size = folded ? fitting_size(t.line3, 35, true) : 35;
        if (size == 35) {
            c.push_back({"pozycje2", t.line3, w});
        } else {
            c.push_back({"wiersz", t.line3, std::to_string(size)});
            c.push_back({"waga2", w, ""});
        }
        break;
    }
    case 12:
        odstep(c, "40");
        title(c, "tytul1", t.line1, t.line2, 30, folded);
        odstep(c, "10");
        c.push_back({"pozycje2", w, ""});
        break;
    case 11:
        odstep(c, "15");
        title(c, "tytul2", t.line1, t.line2, 60, folded);
        c.push_back({"pozycje2", w, ""});
        before_price = "90";
        break;
    case 10: {
        odstep(c, "60");
        // 90 is the size built into "tytul"; a smaller result has to go through "wiersz".
        int size = folded ? fitting_size(t.line1, 90, true) : 90;
        if (size == 90)
            c.push_back({"tytul", t.line1, ""});
        else
            c.push_back({"wiersz", t.line1, std::to_string(size)});
        c.push_back({"pojemnosc", w, ""});
        before_price = "90";
        break;
    }
    }
    odstep(c, before_price);
    c.push_back({"cena", price, ""});
    c.push_back({"plik", path, ""});
    return c;
}

Commands set_commands(std::string_view tag_text, int amount, const TagComponents& components, const std::string& path)
{
    TagText t = read_tag_text(tag_text);
    if (!has_set_layout(t.layout)) t.layout = kDefaultSetLayout;
    // Layout 0 prints the fixed word "Zestaw" as its title and uses none of the text's lines, so
    // folding matters for layout 1 only.
    bool folded = t.layout == 1 && fold_lines(t, 2);
    Commands lines;
    // Components start at index 1. Testing `k <= 8` before the label keeps the index inside the
    // nine-entry array when all eight are filled.
    for (int k = 1; k <= 8 && !components[k].label.empty(); ++k) {
        std::string shown = shown_label(components[k].label);
        // A weight shorter than two characters counts as none: "5" is left out, "5g" is shown.
        if (core::char_count(components[k].weight) < 2)
            lines.push_back({"pozycje1", shown, ""});
        else
            lines.push_back({"pozycje", shown, components[k].weight});
    }
    std::string price = price_text(amount);
    Commands c;
    c.push_back({"start", "", ""});
    odstep(c, "15");
    if (t.layout == 0)
        c.push_back({"zestaw", "Zestaw", ""});
    else
        title(c, "tytul0", t.line1, t.line2, 70, folded);
    odstep(c, t.layout == 0 ? "40" : "30");
    c.insert(c.end(), lines.begin(), lines.end());
    odstep(c, t.layout == 0 ? "40" : "60");
    c.push_back({"cena", price, ""});
    c.push_back({"pojemnosc", "W zestawie taniej :)", ""});
    c.push_back({"plik", path, ""});
    return c;
}

// new_price is already in grosze; only the ordinary price needs converting.
int item_amount(const CatalogueItem& item) { return item.new_price > 0 ? item.new_price : core::to_grosze(item.price); }

TagComponents set_components(const Catalogue& cat, const MenuSlot& slot)
{
    TagComponents out{};
    int k = 0;
    for (int entry : slot.items) {
        // Stopping at 8 keeps `++k` below from writing past the last entry of the array.
        if (entry == 0 || k == 8) break;
        if (entry < 1 || entry > kMaxItem) continue;  // removed (9999) or impossible
        const CatalogueItem& it = cat.items[entry];
        std::string label = core::trim(it.tag_name);
        if (label.empty()) label = core::trim(it.name);
        // With neither a tag name nor a name the list ends here, since set_commands would stop at
        // an empty label anyway.
        if (label.empty()) break;
        out[++k] = TagComponent{label, core::trim(it.weight), entry};
    }
    return out;
}

int set_amount(const Catalogue& cat, int code) { return set_pricing(cat, code).price; }

std::string tag_file_path() { return desktop_folder() + "/cenowka.rtf"; }

namespace {
Pieces pieces_of(const Commands& commands)
{
    Pieces out;
    for (const Command& c : commands) apply_command(out, c);
    return out;
}

// The item's tag commands; with the lowest price's line under the price when there is one.
// The item's portion, and the unit price for one sold by weight; both empty without one.
std::pair<std::string, std::string> portion_lines(const CatalogueItem& it, int item)
{
    const std::string portion = opis_pozycji(item).porcja;
    if (portion.empty()) return {};
    // Uses the same amount as the price on the tag, so a pending price changes both figures
    // together.
    return {portion, it.sale_mode == kSaleWaga ? unit_price_line(portion, item_amount(it)) : std::string()};
}

// Repeats in memory what compose_item_tag and cenowka_produkt do for the live tag, with the same
// fallback to the item's name and the same order of insertions. A change on one side needs the
// same change on the other, or the two tags will differ.
Commands item_commands(const Catalogue& cat, int item, const std::string& path)
{
    const CatalogueItem& it = cat.items[item];
    std::string tag = core::trim(it.tag_name);
    if (tag.empty()) tag = core::trim(it.name);
    Commands c = product_commands(tag, core::trim(it.weight), item_amount(it), path);
    auto [portion, unit] = portion_lines(it, item);
    add_portion(c, portion, unit);
    add_lowest_price(c, linia_najnizszej_ceny(cat, item));
    return c;
}
}  // namespace

// A portion of 350 g for 1750 grosze gives 1750 * 100 / 350 = 500, so "cena za 100 g: 5.00 zł".
// From 1000 up the base is 1000: 1500 g for 3000 grosze gives 2000, so "cena za 1 kg: 20.00 zł".
std::string unit_price_line(std::string_view portion, int grosze)
{
    char unit = 0;
    auto amount = porcja_w_gramach(portion, &unit);
    // Besides portions without an amount, this keeps a zero out of the division below.
    if (!amount || *amount <= 0) return {};
    const bool large = *amount >= 1000;
    const double per = large ? 1000 : 100;
    const int price = int(std::lround(grosze * per / *amount));
    const std::string what = unit == 'g' ? (large ? "1 kg" : "100 g") : (large ? "1 l" : "100 ml");
    return "cena za " + what + ": " + core::money_text(price / 100.0) + " zł";
}

void add_portion(Commands& commands, const std::string& portion, const std::string& unit_line)
{
    if (portion.empty() || commands.empty()) return;
    // Under the name and its weight line: before the gap above the price.
    auto price = std::find_if(commands.begin(), commands.end(), [](const Command& c) { return c.name == "cena"; });
    if (price == commands.end()) return;
    auto at = price;
    // Stepping back over the gap gives the order "porcja", "odstep", "cena", "cena_za".
    if (at != commands.begin() && std::prev(at)->name == "odstep") --at;
    const int size = fitting_size(portion, 30, true);
    at = commands.insert(at, Command{"porcja", portion, std::to_string(size)});
    if (unit_line.empty()) return;
    // The insertion may have moved the vector's storage, which makes the old `price` iterator
    // invalid, so the search runs again from the position insert returned.
    price = std::find_if(at, commands.end(), [](const Command& c) { return c.name == "cena"; });
    commands.insert(std::next(price),
                    Command{"cena_za", unit_line, std::to_string(fitting_size(unit_line, 20, false))});
}

void add_lowest_price(Commands& commands, const std::string& line)
{
    if (line.empty() || commands.empty()) return;
    // The smallest of the layout's text lines, empty ones included (the blank spacing lines
    // are not bold); smaller still when the line would not fit the tag's width.
    int smallest = 0;
    // In an unfolded layout 11 the bold sizes are 90, 60 and 35, so the search gives 35; a portion
    // line at 30 lowers that to 30. This is why the portion has to be in the list before this
    // call.
    for (const Piece& p : pieces_of(commands))
        if (p.bold && p.size > 0 && (smallest == 0 || p.size < smallest)) smallest = p.size;
    if (smallest > 0) smallest = std::min(smallest, fitting_size(line, smallest, false));
    auto at = commands.end();
    // "plik" saves the print document the moment it is applied, so a line placed after it would be
    // missing from the file.
    if (commands.back().name == "plik") --at;
    commands.insert(at, Command{"najnizsza", line, std::to_string(smallest)});
}

Pieces item_tag_pieces(const Catalogue& cat, int item)
{
    if (item < 1 || item > kMaxItem) return {};
    // The empty path is never used: apply_command adds nothing for "plik", so no file is written.
    return pieces_of(item_commands(cat, item, ""));
}

// Hands the components over directly and leaves cenowki alone, so asking for a set's pieces does
// not disturb the live tag.
Pieces set_tag_pieces(const Catalogue& cat, int code)
{
    if (code < 0 || code >= kSlots) return {};
    const MenuSlot& slot = cat.slots[code];
    return pieces_of(set_commands(slot.tag_name, set_amount(cat, code), set_components(cat, slot), ""));
}

void compose_item_tag(const Catalogue& cat, int item)
{
    // Leaving before "start" is sent means an impossible number keeps the previous tag in both
    // documents.
    if (item < 1 || item > kMaxItem) return;
    const CatalogueItem& it = cat.items[item];
    std::string tag = core::trim(it.tag_name);
    if (tag.empty()) tag = core::trim(it.name);
    auto [portion, unit] = portion_lines(it, item);
    cenowka_produkt(tag, core::trim(it.weight), item_amount(it), linia_najnizszej_ceny(cat, item), portion, unit);
}

void compose_set_tag(const Catalogue& cat, int code)
{
    if (code < 0 || code >= kSlots) return;
    const MenuSlot& slot = cat.slots[code];
    cenowki.skladniki_cenowki = set_components(cat, slot);
    cenowka_zestaw(slot.tag_name, set_amount(cat, code));
}

}  // namespace tags

namespace {
void send(const tags::Commands& commands)
{
    for (const tags::Command& c : commands) cenowka_polecenie(c.name, c.first, c.second);
}
}  // namespace

namespace {
// A layout number without a layout falls back to the default one; the log names the text.
void log_unknown_layout(const std::string& tag_text, int layout, int used)
{
    zapisz_debug("cenówka: tekst \"" + tag_text + "\" ma układ " + std::to_string(layout) +
                 ", którego nie ma; użyto układu " + std::to_string(used));
}
}  // namespace

void cenowka_produkt(const std::string& tag_text, const std::string& weight, int amount, const std::string& lowest_line,
                     const std::string& portion, const std::string& unit_line)
{
    int layout = tags::read_tag_text(tag_text).layout;
    // A text without a number reads as layout 0, which is ordinary for a product and takes the
    // default without a log entry; a number such as 7 is logged.
    if (layout != 0 && !tags::has_product_layout(layout))
        log_unknown_layout(tag_text, layout, tags::kDefaultProductLayout);
    tags::Commands c = tags::product_commands(tag_text, weight, amount, tags::tag_file_path());
    tags::add_portion(c, portion, unit_line);
    tags::add_lowest_price(c, lowest_line);
    send(c);
}

void cenowka_zestaw(const std::string& tag_text, int amount)
{
    int layout = tags::read_tag_text(tag_text).layout;
    if (!tags::has_set_layout(layout)) log_unknown_layout(tag_text, layout, tags::kDefaultSetLayout);
    send(tags::set_commands(tag_text, amount, cenowki.skladniki_cenowki, tags::tag_file_path()));
}
