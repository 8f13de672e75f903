/*
 * Writes the catalogue out as its two cp1250 text files, products and menu. products_bytes and
 * menu_bytes format the tables into an Out buffer, and zapisz_katalog decides whether saving is
 * allowed, picks the file names for the mode, works out the set prices and writes both files. Edit
 * mode keeps pending prices beside the current ones; the two export modes put them in place of the
 * current ones and write zeros as pending. Much of the odd spacing exists because readers depend
 * on exact separators. zapisz_i_wczytaj adds a read after the save, so that memory holds what the
 * files say.
 */
#include "catalogue/writer.h"

#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"
#include "catalogue/reader.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

// A file built in cp1250 as it goes, in one buffer: literals are ASCII (or cp1250 bytes
// written as such), texts are converted on the way in, numbers are formatted straight into it.
class Out {
public:
    // The buffer is created at full size and p_ marks how much of it is used, so the string's own
    // length means nothing until take cuts it.
    explicit Out(size_t capacity) : buf_(capacity, '\0'), p_(buf_.data()), end_(p_ + capacity) {}

    template <size_t N>
    Out& operator<<(const char (&ascii)[N])
    {
        // N counts the literal's terminating zero, which must not reach the file.
        return bytes(ascii, N - 1);
    }
    Out& operator<<(char c)
    {
        room(1);
        *p_++ = c;
        return *this;
    }
    Out& bytes(const char* b, size_t n)
    {
        room(n);
        std::memcpy(p_, b, n);
        p_ += n;
        return *this;
    }
    Out& text(std::string_view utf8)
    {
        // The UTF-8 length is enough room: cp1250 has one byte per character, and no character
        // takes less than that in UTF-8.
        room(utf8.size());
        bool ok = true;
        p_ = core::put_cp1250(p_, utf8, ok);
        return *this;
    }
    // The number with its blank (" 5") or without it ("5").
    Out& plain(double v)
    {
        room(core::kNumberRoom);
        p_ = core::put_num_text(p_, v, true);
        return *this;
    }
    Out& tplain(double v)
    {
        room(core::kNumberRoom);
        p_ = core::put_num_text(p_, v, false);
        return *this;
    }
    // Whole numbers, as the double forms write them.
    Out& plain(int v)
    {
        room(core::kNumberRoom);
        p_ = core::put_int_text(p_, v, true);
        return *this;
    }
    Out& tplain(int v)
    {
        room(core::kNumberRoom);
        p_ = core::put_int_text(p_, v, false);
        return *this;
    }
    Out& money(double v)
    {
        room(core::kNumberRoom);
        p_ = core::put_money_text(p_, v);
        return *this;
    }
    Out& eol() { return *this << "\r\n"; }

    // Cuts the buffer to the bytes written and hands it over without a copy. The Out is spent
    // afterwards, as p_ and end_ no longer point into a buffer of its own.
    std::string take()
    {
        buf_.resize(size_t(p_ - buf_.data()));
        return std::move(buf_);
    }

private:
    // Called before every piece: kept inline, the growth out of the way.
    [[gnu::always_inline]] void room(size_t n)
    {
        if (size_t(end_ - p_) < n) [[unlikely]]
            grow(n);
    }
    // Doubles the buffer, or takes what is needed when that is more: 100 bytes in full use and 300
    // asked for give 400, not 200.
    [[gnu::noinline]] void grow(size_t n)
    {
        // The used length must be taken before the resize, which may move the buffer and leave p_
        // pointing at the old one.
        const size_t used = size_t(p_ - buf_.data());
        buf_.resize(std::max(buf_.size() * 2, used + n));
        p_ = buf_.data() + used;
        end_ = buf_.data() + buf_.size();
    }

    // Must stay declared before p_ and end_, whose initialisers use it. Both point into this
    // string, so pass an Out by reference; a copy would still write into the original's buffer.
    std::string buf_;
    char* p_;
    char* end_;
};

