/*
 * Parses the bytes of a products file and a menu file into an existing Catalogue. read_catalogue
 * clears the items and groups, reads the products, clears the slots, reads the menu and last lets
 * mirroring items copy their source. That order matters: read_menu writes menu_slot into the
 * items, and mirroring needs the items loaded. read_working_files and wczytaj_katalog both load
 * the files through WorkingFiles and call it, the first silently into a given catalogue, the
 * second into kat with logging, photo checks and a damage check on the same bytes.
 */
#include "catalogue/reader.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "catalogue/catalogue.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/scanner.h"
#include "core/split.h"
#include "core/text.h"

namespace {

using core::FieldScanner;

constexpr int kNoEnd = FieldScanner::kNoEnd;

const std::array<const char*, kMenuNames> kDefaultMenuNames = {"Tolvena", "Dunmar", "Pelvo", "", "MenuD",
                                                               "MenuE",   "MenuF",  "",      "", ""};

// The first N pieces of a split, without allocating; size() counts every piece.
template <size_t N>
struct Pieces {
    // Views into the split text, valid only while its bytes live. count can exceed N, so a loop
    // over the pieces must stop at both, as the one for linked_items does.
    std::array<std::string_view, N> at{};
    size_t count = 0;
    size_t size() const { return count; }
    std::string_view operator[](size_t i) const { return at[i]; }
};

// "5,,7" gives "5", "" and "7". An empty text gives one empty piece, which is why callers read
// piece 0 without checking size().
template <size_t N>
Pieces<N> split_first(std::string_view s, char sep)
{
    Pieces<N> p;
    size_t from = 0;
    for (;;) {
        size_t to = s.find(sep, from);
        if (p.count < N)
            p.at[p.count] = s.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
        ++p.count;
        if (to == std::string_view::npos) return p;
        from = to + 1;
    }
}

// Clears an item for a new read, keeping the storage of its texts.
static_assert(sizeof(CatalogueItem) == 448, "a field added to CatalogueItem must be cleared here too");
void clear_item(CatalogueItem& it)
{
    it.name.clear();
    it.photo_link.clear();
    it.price_text.clear();
    it.price = 0;
    it.linked_items.fill(0);
    it.discount = 0;
    it.option_key.clear();
    it.option_value = it.option_extra = 0;
    it.vat.clear();
    it.receipt_name.clear();
    it.category = it.category_aux = 0;
    it.tag_name.clear();
    it.new_price = 0;
    it.new_option_extra = 0;
    it.new_option_value = it.sale_mode = 0;
    it.weight.clear();
    it.promo_source = 0;
    it.promo_text.clear();
    it.group = it.menu_slot = 0;
}

// Back to the fixed positions, all 0; a long list keeps its storage for the next read.
void clear_slot_items(std::vector<int>& items) { items.assign(kSlotHead, 0); }

// Numbers that address storage read as 0 when out of range.
int in_range(int v, int lo, int hi) { return v >= lo && v <= hi ? v : 0; }

void log_line(const ReadEnv& env, const std::string& text)
{
    if (env.log) env.log(text);
}

// A group's index in k.groups is the position of its record, counted from 1, and the group field
// of an item refers to that index. The number written in the record is only stored in
// group_number.
void read_groups(FieldScanner& s, Catalogue& k)
{
    // Up to its "#", with room for all 99 records.
    s.scan('@', 20000, '#');
    k.group_count = 0;
    std::string t = core::trim(s.raw());
    // Besides meaning that there are no records, this keeps the unsigned t.size() - 3 below from
    // wrapping round.
    if (t.size() <= 2) return;
    // Drop the CR after "@" and the CR LF before "#"; records are split by line ends and ",".
    std::string body;
    for (char c : std::string_view(t).substr(1, t.size() - 3)) {
        // CR alone becomes the separator and LF is dropped, so one CR LF gives one comma and no
        // empty record between two.
        if (c == '\r')
            body += ',';
        else if (c != '\n')
            body += c;
    }
    auto records = core::split(body, ',');
    int count = 0;
    for (auto rec : records) {
        if (count == kMaxGroup) break;
        PriceGroup& g = k.groups[++count];
        g = PriceGroup{};
        auto p = core::split(rec, '_');
        auto text = [&](size_t i) { return core::trim(core::cp1250_to_utf8(p[i])); };
        auto num = [&](size_t i) { return core::read_number(text(i)); };
        auto integer = [&](size_t i) { return core::read_int(text(i)); };
        if (p.size() >= 7) {
            size_t i = 0;
            g.group_number = integer(i++);
            g.name = text(i++);
            g.new_price = integer(i++);
            // A record of seven fields has no promotion mark. The running index then puts every
            // later field one place earlier than in a record of eight.
            if (p.size() >= 8) g.promo_source = integer(i++);
            g.new_option_extra = num(i++);
            g.new_option_value = integer(i++);
            g.sale_mode = integer(i++);
            g.weight = text(i++);
        }
        // Field 2, the new price in a full record, also stands in for option values that are 0: a
        // price of 1250 with both left 0 puts 1250 in each. A record of three to six fields keeps
        // nothing but these two values.
        double part3 = p.size() >= 3 ? num(2) : 0;
        if (g.new_option_extra == 0) g.new_option_extra = part3;
        if (g.new_option_value == 0) g.new_option_value = static_cast<int>(core::round_half_away(part3));
    }
    k.group_count = count;
}

// A pending price of the group wins over the item's. While the group has none, each member read in
// turn overwrites its values, until one with a new_price settles them for the members after it.
// Unlike grupa_sync, the current price is never used as a substitute here.
void reconcile_with_group(CatalogueItem& it, PriceGroup& g)
{
    // The promotion mark travels; a mirror reference never does.
    if (g.new_price > 0) {
        it.new_price = g.new_price;
        // Values above 1 are item numbers that mirror_pass follows. An item with such a reference
        // keeps it, and a group value of 37 reaches the other members as a plain 1.
        if (it.promo_source <= 1) it.promo_source = g.promo_source > 1 ? 1 : g.promo_source;
        it.new_option_extra = g.new_option_extra;
        it.new_option_value = g.new_option_value;
        it.sale_mode = g.sale_mode;
        it.weight = g.weight;
    } else {
        g.new_price = it.new_price;
        g.promo_source = it.promo_source > 1 ? 1 : it.promo_source;
        g.new_option_extra = it.new_option_extra;
        g.new_option_value = it.new_option_value;
        g.sale_mode = it.sale_mode;
        g.weight = it.weight;
    }
}

// Text fields are decoded straight into the item; numbers are read from the raw bytes,
// which gives the same values as reading the decoded text.
void read_item(FieldScanner& s, CatalogueItem& it, bool current_layout, Catalogue& k, const ReadEnv& env)
{
    // Each scan goes on from where the one before it stopped, so the calls must keep the order of
    // the fields in the record.
    s.scan_text('=', 100, '#', it.name);
    if (it.name.empty()) log_line(env, "Błąd -> nazwa " + it.name);

    s.scan_text('=', 100, '#', it.photo_link);
    // An item without a link has no photo to miss.
    if (it.photo_link.find_first_not_of(' ') != std::string::npos &&
        (!env.photo_exists || !env.photo_exists(it.photo_link)) &&
        (!env.first_photo_report || env.first_photo_report(int(&it - k.items.data()), it.photo_link)))
        log_line(env, "Błąd -> link " + it.name);

    s.scan_text('=', 100, '#', it.price_text);
    if (it.price_text.empty()) log_line(env, "Błąd -> cena " + it.name);

    std::string_view r = s.scan_raw('=', 100, '#');
    it.price = core::read_number(r);
    it.linked_items.fill(0);
    if (it.price <= 0) log_line(env, "Błąd -> ceny " + it.name);
    // A price text ending in "_" announces a list of linked items in parentheses, as in (3,17). An
    // entry out of range leaves 0 in its own place, so the others keep their positions.
    if (!r.empty() && r.back() == '_') {
        auto parts = split_first<kLinkedItems>(s.scan_raw('(', 200, ')'), ',');
        for (size_t i = 0; i < parts.size() && i < kLinkedItems; ++i)
            it.linked_items[i] = in_range(core::read_int(parts[i]), 1, kMaxItem);
    }

    it.discount = core::read_number(s.scan_raw('=', 100, '#'));

    s.scan_text('*', 100, '=', it.option_key);
    it.option_extra = 0;
    {
        auto parts = split_first<2>(s.scan_raw('=', 100, '#'), '/');
        it.option_value = core::read_number(parts[0]);
        if (parts.size() >= 2) it.option_extra = core::read_number(parts[1]);
    }

    s.scan_text('=', 10, '#', it.vat);
    if (it.vat.empty()) log_line(env, "Błąd -> vat " + it.name);

    s.scan_text('=', 100, '#', it.receipt_name);
    if (it.receipt_name.empty()) log_line(env, "Błąd -> drnazwa " + it.name);

    if (!current_layout) {
        log_line(env, "Błąd -> Brak identifikatora /ł/");
        return;  // fields 10..19 stay cleared
    }

    it.category = core::read_int(s.scan_raw('*', 100, '/'));
    it.category_aux = core::read_int(s.scan_raw('/', 100, '='));
    s.scan_text('=', 100, '#', it.tag_name);
    it.new_price = core::read_int(s.scan_raw('*', 100, '='));
    {
        // The extra value stands before the slash here, the reverse of option_value and
        // option_extra above.
        auto parts = split_first<2>(s.scan_raw('=', 100, '#'), '/');
        it.new_option_extra = core::read_number(parts[0]);
        if (parts.size() >= 2) it.new_option_value = core::read_int(parts[1]);
    }
    it.sale_mode = core::read_int(s.scan_raw('*', 100, '='));
    s.scan_text('=', 100, '#', it.weight);
    it.promo_source = core::read_int(s.scan_raw('*', 100, '='));
    s.scan_text('=', 100, '#', it.promo_text);
    it.group = in_range(core::read_int(s.scan_raw('*', 100, '=')), 0, kMaxGroup);
    // read_products reads the groups before the first item, so the group's own pending price is
    // already known here.
    if (env.tryb_grup && it.group > 0) reconcile_with_group(it, k.groups[it.group]);
    // The result is dropped; the call moves the scanner past this field before the next item
    // number is looked for.
    s.scan_raw('=', 100, '#');
}

void clear_slots(Catalogue& k)
{
    for (auto& slot : k.slots) {
        slot.value = 0;
        slot.name.clear();
        slot.price = slot.register_price = slot.new_price = slot.pricing_kind = slot.slot_aux = 0;
        slot.pricing_flags.fill(0);
        slot.photo_link.clear();
        slot.tag_name.clear();
        clear_slot_items(slot.items);
    }
}

// Items are taken in ascending order and a chain is not followed further: if 5 mirrors 9 and 9
// mirrors 12, 5 gets what 9 held before 9 took over the values of 12. tag_name, promo_text, group
// and menu_slot are not copied and stay the item's own.
void mirror_pass(Catalogue& k)
{
    for (int i = 1; i <= kMaxItem; ++i) {
        CatalogueItem& it = k.items[i];
        int p = it.promo_source;
        // 0 and 1 are no references, and an item naming itself has nothing to copy.
        if (p <= 1 || p > kMaxItem || p == i) continue;
        const CatalogueItem& src = k.items[p];
        it.name = src.name;
        it.photo_link = src.photo_link;
        it.price_text = src.price_text;
        it.price = src.price;
        it.linked_items = src.linked_items;
        it.discount = src.discount;
        it.option_key = src.option_key;
        it.option_extra = src.option_extra;
        it.option_value = src.option_value;
        it.vat = src.vat;
        it.receipt_name = src.receipt_name;
        it.category = src.category;
        it.category_aux = src.category_aux;
        it.new_price = src.new_price;
        it.new_option_extra = src.new_option_extra;
        it.new_option_value = src.new_option_value;
        it.sale_mode = src.sale_mode;
        it.weight = src.weight;
    }
}

}  // namespace

