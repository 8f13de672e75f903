#include "catalogue/writer.h"

#include "catalogue/catalogue.h"
#include "catalogue/set_pricing.h"
#include "catalogue/reader.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"

namespace {

constexpr const char* kEol = "\r\n";

std::string plain(double v) { return core::num_text(v); }
std::string tplain(double v) { return core::trim(core::num_text(v)); }

// Old readers step back onto the "=" after an empty field and read the same empty field
// again, so a field that is followed by another "=" field is never written empty.
std::string nonempty(const std::string& s) { return s.empty() ? std::string(" ") : s; }

// After a text the reader steps back onto its last byte, so a text ending in "*" would be
// taken as the start of the next "*" field; a blank after it, trimmed by every reader, keeps
// the following number in place.
std::string before_star(const std::string& s) { return !s.empty() && s.back() == '*' ? s + " " : s; }

std::string date_field(core::Day d) { return nonempty(core::trim(core::date_to_text(d))); }

// "," and "_" split group records.
std::string group_weight(const std::string& w)
{
    std::string out = core::trim(w);
    for (char& c : out) {
        if (c == ',') c = '.';
        else if (c == '_') c = '-';
    }
    return out;
}

bool holds_items(const MenuSlot& slot)
{
    for (int v : slot.items) {
        if (v == 0) return false;
        if (v != kRemovedEntry) return true;
    }
    return false;
}

void append_item(std::string& o, int i, const CatalogueItem& it, bool exporting)
{
    o += kEol;
    o += "~" + core::three_digits(i) + "=" + it.name + "#" + kEol;
    o += "*link=" + nonempty(it.photo_link) + "#" + kEol;
    bool pending = exporting && it.new_price > 0;
    o += "*cena=" + core::money_text(pending ? it.new_price / 100.0 : it.price) + "#" + kEol;
    double base = it.price;
    if (pending) base = it.new_price / 100.0 - (it.discount < 0 ? it.discount : 0);
    o += "*ceny=" + tplain(base);
    if (it.linked_items[0] > 0) {
        o += "_#(";
        for (int k = 0; k <= 8 && it.linked_items[k] != 0; ++k) {
            o += plain(it.linked_items[k]);
            if (it.linked_items[k + 1] > 0) o += ",";
        }
        o += ")";
    } else {
        o += "#";
    }
    o += kEol;
    o += std::string("*rabat=0#") + kEol;
    if (exporting && it.option_key == "max")
        o += "*max=" + tplain(it.new_option_value / 100.0) + "#(" + tplain(it.new_option_extra) + ")" + kEol;
    else
        o += "*" + it.option_key + "=" + tplain(it.option_value) + "#(" + tplain(it.option_extra) + ")" + kEol;
    o += "*vat=" + nonempty(it.vat) + "#" + kEol;
    o += "*druk=" + before_star(nonempty(it.receipt_name)) + "#" + kEol;
    o += "*" + plain(it.category) + "/" + plain(it.category_aux) + "=" + before_star(it.tag_name) + "#" + kEol;
    if (exporting)
        o += "*" + plain(0) + "=" + plain(0) + "/" + plain(0) + "#" + kEol;
    else
        o += "*" + plain(it.new_price) + "=" + plain(it.new_option_extra) + "/" + plain(it.new_option_value) + "#" + kEol;
    int s = it.sale_mode != 0 ? it.sale_mode : opcja_na_rodzaj(it);
    o += "*" + plain(s) + "=" + before_star(it.weight) + "#" + kEol;
    o += "*" + plain(it.promo_source) + "=" + before_star(it.promo_text) + "#" + kEol;
    o += "*" + plain(it.group) + "=#" + kEol;
    o += std::string("_-----------------------") + kEol;
    o += kEol;
}

}  // namespace

void rodzaj_na_opcje(CatalogueItem& it, int sale_mode)
{
    switch (sale_mode) {
    case kSaleSzt: it.option_key = "selrabat"; it.option_value = 0; break;
    case kSaleHalf: it.option_key = "selrabat"; it.option_value = 1; break;
    case kSaleWaga: it.option_key = "tara"; it.option_value = 0; break;
    case kSaleMax: it.option_key = "max"; break;
    default: break;
    }
}

int opcja_na_rodzaj(const CatalogueItem& it)
{
    if (it.option_key == "selrabat") return it.option_value == 0 ? kSaleSzt : kSaleHalf;
    if (it.option_key == "tara") return it.option_value != 1 ? kSaleWaga : kSaleNone;
    if (it.option_key == "max") return kSaleMax;
    return kSaleNone;
}

void rodzaj_na_opcje(int item, int sale_mode)
{
    if (item >= 0 && item <= kMaxItem) rodzaj_na_opcje(kat.items[item], sale_mode);
}

int opcja_na_rodzaj(int item)
{
    return item >= 0 && item <= kMaxItem ? opcja_na_rodzaj(kat.items[item]) : kSaleNone;
}

