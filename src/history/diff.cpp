/*
 * Reduces a catalogue to a sorted list of entries and compares two such lists field by field. File
 * bytes go through read_catalogue into a catalogue kept per thread, snapshot_of flattens that into
 * entries, and diff merges two snapshots into changes ready to show. Entries have to stay sorted
 * by (set, number), because find does a binary search on them and diff walks both lists in step.
 * Descriptions do not come from the two files, so add_descriptions has to run on both snapshots
 * before diff if they are to be compared.
 */
#include "history/diff.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <set>
#include <utility>

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "core/text.h"

namespace history {

namespace {

constexpr const char* kNone = "brak";

// Rounds to the nearest grosz: 0.29 * 100 comes out just under 29 as a double, and plain
// truncation would give 28.
long long grosze(double zl) { return std::llround(zl * 100); }

std::string or_none(const std::string& s) { return s.empty() ? std::string(kNone) : s; }

// The hundreds of a slot code are the menu's index, counted from 0. Code 205 has index 2, so with
// no name for that menu it reads "Menu 3 205".
std::string slot_place(const Catalogue& k, int code)
{
    int m = code / 100;
    std::string menu = m < kMenuNames && !k.menu_names[m].empty() ? k.menu_names[m] : "Menu " + std::to_string(m + 1);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", code);
    return menu + " " + buf;
}

// An unnamed slot needs both a positive value and a second item to be a set; otherwise it is a
// plain menu key. A name alone is enough to make it one.
bool is_set_slot(const MenuSlot& s) { return (s.value > 0 && s.items[1] > 0) || !s.name.empty(); }

// The new-prices date as the file holds it: the reader forgets a date already past, which
// an older version's picture must keep.
core::Day stored_new_prices_date(std::string_view b)
{
    // Zero means that no date was found, and the caller then keeps the one the reader gave.
    if (b.empty() || b[0] != '/') return 0;
    std::size_t at[3];
    std::size_t from = 0;
    // Finds the first three bars; the date is the text between the second and the third. In
    // "/1|x|2024-05-01|" they stand at 2, 4 and 15, which leaves ten characters from position 5. A
    // missing bar or a field longer than 21 characters ends the search.
    for (std::size_t& p : at) {
        p = b.find('|', from);
        if (p == std::string_view::npos || p - from > 21) return 0;
        from = p + 1;
    }
    return core::date_from_text(b.substr(at[1] + 1, at[2] - at[1] - 1));
}

}  // namespace

const char* field_text(Field f)
{
    switch (f) {
    case Field::CenyOd: return "Ceny od";
    case Field::Nazwa: return "Nazwa";
    case Field::Cena: return "Cena";
    case Field::NowaCena: return "Nowa cena";
    case Field::Vat: return "VAT";
    case Field::NazwaParagon: return "Nazwa na paragonie";
    case Field::NazwaCenowka: return "Nazwa na cenówce";
    case Field::Menu: return "Menu";
    case Field::Grupa: return "Grupa";
    case Field::SkladZestawu: return "Skład zestawu";
    case Field::Promocja: return "Promocja";
    case Field::Porcja: return "Porcja";
    case Field::Alergeny: return "Alergeny";
    case Field::Sklad: return "Skład";
    case Field::Dodana: return "Pozycja dodana";
    case Field::Usunieta: return "Pozycja usunięta";
    }
    // The switch has no default, so a compiler that checks enum switches can point at a new Field
    // left without a text.
    return "";
}

// The sign is written apart from the digits because the remainder of a negative number is negative
// too. -5 gives "-0.05 zł"; dividing it directly would print "0.-5".
std::string price_text(long long g)
{
    char buf[48];
    long long a = g < 0 ? -g : g;
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld zł", g < 0 ? "-" : "", a / 100, a % 100);
    return buf;
}

// Products sort before sets because false is less than true. lower_bound only gives the first
// entry not below the key, so the match is checked afterwards. The pointer leads into `entries`
// and is lost when that vector changes.
const Entry* Snapshot::find(bool set, int number) const
{
    auto it = std::lower_bound(
        entries.begin(), entries.end(), std::make_pair(set, number),
        [](const Entry& e, const std::pair<bool, int>& key) { return std::make_pair(e.set, e.number) < key; });
    return it != entries.end() && it->set == set && it->number == number ? &*it : nullptr;
}

Snapshot snapshot_of(const Catalogue& k)
{
    Snapshot s;
    s.new_prices_date = k.new_prices_date;
    s.promo_block = k.promo_block;
    // The menu keys naming each product: the first eight places of every slot of the grid
    // that is not a set (a set's items are its composition).
    std::vector<std::vector<int>> keys(kMaxItem + 1);
    for (int m = 0; m <= k.max_menu; ++m)
        for (int r = 0; r <= k.max_row; ++r)
            for (int c = 0; c <= k.max_col; ++c) {
                int code = slot_code(m, r, c);
                if (code < 0 || code >= int(k.slots.size())) continue;
                if (is_set_slot(k.slots[code])) continue;
                const auto& items = k.slots[code].items;
                for (int p = 0; p < 8; ++p) {
                    int v = items[p];
                    // The eight places of a slot are read in a row, so comparing with the last
                    // code is enough to list a slot once even if it holds the product twice.
                    if (v >= 1 && v <= kMaxItem && (keys[v].empty() || keys[v].back() != code)) keys[v].push_back(code);
                }
            }
    for (int i = 1; i <= kMaxItem; ++i) {
        const CatalogueItem& it = k.items[i];
        // An item without a name counts as absent, so clearing a name shows in the diff as a
        // removed item.
        if (it.name.empty()) continue;
        Entry e;
        e.number = i;
        e.name = it.name;
        // The current price is held in zł and the pending one already in grosze, so only the first
        // is converted.
        e.price = grosze(it.price);
        e.new_price = it.new_price;
        // Trimmed so that padding around the rate does not show as a VAT change.
        e.vat = core::trim(it.vat);
        e.receipt_name = it.receipt_name;
        e.tag_name = it.tag_name;
        for (int code : keys[i]) e.menu += (e.menu.empty() ? "" : ", ") + slot_place(k, code);
        if (it.group > 0 && it.group <= kMaxGroup) {
            const std::string& g = k.groups[it.group].name;
            // The group is kept as text, so renaming a group gives a Grupa line for every product
            // in it. Group 0 or one out of range leaves the text empty.
            e.group = g.empty() ? std::to_string(it.group) : g;
        }
        if (it.promo_source > 0) e.promotion = it.promo_text.empty() ? "Tak" : "Tak: " + it.promo_text;
        s.entries.push_back(std::move(e));
    }
    // Sets are added after all products and by rising code, which is the order find and diff rely
    // on.
    for (int code = 0; code < int(k.slots.size()); ++code) {
        const MenuSlot& sl = k.slots[code];
        if (!is_set_slot(sl)) continue;
        Entry e;
        e.set = true;
        e.number = code;
        std::string comp;
        for (int p = 0; p < 8; ++p) {
            int v = sl.items[p];
            if (v < 1 || v > kMaxItem) continue;
            const std::string& n = k.items[v].name;
            comp += (comp.empty() ? "" : ", ") + (n.empty() ? "nr " + std::to_string(v) : n);
        }
        e.composition = comp;
        // All eight raw places are kept, empty ones too, so moving an item to another place counts
        // as a change of composition, while renaming an item does not.
        for (int p = 0; p < 8; ++p) e.components.push_back(sl.items[p]);
        e.name = sl.name;
        // An unnamed set goes by its first item's name, so renaming that product also gives a
        // Nazwa line for the set.
        if (e.name.empty() && sl.items[0] >= 1 && sl.items[0] <= kMaxItem) e.name = k.items[sl.items[0]].name;
        // A set's price comes from the slot's new_price field, already in grosze. The entry's own
        // new_price stays 0, so sets have no pending price here.
        e.price = sl.new_price;
        e.tag_name = sl.tag_name;
        s.entries.push_back(std::move(e));
    }
    return s;
}

std::vector<std::string> product_names(const Snapshot& s)
{
    // Indexed directly by item number, so place 0 is there but stays empty.
    std::vector<std::string> out(kMaxItem + 1);
    for (const Entry& e : s.entries)
        if (!e.set && e.number >= 1 && e.number <= kMaxItem) out[size_t(e.number)] = e.name;
    return out;
}

void add_descriptions(Snapshot& s, const OpisyPozycji& opisy)
{
    // Sets are passed over because a slot code can equal a product's number and would fetch that
    // product's description.
    for (Entry& e : s.entries)
        if (!e.set)
            if (auto o = opisy.find(e.number); o != opisy.end()) e.opis = o->second;
}

// Repeats the presence tests and the price and name rules of snapshot_of. Change both together, or
// the price-only list and the full snapshot will disagree on which items exist.
std::optional<Entry> price_entry_of(const Catalogue& k, bool set, int number)
{
    Entry e;
    e.set = set;
    e.number = number;
    if (!set) {
        if (number < 1 || number > kMaxItem || k.items[number].name.empty()) return std::nullopt;
        const CatalogueItem& it = k.items[number];
        e.name = it.name;
        e.price = grosze(it.price);
        e.new_price = it.new_price;
        return e;
    }
    if (number < 0 || number >= int(k.slots.size()) || !is_set_slot(k.slots[number])) return std::nullopt;
    const MenuSlot& sl = k.slots[number];
    e.name = sl.name;
    if (e.name.empty() && sl.items[0] >= 1 && sl.items[0] <= kMaxItem) e.name = k.items[sl.items[0]].name;
    e.price = sl.new_price;
    return e;
}

Snapshot snapshot_of_files(std::string_view produkty, std::string_view menu)
{
    // A catalogue holds 4 MB of menu lists: one per thread, kept.
    thread_local std::unique_ptr<Catalogue> k;
    // The catalogue is made on the thread's first call and read over by later ones. The snapshot
    // copies what it needs, so nothing returned refers to it.
    if (!k) k = std::make_unique<Catalogue>();
    ReadEnv env;
    read_catalogue(&produkty, &menu, *k, env);
    Snapshot s = snapshot_of(*k);
    if (core::Day d = stored_new_prices_date(produkty)) s.new_prices_date = d;
    return s;
}

std::vector<Entry> price_entries_of_files(std::string_view produkty, std::string_view menu)
{
    // Separate from the catalogue in snapshot_of_files: a thread that calls both functions keeps
    // two.
    thread_local std::unique_ptr<Catalogue> k;
    if (!k) k = std::make_unique<Catalogue>();
    ReadEnv env;
    read_catalogue(&produkty, &menu, *k, env);
    std::vector<Entry> out;
    for (int i = 1; i <= kMaxItem; ++i)
        if (auto e = price_entry_of(*k, false, i)) out.push_back(std::move(*e));
    for (int code = 0; code < int(k->slots.size()); ++code)
        if (auto e = price_entry_of(*k, true, code)) out.push_back(std::move(*e));
    return out;
}

std::vector<Change> diff(const Snapshot& a, const Snapshot& b)
{
    std::vector<Change> out;
    // Returns a pointer to the change just added so that the caller can fill in its prices. The
    // next push_back may move the vector's contents, so it has to be used at once.
    auto line = [&](Field f, const Entry* e, std::string before, std::string after) {
        Change c;
        c.field = f;
        if (e) {
            c.set = e->set;
            c.number = e->number;
            c.name = e->name;
        }
        c.before = std::move(before);
        c.after = std::move(after);
        out.push_back(std::move(c));
        return &out.back();
    };
    if (a.new_prices_date != b.new_prices_date)
        line(Field::CenyOd, nullptr, or_none(core::date_to_text(a.new_prices_date)),
             or_none(core::date_to_text(b.new_prices_date)));
    if (a.promo_block != b.promo_block) {
        Change* c = line(Field::Promocja, nullptr, or_none(a.promo_block), or_none(b.promo_block));
        c->name = "Harmonogram promocji";
    }
    // A pending price of 0 means there is none and reads "brak", while a current price of 0 is a
    // real value and reads "0.00 zł".
    auto price_or_none = [](long long g) { return g > 0 ? price_text(g) : std::string(kNone); };
    // Both lists are sorted by (set, number): one merge.
    std::size_t i = 0, j = 0;
    // The smaller key goes first, and a key on one side only is a removal or an addition. With
    // products 3, 5 before and 3, 4 after, 3 is compared, 4 is added, then 5 is removed.
    while (i < a.entries.size() || j < b.entries.size()) {
        const Entry* x = i < a.entries.size() ? &a.entries[i] : nullptr;
        const Entry* y = j < b.entries.size() ? &b.entries[j] : nullptr;
        auto key = [](const Entry* e) { return std::make_pair(e->set, e->number); };
        if (x && (!y || key(x) < key(y))) {
            Change* c = line(Field::Usunieta, x, price_text(x->price), "");
            c->price_before = x->price;
            ++i;
            continue;
        }
        if (y && (!x || key(y) < key(x))) {
            Change* c = line(Field::Dodana, y, "", price_text(y->price));
            c->price_after = y->price;
            ++j;
            continue;
        }
        // Neither key is smaller here, so both entries exist and are the same item. Both sides
        // move on before the fields are compared.
        ++i;
        ++j;
        // Lines are built from `y`, so each carries the item's newer name.
        if (x->name != y->name) line(Field::Nazwa, y, x->name, y->name);
        if (x->price != y->price) {
            Change* c = line(Field::Cena, y, price_text(x->price), price_text(y->price));
            c->price_before = x->price;
            c->price_after = y->price;
        }
        if (x->new_price != y->new_price) {
            Change* c = line(Field::NowaCena, y, price_or_none(x->new_price), price_or_none(y->new_price));
            c->price_before = x->new_price;
            c->price_after = y->new_price;
        }
        auto text_field = [&](Field f, const std::string Entry::*m) {
            if (x->*m != y->*m) line(f, y, or_none(x->*m), or_none(y->*m));
        };
        text_field(Field::Vat, &Entry::vat);
        text_field(Field::NazwaParagon, &Entry::receipt_name);
        text_field(Field::NazwaCenowka, &Entry::tag_name);
        text_field(Field::Menu, &Entry::menu);
        text_field(Field::Grupa, &Entry::group);
        // Compared by number but shown by name, so before and after can read the same when two
        // products share a name.
        if (x->components != y->components)
            line(Field::SkladZestawu, y, or_none(x->composition), or_none(y->composition));
        text_field(Field::Promocja, &Entry::promotion);
        if (x->opis.porcja != y->opis.porcja) line(Field::Porcja, y, or_none(x->opis.porcja), or_none(y->opis.porcja));
        if (x->opis.alergeny != y->opis.alergeny)
            line(Field::Alergeny, y, or_none(alergeny_nazwy(x->opis.alergeny)),
                 or_none(alergeny_nazwy(y->opis.alergeny)));
        if (x->opis.sklad != y->opis.sklad) line(Field::Sklad, y, or_none(x->opis.sklad), or_none(y->opis.sklad));
    }
    return out;
}

int changed_prices(const std::vector<Change>& changes)
{
    // An item with both a Cena and a Nowa cena line is counted once, because the set holds (set,
    // number) pairs.
    std::set<std::pair<bool, int>> items;
    for (const Change& c : changes)
        if (c.number != 0 || c.set)
            if (c.field == Field::Cena || c.field == Field::NowaCena || c.field == Field::Dodana ||
                c.field == Field::Usunieta)
                items.insert({c.set, c.number});
    return int(items.size());
}

}  // namespace history
