/*
 * Turns a catalogue into CSV bytes and brings an edited sheet back into it. Going out, sheet_rows
 * makes text rows and sheet_bytes joins them into one file; coming back, read_sheet splits the
 * bytes into the same kind of rows and take_sheet compares them with the catalogue and applies
 * what differs. Both directions share the column indexes of SheetColumn and the names in
 * kSheetHeader. Bad input is told as Polish messages with a line number, not by exceptions.
 * take_sheet works on copies, so its caller's catalogue and descriptions change together or not at
 * all.
 */
#include "catalogue/spreadsheet.h"

#include <algorithm>
#include <map>
#include <set>

#include "catalogue/catalogue.h"
#include "catalogue/field_check.h"
#include "core/dates.h"
#include "core/numbers.h"
#include "core/price_text.h"
#include "core/text.h"

// The order must follow SheetColumn, since the index of a name is its column number. The names are
// also what reading matches, so renaming one here means that sheets written before lose that
// column when read.
const std::array<const char*, kSheetColumns> kSheetHeader = {"Nr",
                                                             "Nazwa",
                                                             "Kategoria",
                                                             "Cena",
                                                             "Nowa cena",
                                                             "Ceny od",
                                                             "VAT",
                                                             "Grupa",
                                                             "Menu",
                                                             "Nazwa na paragonie",
                                                             "Nazwa na cenówce",
                                                             "Porcja",
                                                             "Alergeny",
                                                             "Skład"};