std::string products_bytes(Catalogue& k, WriteMode mode)
{
    bool exporting = mode != WriteMode::Edit;
    std::string o;
    o.reserve(256 * 1024);
    o += "/ł/|" + date_field(k.last_sent) + "|" + date_field(k.new_prices_date) + "|" + kEol;
    o += kEol;
    o += "[";
    for (int i = 0; i < kMenuNames && !k.menu_names[i].empty(); ++i) {
        if (i > 0) o += "_";
        o += k.menu_names[i];
    }
    o += std::string("]") + kEol + kEol + kEol;
    // An empty block still gets its brackets, or the reader's search for "<" runs on into the items.
    o += (k.promo_block.empty() ? std::string("<>") : k.promo_block) + kEol;
    // Likewise the group section is always there.
    o += std::string("@") + kEol;
    for (int g = 1; g <= k.group_count && g <= kMaxGroup; ++g) {
        const PriceGroup& pg = k.groups[g];
        if (pg.name.empty()) continue;
        o += tplain(pg.group_number) + "_" + pg.name + "_" + tplain(pg.new_price) + "_" + tplain(pg.promo_source) +
             "_" + tplain(pg.new_option_extra) + "_" + tplain(pg.new_option_value) + "_" + tplain(pg.sale_mode) +
             "_" + group_weight(pg.weight) + kEol;
    }
    o += std::string("#") + kEol + kEol;
    // Every existing item, also one above the highest number (item 0 is never written).
    for (int i = 1; i <= kMaxItem; ++i) {
        CatalogueItem& it = k.items[i];
        if (it.name.empty()) continue;
        if (exporting) rodzaj_na_opcje(it, it.sale_mode);
        append_item(o, i, it, exporting);
    }
    return core::to_cp1250(o);
}

std::string menu_bytes(const Catalogue& k, WriteMode mode)
{
    bool exporting = mode != WriteMode::Edit;
    std::string o;
    o.reserve(64 * 1024);
    o += std::string("/ł/") + kEol;
    for (int a = 0; a <= k.max_menu; ++a) {
        o += "------------------------- menu " + plain(a) + " --------------------------------" + kEol;
        for (int b = 0; b <= k.max_row; ++b) {
            for (int c = 0; c <= k.max_col; ++c) {
                int code = slot_code(a, b, c);
                if (code < 0 || code >= kSlots) continue;
                const MenuSlot& s = k.slots[code];
                bool items = holds_items(s);
                // A slot with items needs a value, or the reader skips its list.
                double value = items && s.value == 0 ? 1 : s.value;
                o += "*" + std::to_string(a) + std::to_string(b) + std::to_string(c) + "=" + tplain(value);
                o += "{" + core::trim(s.name) + "{" + tplain(s.price);
                if (exporting)
                    o += "{" + tplain(s.new_price) + "{0";
                else
                    o += "{" + tplain(s.register_price) + "{" + tplain(s.new_price);
                o += "{" + tplain(s.pricing_kind) + "_" + tplain(s.pricing_flags[0]);
                for (int f = 1; f < kSlotFlags && s.pricing_flags[f] != 0; ++f) o += "_" + tplain(s.pricing_flags[f]);
                o += "{" + tplain(s.slot_aux) + "{" + core::trim(s.photo_link) + "{" + core::trim(s.tag_name);
                for (int e = 0; e < kSlotItems && s.items[e] != 0; ++e)
                    if (s.items[e] != kRemovedEntry) o += "#" + tplain(s.items[e]) + "'";
                o += std::string("#'") + kEol;
            }
            o += kEol;
        }
    }
    o += std::string("*_=") + kEol + kEol;
    return core::to_cp1250(o);
}

namespace {

std::optional<SaveFailure>& last_failure()
{
    static std::optional<SaveFailure> failure;
    return failure;
}

}  // namespace

bool katalog_pusty(const Catalogue& k)
{
    for (int i = 1; i <= kMaxItem; ++i)
        if (!k.items[i].name.empty()) return false;
    for (const MenuSlot& s : k.slots)
        if (!s.name.empty() || s.value != 0) return false;
    return true;
}

bool zapisz_katalog(const std::string& mode)
{
    auto& failure = last_failure();
    failure.reset();
    if (kat_ctx.biezaca_kasa == 0 || kat_ctx.tryb_widoku == 1 || core::char_count(kat_ctx.plik_produkty) < 16)
        return false;
    WriteMode m;
    std::string products, menu;
    const std::string fk = kat_ctx.firma + "_" + kat_ctx.kasa;
    if (mode == "edit") {
        m = WriteMode::Edit;
        products = kat_ctx.plik_produkty;
        menu = kat_ctx.plik_menu;
    } else if (mode == "fix") {
        m = WriteMode::Fix;
        products = "produkty " + fk + ".fix";
        menu = "menu " + fk + ".fix";
    } else if (mode == "fixex") {
        m = WriteMode::FixEx;
        std::string dir = kat_ctx.firma + "/" + kat_ctx.kasa + "/";
        products = dir + "produkty " + fk + ".baz";
        menu = dir + "menu " + fk + ".baz";
    } else {
        return false;
    }
    // A register whose files were not there and that holds nothing yet: writing would create
    // empty files that later read as a valid, empty price list.
    if (m == WriteMode::Edit && kat.files_read == 0 && !core::file_exists(products) && !core::file_exists(menu) &&
        katalog_pusty(kat))
        return false;
    // The editor's saves carry each set's worked-out price; the unattended conversion writes
    // the catalogue as it was read.
    if (m != WriteMode::FixEx) normalise_sets(kat);
    for (const std::string* file : {&products, &menu}) {
        int error = 0;
        std::string bytes = file == &products ? products_bytes(kat, m) : menu_bytes(kat, m);
        if (core::write_file_atomic(*file, bytes, &error)) continue;
        failure = SaveFailure{*file, error};
        if (writer_hooks().failed) writer_hooks().failed(*failure);
        return false;
    }
    return true;
}

const std::optional<SaveFailure>& ostatni_blad_zapisu() { return last_failure(); }

bool zapisz_i_wczytaj()
{
    if (!zapisz_katalog("edit") && ostatni_blad_zapisu()) return false;
    wczytaj_katalog();
    return true;
}

WriterHooks& writer_hooks()
{
    static WriterHooks hooks;
    return hooks;
}