size_t read_products(std::string_view bytes, Catalogue& k, const ReadEnv& env)
{
    FieldScanner s(bytes);
    // The first byte settles the layout for the whole file. Without the "/", read_item stops after
    // receipt_name in every item.
    bool current_layout = !bytes.empty() && bytes[0] == '/';

    auto d = s.scan('|', 20, '|');
    std::string first = s.pos() > 20 ? std::string() : d.text;
    k.last_sent = core::date_from_text(first);
    k.new_prices_date = core::date_from_text(s.scan('|', 20, '|').text);
    // A date equal to today is kept; only one already past is cleared.
    if (core::today() > k.new_prices_date) k.new_prices_date = 0;

    // Each block is looked for from the front again, so the blocks need not come in a fixed order.
    s.seek(1);
    auto names = s.scan('[', 1000, ']');
    k.menu_names[0].clear();
    // A text of up to two characters counts as no names. menu_names[0] then stays empty, which
    // makes read_catalogue put in the default names.
    if (core::char_count(names.text) > 2) {
        auto pieces = core::split(names.text, '_');
        for (size_t i = 0; i < pieces.size() && i < kMenuNames; ++i) k.menu_names[i] = std::string(pieces[i]);
    }

    s.seek(1);
    // The block is stored with its angle brackets, so an empty one becomes "<>", whereas
    // read_catalogue leaves promo_block empty when no products are read.
    k.promo_block.assign(1, '<');
    k.promo_block += s.scan('<', 1000, '>').text;
    k.promo_block += '>';

    s.seek(1);
    read_groups(s, k);

    s.seek(1);
    k.highest_item = 0;
    for (;;) {
        // A number that is out of range reads as 0 and ends the list just as the end of the data
        // does.
        int n = in_range(core::read_int(s.scan_raw('~', 3, kNoEnd)), 1, kMaxItem);
        if (n == 0) break;
        read_item(s, k.items[n], current_layout, k, env);
        // Items may come in any order, so the highest number is tracked and not simply the last
        // one.
        k.highest_item = std::max(k.highest_item, n);
    }
    // A group that took its pending price from a later member gives it to the members read
    // before that one too, so that reading the files again changes nothing more.
    if (env.tryb_grup)
        for (CatalogueItem& it : k.items)
            if (it.group > 0 && !it.name.empty() && k.groups[it.group].new_price > 0)
                reconcile_with_group(it, k.groups[it.group]);
    return s.clean_prefix();
}