namespace {

// Expects an amount of zero or more: 1290 gives "12,90".
std::string price_text(int grosze)
{
    // The remainder loses its leading zero as a number: 1205 leaves 5, which must become "05", or
    // the price would read "12,5".
    std::string cents = std::to_string(grosze % 100);
    if (cents.size() < 2) cents = "0" + cents;
    return std::to_string(grosze / 100) + "," + cents;
}

// A text a spreadsheet would take for a formula (or a formula's sign) unless it starts with
// an apostrophe: "=", "+", "-", "@", tab or CR first, after any apostrophes the text has.
bool needs_apostrophe(std::string_view f)
{
    // Looking past leading apostrophes keeps the round trip exact: a text that is really "'=x" is
    // written as "''=x", and field_text takes one off again. A text of apostrophes alone finds
    // nothing and needs none.
    size_t at = f.find_first_not_of('\'');
    return at != std::string_view::npos && std::string_view("=+-@\t\r").find(f[at]) != std::string_view::npos;
}

// Adds the formula guard first and quotes second, so the apostrophe lands inside the quotes: the
// text =1;2 is written as "'=1;2" with its quotes.
void put_field(std::string& out, const std::string& text)
{
    const std::string f = needs_apostrophe(text) ? "'" + text : text;
    if (f.find_first_of(";\"\r\n") == std::string::npos) {
        out += f;
        return;
    }
    out += '"';
    for (char c : f) {
        // A quote inside a quoted field is written twice, which records reads back as one.
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

// The apostrophe put_field adds, taken off again; a text of its own that starts with one
// (not before a formula's sign) stays as it is.
std::string field_text(const std::string& f)
{
    // needs_apostrophe skips the apostrophe under test and looks at what follows: "'-5" becomes
    // "-5", while "'tis" keeps its own.
    return !f.empty() && f[0] == '\'' && needs_apostrophe(f) ? f.substr(1) : f;
}

// Checks lead bytes and the count of continuation bytes, which is how read_sheet tells UTF-8 from
// cp1250. Plain ASCII passes too, and empty text counts as valid.
bool valid_utf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n is how many continuation bytes must follow, -1 for a byte that cannot start a
        // character. For "ł", bytes C5 82, C5 >> 5 is 6, so n is 1, and 82 has the 10xxxxxx form
        // the loop wants.
        int n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // C0 and C1 could only encode values below 0x80, which UTF-8 writes in one byte, so they
        // are refused.
        if (n < 0 || (n == 1 && c < 0xC2)) return false;
        for (int k = 1; k <= n; ++k) {
            if (i + k >= s.size() || (static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += size_t(n) + 1;
    }
    return true;
}

// One split record. Its line is counted from 1 in the text and can run ahead of the record's
// index, because a quoted field may span lines and empty lines leave no record.
struct Record {
    std::vector<std::string> fields;
    int line = 0;
};

// Splits the text into records: quoted fields may hold separators, doubled quotes and line
// breaks; CR LF, LF and CR each end a record. Stops after `max` records that hold more than
// blanks and separators.
std::vector<Record> records(std::string_view t, char sep, size_t max)
{
    // Counts the records with some content, the ones `max` limits. A line of bare separators is
    // stored without being counted.
    size_t filled = 0;
    std::vector<Record> out;
    Record r;
    std::string field;
    int line = 1;
    r.line = 1;
    bool quoted = false, any = false;
    size_t i = 0;
    auto end_field = [&] {
        r.fields.push_back(field);
        field.clear();
    };
    // Closes the last field and stores the record. It also resets r, so whoever goes on reading
    // must set r.line again afterwards.
    auto end_record = [&] {
        end_field();
        // An empty line shows up as one empty field with `any` false and is dropped. A line
        // holding just "" has set `any` and stays.
        if (!(r.fields.size() == 1 && r.fields[0].empty() && !any)) {
            if (std::any_of(r.fields.begin(), r.fields.end(),
                            [](const std::string& f) { return f.find_first_not_of(' ') != std::string::npos; }))
                ++filled;
            out.push_back(r);
        }
        r = Record{};
        any = false;
    };
    while (i < t.size() && filled < max) {
        char c = t[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < t.size() && t[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Inside quotes CR LF must count as one line: its CR is passed over here and its
                // LF counted, while a CR on its own counts itself. Without this the line numbers
                // in later messages would drift.
                if (c == '\n' || (c == '\r' && (i + 1 >= t.size() || t[i + 1] != '\n'))) ++line;
                field += c;
            }
            ++i;
            continue;
        }
        // A quote opens a quoted field just where nothing but blanks came before it, and those
        // blanks are dropped. Further on it is an ordinary character, so an unquoted 5" x keeps
        // its quote.
        if (c == '"' && field.find_first_not_of(' ') == std::string::npos) {
            field.clear();
            quoted = true;
            any = true;
        } else if (c == sep) {
            end_field();
            any = true;
        } else if (c == '\r' || c == '\n') {
            // Steps over the LF of a CR LF pair, or it would end a second, empty record and raise
            // the line count twice.
            if (c == '\r' && i + 1 < t.size() && t[i + 1] == '\n') ++i;
            end_record();
            r.line = ++line;
        } else {
            field += c;
        }
        ++i;
    }
    // Takes a last line without a line end, also one whose quote was never closed. When `max` was
    // reached the rest was left unread on purpose, so nothing is added.
    if (filled < max && (!field.empty() || !r.fields.empty() || any)) end_record();
    return out;
}

// Folds A to Z alone and leaves the bytes of Polish letters as they are: "CENA" matches "Cena",
// but "SKŁAD" does not match "Skład".
std::string lower_ascii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The column's index whatever its ASCII case or the blanks around it, -1 for a header the sheet
// does not know.
int column_of(const std::string& name)
{
    const std::string n = lower_ascii(core::trim(name));
    for (int k = 0; k < kSheetColumns; ++k)
        if (n == lower_ascii(kSheetHeader[size_t(k)])) return k;
    return -1;
}

// The score of a separator in read_sheet: how many different known columns it splits out. A
// repeated header counts once, so repeats cannot tip the choice.
int known_columns(const Record& header)
{
    std::set<int> seen;
    for (const auto& f : header.fields)
        if (int k = column_of(f); k >= 0) seen.insert(k);
    return int(seen.size());
}

// A VAT rate as the catalogue writes it: blanks dropped, a bare number given its "%", a
// letter in capitals ("8" and "8 %" are "8%", "b" is "B").
std::string vat_text(std::string_view text)
{
    std::string v;
    for (char c : text)
        if (c != ' ') v += c;
    // "8%" is not all digits, so it does not get a second sign. Text that fits none of these forms
    // passes through as it is, for take_sheet to judge.
    if (!v.empty() && std::all_of(v.begin(), v.end(), [](char c) { return c >= '0' && c <= '9'; })) v += '%';
    if (v.size() == 1 && v[0] >= 'a' && v[0] <= 'g') v[0] = char(v[0] - 'a' + 'A');
    if (v == "ZW" || v == "Zw") v = "zw";
    return v;
}

// take_sheet sorts its messages by the number behind this prefix and finds it at offset 7, the
// length of "Wiersz ", so the two must change together.
std::string at_line(int line) { return "Wiersz " + std::to_string(line) + ": "; }

}  // namespace

std::vector<SheetRow> sheet_rows(const Catalogue& cat, const std::array<std::string, 7>& category,
                                 const std::vector<std::string>& menu, const OpisyPozycji* opisy)
{
    std::vector<SheetRow> rows;
    const std::string od = cat.new_prices_date ? core::date_to_text(cat.new_prices_date) : std::string();
    for (int c = 0; c < 7; ++c) {
        for (int i = 1; i <= kMaxItem; ++i) {
            const CatalogueItem& it = cat.items[size_t(i)];
            if (it.name.empty() || it.category != c) continue;
            SheetRow r;
            r.f[kColNr] = std::to_string(i);
            r.f[kColNazwa] = it.name;
            r.f[kColKategoria] = category[size_t(c)];
            r.f[kColCena] = price_text(core::to_grosze(it.price));
            if (it.new_price > 0) {
                r.f[kColNowaCena] = price_text(it.new_price);
                r.f[kColCenyOd] = od;
            }
            r.f[kColVat] = it.vat;
            if (it.group >= 1 && it.group <= kMaxGroup) r.f[kColGrupa] = cat.groups[size_t(it.group)].name;
            // The menu list may be shorter than the item range; items past its end keep an empty
            // field.
            if (size_t(i) < menu.size()) r.f[kColMenu] = menu[size_t(i)];
            r.f[kColParagon] = it.receipt_name;
            r.f[kColCenowka] = it.tag_name;
            if (opisy)
                if (auto o = opisy->find(i); o != opisy->end()) {
                    r.f[kColPorcja] = o->second.porcja;
                    r.f[kColAlergeny] = alergeny_numery(o->second.alergeny);
                    r.f[kColSklad] = o->second.sklad;
                }
            // Marks the columns as present, as in a file that has them all; take_sheet leaves
            // alone whatever is not marked.
            r.has.fill(true);
            rows.push_back(std::move(r));
        }
    }
    return rows;
}

std::string sheet_bytes(const std::vector<SheetRow>& rows)
{
    // The mark lets a spreadsheet take the file as UTF-8 instead of the local code page, which
    // would spoil the Polish letters.
    std::string out = "\xEF\xBB\xBF";
    for (int k = 0; k < kSheetColumns; ++k) {
        if (k) out += ';';
        // The header names hold no separator, quote or formula sign, so they go out without
        // put_field.
        out += kSheetHeader[size_t(k)];
    }
    out += "\r\n";
    for (const SheetRow& r : rows) {
        for (int k = 0; k < kSheetColumns; ++k) {
            if (k) out += ';';
            put_field(out, r.f[size_t(k)]);
        }
        out += "\r\n";
    }
    return out;
}

// Decodes the bytes, picks the separator, maps the header to columns and then builds the rows. On
// a problem it returns no rows at all, so an empty result may also mean a sheet with just a
// header; `problems` tells them apart.
std::vector<SheetRow> read_sheet(std::string_view bytes, std::vector<std::string>& problems)
{
    std::string text;
    // The mark has to go before splitting, or it would stick to the first header and "Nr" would
    // not be found. The cp1250 reading comes last because it is the fallback for bytes that fail
    // the UTF-8 check.
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
        text = std::string(bytes.substr(3));
    else if (valid_utf8(bytes))
        text = std::string(bytes);
    else
        text = core::cp1250_to_utf8(bytes);

    std::vector<Record> best;
    int best_known = 0;
    // The header line decides the separator. No catalogue has more items than kMaxItem: one
    // row more than that is enough to refuse the sheet.
    char best_sep = 0;
    // Splits just the header with each candidate. "Nr;Nazwa;Cena" scores 3 with ";" and 0 with a
    // tab, where it is one unknown field. On a tie the earlier candidate stays, and with no known
    // column best_sep remains 0.
    for (char sep : {';', '\t', ','}) {
        std::vector<Record> head = records(text, sep, 1);
        if (head.empty()) break;
        int known = known_columns(head[0]);
        if (known > best_known) {
            best_known = known;
            best_sep = sep;
        }
    }
    // The 2 is the header and the one row too many that triggers the refusal below.
    if (best_sep) best = records(text, best_sep, size_t(kMaxItem) + 2);
    std::vector<SheetRow> rows;
    if (best.empty()) {
        problems.push_back(at_line(1) + "brak wiersza nagłówka (" + std::string(kSheetHeader[kColNr]) + ";" +
                           kSheetHeader[kColNazwa] + ";...)");
        return rows;
    }
    std::array<int, kSheetColumns> where;
    where.fill(-1);
    // Maps each known column to its field position, -1 when the file lacks it. Of two headers with
    // the same name the first is used.
    for (int k = 0; k < int(best[0].fields.size()); ++k)
        if (int c = column_of(best[0].fields[size_t(k)]); c >= 0 && where[size_t(c)] < 0) where[size_t(c)] = k;
    // Rows are matched to items by Nr alone, so without that column nothing could be taken.
    if (where[kColNr] < 0) {
        problems.push_back(at_line(best[0].line) + "brak kolumny \"Nr\"");
        return rows;
    }
    for (size_t n = 1; n < best.size(); ++n) {
        const Record& rec = best[n];
        bool blank = std::all_of(rec.fields.begin(), rec.fields.end(),
                                 [](const std::string& f) { return core::trim(f).empty(); });
        if (blank) continue;
        // Tested before the row is added, so exactly kMaxItem rows still pass. The rows are
        // cleared so that the caller does not get part of a sheet.
        if (rows.size() == size_t(kMaxItem)) {
            problems.push_back(at_line(rec.line) + "arkusz ma więcej wierszy, niż cennik może mieć pozycji (" +
                               std::to_string(kMaxItem) + ")");
            rows.clear();
            return rows;
        }
        SheetRow r;
        r.line = rec.line;
        for (int c = 0; c < kSheetColumns; ++c) {
            int k = where[size_t(c)];
            // A row shorter than the header leaves `has` false for the missing fields. take_sheet
            // then keeps the item's value instead of taking the field as emptied.
            if (k < 0 || k >= int(rec.fields.size())) continue;
            r.f[size_t(c)] = field_text(rec.fields[size_t(k)]);
            r.has[size_t(c)] = true;
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

int sheet_price(std::string_view text)
{
    std::string t = core::trim(text);
    // A no-break space (UTF-8) and "zł" as some spreadsheets write a currency.
    for (const char* cut : {"\xC2\xA0", "z\xC5\x82", " "}) {
        // Cuts every occurrence, not just a trailing one, so blanks between thousands go too: "1
        // 234,50 zł" is read as "1234,50".
        for (size_t p; (p = t.find(cut)) != std::string::npos;) t.erase(p, std::string_view(cut).size());
    }
    const auto p = core::read_price_text(t, 99999);
    return p ? int(p->grosze) : -1;
}

// Goes through all rows and gathers every problem instead of stopping at the first. Values are
// compared with the untouched `cat` and written to the copies, which replace the originals at the
// end if no problem was found.
std::vector<std::string> take_sheet(Catalogue& cat, const std::vector<SheetRow>& rows, OpisyPozycji* opisy)
{
    OpisyPozycji new_opisy = opisy ? *opisy : OpisyPozycji{};
    std::vector<std::string> problems;
    // The rates that exist: the Polish ones, the register's tax letters, and any the
    // register's items already carry.
    std::set<std::string> rates = {"23%", "8%", "5%", "0%", "zw", "A", "B", "C", "D", "E", "F", "G"};
    for (const CatalogueItem& it : cat.items)
        if (!it.name.empty() && !it.vat.empty()) rates.insert(it.vat);
    Catalogue out = cat;
    std::map<int, int> first_line;  // Nr -> its line
    // Pending prices a row changed, by group: a group keeps one pending price.
    std::map<int, std::map<int, int>> group_changes;  // group -> price -> first line

    for (const SheetRow& r : rows) {
        const std::string p = at_line(r.line);
        const std::string nr_text = core::trim(r.f[kColNr]);
        int nr = 0;
        // At most four digits, so std::stoi cannot throw or overflow. Leading zeros are fine:
        // "007" is item 7.
        bool digits = !nr_text.empty() && nr_text.size() <= 4 &&
                      std::all_of(nr_text.begin(), nr_text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits) nr = std::stoi(nr_text);
        // The range is tested before the name, which keeps the index inside the array. An item
        // without a name does not exist, and a sheet cannot create it.
        if (!digits || nr < 1 || nr > kMaxItem || cat.items[size_t(nr)].name.empty()) {
            problems.push_back(p + "nieznany numer pozycji \"" + nr_text + "\"");
            continue;
        }
        // The first row for a number stands; a later one is reported and skipped whole. Numbers
        // are compared as values, so "7" and "007" collide.
        if (auto [it, fresh] = first_line.emplace(nr, r.line); !fresh) {
            problems.push_back(p + "numer " + nr_text + " powtórzony (już w wierszu " + std::to_string(it->second) +
                               ")");
            continue;
        }
        const CatalogueItem& was = cat.items[size_t(nr)];
        CatalogueItem& it = out.items[size_t(nr)];

        if (r.has[kColCena]) {
            int g = sheet_price(r.f[kColCena]);
            // Zero is accepted, but 1 to 9 grosze are refused: "0,05" gives 5 and is a problem,
            // "0,10" gives 10 and passes.
            if (g < 0 || (g > 0 && g < 10))
                problems.push_back(p + "cena \"" + r.f[kColCena] + "\" to nie jest cena");
            else if (g != core::to_grosze(was.price)) {
                // Reached just when the amount in grosze differs, so an untouched row does not
                // rewrite the stored price. The price and its text must change together.
                it.price = g / 100.0;
                it.price_text = core::money_text(it.price);
            }
        }
        if (r.has[kColNowaCena]) {
            const std::string t = core::trim(r.f[kColNowaCena]);
            // An empty field means no pending price, stored as 0, and is not an error as it is for
            // Cena.
            int g = t.empty() ? 0 : sheet_price(t);
            if (g < 0 || (g > 0 && g < 10))
                problems.push_back(p + "nowa cena \"" + r.f[kColNowaCena] + "\" to nie jest cena");
            else if (g != was.new_price) {
                it.new_price = g;
                // Notes changed prices alone, so editing one member of a group is enough: with a
                // group at 500 and one row set to 550, the rows still at 500 do not contradict it.
                // emplace keeps the first line that gave a price.
                if (was.group >= 1 && was.group <= kMaxGroup) group_changes[was.group].emplace(g, r.line);
            }
        }
        if (r.has[kColVat]) {
            std::string v = vat_text(r.f[kColVat]);
            // A rate the item already has is not looked up, so an unchanged row raises no problem
            // here.
            if (v != was.vat) {
                if (rates.count(v))
                    it.vat = v;
                else
                    problems.push_back(p + "nie ma stawki VAT \"" + r.f[kColVat] + "\"");
            }
        }
        const std::pair<int, std::string CatalogueItem::*> names[] = {{kColNazwa, &CatalogueItem::name},
                                                                      {kColParagon, &CatalogueItem::receipt_name},
                                                                      {kColCenowka, &CatalogueItem::tag_name}};
        for (auto [col, field] : names) {
            // An unchanged name is skipped before the check, so a text already in the catalogue is
            // not refused for what it holds.
            if (!r.has[size_t(col)] || r.f[size_t(col)] == was.*field) continue;
            const std::string& v = r.f[size_t(col)];
            std::string bad = field_problem(v, FieldKind::Text);
            // Clearing Nazwa would make the item vanish, since an empty name means no item. The
            // receipt and tag names may be empty.
            if (col == kColNazwa && core::trim(v).empty()) bad = "nazwa nie może być pusta";
            if (!bad.empty())
                problems.push_back(p + kSheetHeader[size_t(col)] + ": " + bad);
            else
                it.*field = v;
        }
        if (opisy && (r.has[kColPorcja] || r.has[kColAlergeny] || r.has[kColSklad])) {
            // Starts from the present description, so columns the file lacks keep their values.
            // The count test avoids operator[] adding an entry for an item that has none.
            OpisPozycji o = new_opisy.count(nr) ? new_opisy[nr] : OpisPozycji{};
            if (r.has[kColPorcja]) {
                if (auto v = porcja_z_tekstu(r.f[kColPorcja]))
                    o.porcja = *v;
                else
                    problems.push_back(p + "Porcja: \"" + r.f[kColPorcja] +
                                       "\" to nie ilość w g, kg, ml, l ani szt. (np. 300 ml)");
            }
            if (r.has[kColAlergeny]) {
                if (auto v = alergeny_z_tekstu(r.f[kColAlergeny]))
                    o.alergeny = *v;
                else
                    problems.push_back(p + "Alergeny: \"" + r.f[kColAlergeny] + "\" to nie numery od 1 do " +
                                       std::to_string(kAlergeny) + " ani nazwy alergenów");
            }
            if (r.has[kColSklad]) o.sklad = sklad_z_tekstu(r.f[kColSklad]);
            // A description left with nothing in it is removed, not stored blank.
            if (o.empty())
                new_opisy.erase(nr);
            else
                new_opisy[nr] = o;
        }
    }

    // A changed pending price of a group member is the group's: all members take it.
    for (const auto& [g, prices] : group_changes) {
        if (prices.size() > 1) {
            // Told at the first line that differs from an earlier one.
            std::vector<int> lines;
            for (const auto& entry : prices) lines.push_back(entry.second);
            std::sort(lines.begin(), lines.end());
            problems.push_back(at_line(lines[1]) + "pozycje grupy \"" + cat.groups[size_t(g)].name +
                               "\" dostały różne nowe ceny");
            continue;
        }
        int price = prices.begin()->first;
        out.groups[size_t(g)].new_price = price;
        // Reaches members that have no row in the sheet as well. A price of 0 clears the pending
        // price of the whole group.
        for (int i = 1; i <= kMaxItem; ++i)
            if (!out.items[size_t(i)].name.empty() && out.items[size_t(i)].group == g)
                out.items[size_t(i)].new_price = price;
    }

    // Group problems were added last but may belong to early lines. atoi stops at the colon after
    // the number, and the stable sort keeps several problems of one line in the order they were
    // found.
    std::stable_sort(problems.begin(), problems.end(), [](const std::string& a, const std::string& b) {
        auto line = [](const std::string& s) { return std::atoi(s.c_str() + 7); };
        return line(a) < line(b);
    });
    // The single place where the caller's data changes; moving both here keeps items and
    // descriptions in step.
    if (problems.empty()) {
        cat = std::move(out);
        if (opisy) *opisy = std::move(new_opisy);
    }
    return problems;
}