// Old readers step back onto the "=" after an empty field and read the same empty field
// again, so a field that is followed by another "=" field is never written empty.
// After a text the reader steps back onto its last byte, so a text ending in "*" would be
// taken as the start of the next "*" field; a blank after it, trimmed by every reader, keeps
// the following number in place.
void field(Out& out, std::string_view s, bool nonempty, bool before_star)
{
    // With `nonempty` an empty text becomes one blank; with `before_star` "Sok*" becomes "Sok* ".
    // The last byte can be tested before conversion because "*" is the same in UTF-8 and cp1250.
    if (s.empty()) {
        if (nonempty) out << ' ';
        return;
    }
    out.text(s);
    if (before_star && s.back() == '*') out << ' ';
}

// Strips blanks alone, not tabs. The result is a view into the caller's text, which has to outlive
// it.
std::string_view trimmed(std::string_view s)
{
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

void date_field(Out& out, core::Day d)
{
    // Held in a local because trimmed gives a view into it; when there is no text left, field
    // writes a blank.
    std::string t = core::date_to_text(d);
    field(out, trimmed(t), true, false);
}

// "," and "_" split group records.
void group_weight(Out& out, std::string_view w)
{
    // Copies the pieces between separators and replaces those: "0,5" becomes "0.5" and "a_b"
    // becomes "a-b". Left in, such a character would start a new field and shift the ones after
    // it.
    w = trimmed(w);
    size_t from = 0;
    for (size_t k = 0; k < w.size(); ++k) {
        if (w[k] != ',' && w[k] != '_') continue;
        out.text(w.substr(from, k - from)) << (w[k] == ',' ? '.' : '-');
        from = k + 1;
    }
    out.text(w.substr(from));
}

// The list ends at its first 0, and removed entries do not count: a removed entry followed by 12
// gives true, a removed entry followed by 0 gives false.
bool holds_items(const MenuSlot& slot)
{
    for (int v : slot.items) {
        if (v == 0) return false;
        if (v != kRemovedEntry) return true;
    }
    return false;
}

// Writes one item as a block of lines in a fixed order. `exporting` changes the price, base price,
// "max" option and pending lines; the others are the same in all modes.
void append_item(Out& out, int i, const CatalogueItem& it, bool exporting)
{
    // Items are numbered 1..999: always three digits.
    const char number[] = {char('0' + i / 100), char('0' + i / 10 % 10), char('0' + i % 10)};
    out.eol() << '~';
    out.bytes(number, 3) << '=';
    out.text(it.name) << '#';
    out.eol() << "*link=";
    field(out, it.photo_link, true, false);
    out << '#';
    bool pending = exporting && it.new_price > 0;
    out.eol() << "*cena=";
    out.money(pending ? it.new_price / 100.0 : it.price) << '#';
    double base = it.price;
    // A negative discount is added on top of the new price to get the base: 1200 grosze with a
    // discount of -3 gives 12 + 3 = 15. A positive discount leaves the base at 12.
    if (pending) base = it.new_price / 100.0 - (it.discount < 0 ? it.discount : 0);
    out.eol() << "*ceny=";
    out.tplain(base);
    if (it.linked_items[0] > 0) {
        out << "_#(";
        // The list ends at its first 0, and the comma test looks one entry ahead, as far as
        // linked_items[9]. Entries 12 and 15 come out as "_#( 12, 15)".
        for (int k = 0; k <= 8 && it.linked_items[k] != 0; ++k) {
            out.plain(it.linked_items[k]);
            if (it.linked_items[k + 1] > 0) out << ',';
        }
        out << ')';
    } else {
        out << '#';
    }
    out.eol() << "*rabat=0#";
    out.eol() << '*';
    // On export the pending option values become the current ones. new_option_value is in grosze
    // while the file holds złote, so 1550 is written as 15.5.
    if (exporting && it.option_key == "max") {
        out << "max=";
        out.tplain(it.new_option_value / 100.0) << "#(";
        out.tplain(it.new_option_extra) << ')';
    } else {
        out.text(it.option_key) << '=';
        out.tplain(it.option_value) << "#(";
        out.tplain(it.option_extra) << ')';
    }
    out.eol() << "*vat=";
    field(out, it.vat, true, false);
    out << '#';
    out.eol() << "*druk=";
    field(out, it.receipt_name, true, true);
    out << '#';
    out.eol() << '*';
    out.plain(it.category) << '/';
    out.plain(it.category_aux) << '=';
    field(out, it.tag_name, false, true);
    out << '#';
    out.eol() << '*';
    if (exporting) {
        // The same shape as three zeros through plain. The pending price has already gone out as
        // the current one, so leaving it here would make it pending again when the file is read.
        out << " 0= 0/ 0#";
    } else {
        out.plain(it.new_price) << '=';
        out.plain(it.new_option_extra) << '/';
        out.plain(it.new_option_value) << '#';
    }
    // An item without a sale mode of its own gets the one its option key implies.
    int s = it.sale_mode != 0 ? it.sale_mode : opcja_na_rodzaj(it);
    out.eol() << '*';
    out.plain(s) << '=';
    field(out, it.weight, false, true);
    out << '#';
    out.eol() << '*';
    out.plain(it.promo_source) << '=';
    field(out, it.promo_text, false, true);
    out << '#';
    out.eol() << '*';
    out.plain(it.group) << "=#";
    out.eol() << "_-----------------------";
    out.eol().eol();
}

}  // namespace