size_t read_menu(std::string_view bytes, Catalogue& k)
{
    FieldScanner s(bytes);
    while (!s.at_end()) {
        std::string_view c = s.scan_raw('*', 3, '=');
        if (c == "_") break;
        if (c.empty() && s.at_end()) break;
        int code = in_range(core::read_int(c), 0, kSlots - 1);
        MenuSlot& slot = k.slots[code];
        std::string_view t = s.scan_raw('=', 250, '#');
        slot.value = core::read_number(t);
        // Piece 0 is the value just read from t, so the other fields start at piece 1 and run to
        // piece 8.
        auto parts = split_first<9>(t, '{');
        auto part = [&](size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };
        core::cp1250_to_utf8(part(1), slot.name);
        slot.price = core::read_int(part(2));
        slot.register_price = core::read_int(part(3));
        slot.new_price = core::read_int(part(4));
        auto kind = split_first<kSlotFlags + 1>(part(5), '_');
        slot.pricing_kind = core::read_int(kind[0]);
        slot.pricing_flags.fill(0);
        // The kind comes first and shifts the flags by one: "2_1_0" gives pricing_kind 2, then
        // flags 1 and 0.
        for (size_t i = 1; i < kind.size() && i <= kSlotFlags; ++i) slot.pricing_flags[i - 1] = core::read_int(kind[i]);
        slot.slot_aux = core::read_int(part(6));
        core::cp1250_to_utf8(part(7), slot.photo_link);
        core::cp1250_to_utf8(part(8), slot.tag_name);
        clear_slot_items(slot.items);
        // A slot with value 0 is followed by no item list, so the next thing to scan is another
        // slot.
        if (slot.value == 0) continue;
        // A 0 ends the list: entries after it are read past but not kept.
        int count = 0;
        bool ended = false;
        for (;;) {
            std::string_view e = s.scan_raw('#', 3, '\'');
            if (e.empty()) break;
            int n = in_range(core::read_int(e), 0, kMaxItem);
            if (n == 0) ended = true;
            if (!ended && count < kSlotItems) {
                // The first kSlotHead positions exist already and are overwritten; later items are
                // appended. The vector is thus never shorter than kSlotHead, and its unused head
                // positions hold 0.
                if (count < kSlotHead)
                    slot.items[size_t(count)] = n;
                else
                    slot.items.push_back(n);
                ++count;
            }
            // This is done for entries after a 0 as well. Every listing overwrites the one before,
            // so an item in several slots ends with the last one read.
            if (n > 0) k.items[n].menu_slot = code;
        }
    }
    return s.clean_prefix();
}