// Sets the option fields that stand for a sale mode. kSaleMax changes the key alone, since that
// option carries its own values, and a mode not listed changes nothing.
void rodzaj_na_opcje(CatalogueItem& it, int sale_mode)
{
    switch (sale_mode) {
    case kSaleSzt:
        it.option_key = "selrabat";
        it.option_value = 0;
        break;
    case kSaleHalf:
        it.option_key = "selrabat";
        it.option_value = 1;
        break;
    case kSaleWaga:
        it.option_key = "tara";
        it.option_value = 0;
        break;
    case kSaleMax: it.option_key = "max"; break;
    default: break;
    }
}

// The way back from option to sale mode. It is looser than rodzaj_na_opcje: for "selrabat" 0 is
// kSaleSzt and whatever else is kSaleHalf, and for "tara" a value of 1 means none.
int opcja_na_rodzaj(const CatalogueItem& it)
{
    if (it.option_key == "selrabat") return it.option_value == 0 ? kSaleSzt : kSaleHalf;
    if (it.option_key == "tara") return it.option_value != 1 ? kSaleWaga : kSaleNone;
    if (it.option_key == "max") return kSaleMax;
    return kSaleNone;
}

// Works on the live catalogue `kat`; a number out of range is ignored. Item 0 is accepted here
// although it is not written to the file.
void rodzaj_na_opcje(int item, int sale_mode)
{
    if (item >= 0 && item <= kMaxItem) rodzaj_na_opcje(kat.items[item], sale_mode);
}

int opcja_na_rodzaj(int item) { return item >= 0 && item <= kMaxItem ? opcja_na_rodzaj(kat.items[item]) : kSaleNone; }

// Takes the catalogue as non-const because an export rewrites the items' option fields in place,
// and these changes stay after the call.
std::string products_bytes(Catalogue& k, WriteMode mode)
{
    bool exporting = mode != WriteMode::Edit;
    // A starting size, not a limit: Out grows when a catalogue needs more.
    Out out(320 * 1024);
    out << "/\xB3/|";  // "/ł/"
    date_field(out, k.last_sent);
    out << '|';
    date_field(out, k.new_prices_date);
    out << '|';
    out.eol().eol() << '[';
    // Stops at the first empty name, so names "A" and "B" followed by an empty one give [A_B].
    for (int i = 0; i < kMenuNames && !k.menu_names[i].empty(); ++i) {
        if (i > 0) out << '_';
        out.text(k.menu_names[i]);
    }
    out << ']';
    out.eol().eol().eol();
    // An empty block still gets its brackets, or the reader's search for "<" runs on into the items.
    if (k.promo_block.empty())
        out << "<>";
    else
        out.text(k.promo_block);
    out.eol();
    // Likewise the group section is always there.
    out << '@';
    out.eol();
    // Groups count from 1, and those without a name are passed over. Each record begins with its
    // own group_number, so a gap needs no placeholder line.
    for (int g = 1; g <= k.group_count && g <= kMaxGroup; ++g) {
        const PriceGroup& pg = k.groups[g];
        if (pg.name.empty()) continue;
        out.tplain(pg.group_number) << '_';
        out.text(pg.name) << '_';
        out.tplain(pg.new_price) << '_';
        out.tplain(pg.promo_source) << '_';
        out.tplain(pg.new_option_extra) << '_';
        out.tplain(pg.new_option_value) << '_';
        out.tplain(pg.sale_mode) << '_';
        group_weight(out, pg.weight);
        out.eol();
    }
    out << '#';
    out.eol().eol();
    // Every existing item, also one above the highest number (item 0 is never written).
    for (int i = 1; i <= kMaxItem; ++i) {
        CatalogueItem& it = k.items[i];
        if (it.name.empty()) continue;
        // Has to run before append_item, which writes the option line from the fields set here;
        // otherwise the option and the sale mode in the file could disagree.
        if (exporting) rodzaj_na_opcje(it, it.sale_mode);
        append_item(out, i, it, exporting);
    }
    return out.take();
}