CleanPrefix read_catalogue(const std::string_view* products, const std::string_view* menu, Catalogue& k,
                           const ReadEnv& env)
{
    CleanPrefix clean;
    // Items and groups the files don't mention would otherwise keep their values from the previous
    // read.
    for (auto& it : k.items) clear_item(it);
    for (auto& g : k.groups) g = PriceGroup{};
    k.group_count = 0;
    k.highest_item = 0;
    k.files_read = 0;
    if (products && !products->empty()) {
        ++k.files_read;
        clean.products = read_products(*products, k, env);
    } else {
        k.last_sent = k.new_prices_date = 0;
        k.menu_names[0].clear();
        k.promo_block.clear();
    }
    clear_slots(k);
    // An empty menu file still counts in files_read, unlike an empty products file.
    if (menu) {
        ++k.files_read;
        if (!menu->empty()) clean.menu = read_menu(*menu, k);
    }
    mirror_pass(k);
    // One missing name among the first two replaces the whole set, including names the file did
    // give.
    if (k.menu_names[0].empty() || k.menu_names[1].empty())
        for (int i = 0; i < kMenuNames; ++i) k.menu_names[i] = kDefaultMenuNames[i];
    return clean;
}

namespace {

// The register's working files as read; an empty products file is not read.
struct WorkingFiles {
    std::optional<std::string> products;
    std::optional<std::string> menu;
    // These point into the strings above and live only as long as this object. Copying is deleted
    // because the views of a copy would still point into the original.
    std::string_view pv, mv;
    WorkingFiles()
    {
        if (core::file_size(kat_ctx.plik_produkty) > 0) products = core::read_file(kat_ctx.plik_produkty);
        if (core::file_exists(kat_ctx.plik_menu)) menu = core::read_file(kat_ctx.plik_menu);
        if (products) pv = *products;
        if (menu) mv = *menu;
    }
    WorkingFiles(const WorkingFiles&) = delete;
    WorkingFiles& operator=(const WorkingFiles&) = delete;
    const std::string_view* products_view() const { return products ? &pv : nullptr; }
    const std::string_view* menu_view() const { return menu ? &mv : nullptr; }
};

}  // namespace

void read_working_files(Catalogue& k, bool tryb_grup)
{
    WorkingFiles files;
    ReadEnv env;
    env.tryb_grup = tryb_grup;
    // read_item takes every photo as missing when photo_exists is unset. With this answer and no
    // log set, the read reports nothing.
    env.photo_exists = [](const std::string&) { return true; };
    read_catalogue(files.products_view(), files.menu_view(), k, env);
}

// The hooks are created at the first call, so code in other files can set them even during its own
// static initialisation.
ReaderHooks& reader_hooks()
{
    static ReaderHooks hooks;
    return hooks;
}

namespace {
std::set<std::string> g_photo_reports;  // register, item and link of each missing photo told
}  // namespace

// The next wczytaj_katalog then reports photos that are still missing once more.
void forget_photo_reports() { g_photo_reports.clear(); }

namespace {

// The log sink's batch around one read.
struct LogBatch {
    LogBatch()
    {
        if (reader_hooks().log_batch) reader_hooks().log_batch(true);
    }
    ~LogBatch()
    {
        if (reader_hooks().log_batch) reader_hooks().log_batch(false);
    }
    LogBatch(const LogBatch&) = delete;
    LogBatch& operator=(const LogBatch&) = delete;
};

}  // namespace

std::optional<CatalogueDamage> wczytaj_katalog()
{
    // Declared first so that it is destroyed last: the log lines of the read fall between
    // log_batch(true) and log_batch(false), also when an exception ends it.
    LogBatch batch;
    WorkingFiles files;
    ReadEnv env;
    env.tryb_grup = kat_ctx.tryb_grup;
    // A full catalogue has a photo per item, mostly in one folder; its listing is kept between
    // reads while the folder does not change.
    static core::FileExistsCache photos;
    photos.recheck();
    env.photo_exists = [](const std::string& link) { return photos.exists(link); };
    env.log = reader_hooks().log;
    // insert().second is true only for a new key, so a missing photo is logged once and later
    // reads stay quiet about it. The line breaks in the key keep item 1 with link "2x" apart from
    // item 12 with link "x".
    env.first_photo_report = [](int item, const std::string& link) {
        return g_photo_reports.insert(kat_ctx.firma + "/" + kat_ctx.kasa + "\n" + std::to_string(item) + "\n" + link)
            .second;
    };
    const CleanPrefix clean = read_catalogue(files.products_view(), files.menu_view(), kat, env);
    auto& hooks = reader_hooks();
    if (hooks.files_status) hooks.files_status(kat.files_read == 2);
    // An empty products file is not read, but beside a menu that lists items it is damage.
    std::optional<std::string_view> pd, md;
    // For an empty products file pv is still an empty view, so pd holds an empty text and not
    // nullopt, which tells an empty file from an absent one.
    if (files.products || core::file_exists(kat_ctx.plik_produkty)) pd = files.pv;
    if (files.menu) md = files.mv;
    return find_damage(pd, md, clean);
}