std::string menu_bytes(const Catalogue& k, WriteMode mode)
{
    bool exporting = mode != WriteMode::Edit;
    Out out(64 * 1024);
    out << "/\xB3/";  // "/ł/"
    out.eol();
    for (int a = 0; a <= k.max_menu; ++a) {
        out << "------------------------- menu ";
        out.plain(a) << " --------------------------------";
        out.eol();
        for (int b = 0; b <= k.max_row; ++b) {
            for (int c = 0; c <= k.max_col; ++c) {
                int code = slot_code(a, b, c);
                // The limits are inclusive and slot_code may give a code outside the table for
                // some combinations; those are skipped before the array is touched.
                if (code < 0 || code >= kSlots) continue;
                const MenuSlot& s = k.slots[code];
                bool items = holds_items(s);
                // A slot with items needs a value, or the reader skips its list.
                double value = items && s.value == 0 ? 1 : s.value;
                out << '*';
                // Three numbers run together as the code, so menu 4, row 0, column 2 is written as
                // "*402=".
                out.tplain(a).tplain(b).tplain(c) << '=';
                out.tplain(value) << '{';
                out.text(trimmed(s.name)) << '{';
                out.tplain(s.price) << '{';
                // Both branches write two fields, so later ones keep their places. On export the
                // set's new price stands where the register price was, and the pending place gets
                // 0.
                if (exporting) {
                    out.tplain(s.new_price) << "{0";
                } else {
                    out.tplain(s.register_price) << '{';
                    out.tplain(s.new_price);
                }
                out << '{';
                out.tplain(s.pricing_kind) << '_';
                // The first flag is written even when it is 0, the others up to the first 0: kind
                // 2 with flags 1, 2, 0, 5 gives "2_1_2".
                out.tplain(s.pricing_flags[0]);
                for (int f = 1; f < kSlotFlags && s.pricing_flags[f] != 0; ++f) {
                    out << '_';
                    out.tplain(s.pricing_flags[f]);
                }
                out << '{';
                out.tplain(s.slot_aux) << '{';
                out.text(trimmed(s.photo_link)) << '{';
                out.text(trimmed(s.tag_name));
                // Ends at the first 0 and leaves removed entries out: 12, a removed entry, 15, 0
                // gives "#12'#15'". The closing "#'" follows for an empty list too.
                for (size_t e = 0; e < s.items.size() && s.items[e] != 0; ++e)
                    if (s.items[e] != kRemovedEntry) {
                        out << '#';
                        out.tplain(s.items[e]) << '\'';
                    }
                out << "#'";
                out.eol();
            }
            out.eol();
        }
    }
    out << "*_=";
    out.eol().eol();
    return out.take();
}

namespace {

}  // namespace

// Empty means no named item and no slot with a name or value. Item 0, groups and menu names are
// not looked at.
bool katalog_pusty(const Catalogue& k)
{
    for (int i = 1; i <= kMaxItem; ++i)
        if (!k.items[i].name.empty()) return false;
    for (const MenuSlot& s : k.slots)
        if (!s.name.empty() || s.value != 0) return false;
    return true;
}

const char* write_mode_word(WriteMode mode)
{
    switch (mode) {
    case WriteMode::Edit: return "edit";
    case WriteMode::Fix: return "fix";
    case WriteMode::FixEx: return "fixex";
    }
    return "";
}

namespace {

// A count and not a flag, so that holds can overlap: with two alive, the end of one leaves 1 and
// saving stays blocked.
int& holds()
{
    static int n = 0;
    return n;
}

}  // namespace

// Saving is held for as long as the object lives, whichever way its scope is left.
WstrzymanieZapisu::WstrzymanieZapisu() { ++holds(); }
WstrzymanieZapisu::~WstrzymanieZapisu() { --holds(); }

// Saves `kat` under the names its mode calls for. On success `written`, when given, receives the
// exact bytes of both files; on a refusal or an error it is left as it was.
SaveResult zapisz_katalog(WriteMode m, CatalogueBytes* written)
{
    // A failure with empty text marks a save that was not attempted; a failed write carries a
    // message, the error number and the file.
    const SaveResult refused{core::Result::failure("")};
    if (holds() > 0 || kat_ctx.biezaca_kasa == 0 || kat_ctx.tryb_widoku == ViewMode::Printing ||
        core::char_count(kat_ctx.plik_produkty) < 16)
        return refused;
    std::string products, menu;
    const std::string fk = kat_ctx.firma + "_" + kat_ctx.kasa;
    switch (m) {
    case WriteMode::Edit:
        products = kat_ctx.plik_produkty;
        menu = kat_ctx.plik_menu;
        break;
    case WriteMode::Fix:
        products = "produkty " + fk + ".fix";
        menu = "menu " + fk + ".fix";
        break;
    case WriteMode::FixEx: {
        std::string dir = kat_ctx.firma + "/" + kat_ctx.kasa + "/";
        products = dir + "produkty " + fk + ".baz";
        menu = dir + "menu " + fk + ".baz";
        break;
    }
    }
    // A register whose files were not there and that holds nothing yet: writing would create
    // empty files that later read as a valid, empty price list.
    if (m == WriteMode::Edit && kat.files_read == 0 && !core::file_exists(products) && !core::file_exists(menu) &&
        katalog_pusty(kat))
        return refused;
    // The editor's saves carry each set's worked-out price; the unattended conversion writes
    // the catalogue as it was read.
    if (m != WriteMode::FixEx) normalise_sets(kat);
    std::string bytes[2];
    // Products go first and a failure returns at once. If they cannot be written the menu file is
    // not touched; if the menu fails, the products file has already been written.
    for (const std::string* file : {&products, &menu}) {
        int error = 0;
        std::string& b = bytes[file == &products ? 0 : 1];
        b = file == &products ? products_bytes(kat, m) : menu_bytes(kat, m);
        if (core::write_file_atomic(*file, b, &error)) continue;
        const std::string why = core::write_error_text(error) + ": " + *file;
        SaveResult r{core::Result::failure(why, why, error)};
        r.error = error;
        r.file = *file;
        return r;
    }
    // Runs after both writes have succeeded, and before the bytes are moved into `written`, which
    // would leave the hook with emptied strings.
    if (writer_hooks().written) writer_hooks().written(m, bytes[0], bytes[1]);
    if (written) *written = CatalogueBytes{std::move(bytes[0]), std::move(bytes[1])};
    return {};
}

// Saves in Edit mode and reads the files again, so `kat` then holds what a later start would load.
// `read` may be null when the caller does not need the bytes and tables.
SaveResult zapisz_i_wczytaj(ReadBack* read)
{
    // Cleared first, so that after a failed save the caller does not find bytes of an earlier one.
    // The tables are set on success alone.
    if (read) read->bytes = {};
    SaveResult r = zapisz_katalog(WriteMode::Edit, read ? &read->bytes : nullptr);
    if (nie_zapisano(r)) return r;
    wczytaj_katalog();
    if (read) read->tables = kat;
    return r;
}

// One shared set of hooks, created at the first call, so it can be used during start-up whatever
// the order in which files are initialised.
WriterHooks& writer_hooks()
{
    static WriterHooks hooks;
    return hooks;
}
