/*
 * Carries chosen changes of one catalogue into another. carry_source compares the source's sent
 * files with its present ones; carry keeps the changed fields asked for and copies their present
 * values into the target's entry of the same number, provided the names agree. Sets' own prices
 * come last, since they are checked against the items. What cannot be applied is listed in skipped
 * with a reason, while changes comes from comparing the target before and after. carry_to wraps
 * this for files on disk: read, check for damage, carry and, when asked, write both files and
 * record them in the history store.
 */
#include "history/carry.h"

#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "catalogue/catalogue.h"
#include "catalogue/damage.h"
#include "catalogue/group_sync.h"
#include "catalogue/reader.h"
#include "catalogue/set_pricing.h"
#include "catalogue/writer.h"
#include "core/files.h"
#include "core/plural.h"
#include "history/store.h"

namespace history {

namespace {

std::string slot_text(int code)
{
    // Pads to three digits: slot 7 gives "007".
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", code);
    return buf;
}

// Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole path comes back.
std::string file_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Why the target's entry is not the source's, or empty when it is.
std::string mismatch(const Snapshot& target, const CarrySource& source, bool set, int number)
{
    const Entry* t = target.find(set, number);
    if (!t)
        return set ? "brak zestawu " + slot_text(number) + " w tej kasie"
                   : "brak pozycji nr " + std::to_string(number) + " w tej kasie";
    // The target's name may equal the source's present or its sent name, so an item renamed at the
    // source still matches a target that has the old name. Either source entry may be absent.
    const Entry* now = source.now.find(set, number);
    const Entry* sent = source.sent.find(set, number);
    if ((now && t->name == now->name) || (sent && t->name == sent->name)) return {};
    return set ? "zestaw " + slot_text(number) + " ma tu inną nazwę: " + t->name
               : "pod nr " + std::to_string(number) + " jest tu inna pozycja: " + t->name;
}

}  // namespace

bool carried(Field f, bool set, const CarryWhat& w)
{
    // A set's Cena goes with either price choice, an item's only with current prices. Fields
    // without a case here are never carried.
    switch (f) {
    case Field::Cena: return set ? (w.current_prices || w.new_prices) : w.current_prices;
    case Field::NowaCena:
    case Field::CenyOd: return w.new_prices;
    case Field::Vat: return w.vat;
    case Field::Nazwa:
    case Field::NazwaParagon:
    case Field::NazwaCenowka: return w.names;
    default: return false;
    }
}

CarrySource carry_source(std::string_view sent_produkty, std::string_view sent_menu, std::string_view produkty,
                         std::string_view menu)
{
    CarrySource s;
    s.sent = snapshot_of_files(sent_produkty, sent_menu);
    s.now = snapshot_of_files(produkty, menu);
    auto k = std::make_shared<Catalogue>();
    // carry copies entry values from this full catalogue; the snapshots supply the names, the date
    // and the differences.
    read_catalogue(&produkty, &menu, *k, ReadEnv{});
    s.catalogue = std::move(k);
    s.changes = diff(s.sent, s.now);
    return s;
}

int CarryResult::changed_items() const
{
    std::set<std::pair<bool, int>> items;
    // Counts entries, not fields: item 12 with a new price and a new VAT rate counts once. Number
    // 0 outside the sets is no item and is left out, while slot 0 is a set like the others.
    for (const Change& c : changes)
        if (c.set || c.number != 0) items.insert({c.set, c.number});
    return int(items.size());
}

CarryResult carry(const CarrySource& source, const CarryWhat& what, Catalogue& target)
{
    CarryResult r;
    normalise_sets(target);
    // Taken after normalise_sets, so what that first call alters is not reported as a carried
    // change.
    const Snapshot before = snapshot_of(target);
    const Catalogue& src = *source.catalogue;

    // The carried fields of each source entry, products before sets.
    std::map<std::pair<bool, int>, std::set<Field>> entries;
    // The date belongs to the whole catalogue, so it stays out of entries and is copied once, even
    // if every entry is later skipped.
    bool new_prices_date = false;
    for (const Change& c : source.changes) {
        if (!carried(c.field, c.set, what)) continue;
        if (c.field == Field::CenyOd) {
            new_prices_date = true;
            continue;
        }
        if (!c.set && c.number == 0) continue;
        entries[{c.set, c.number}].insert(c.field);
    }
    auto skip = [&](bool set, int number, std::string reason) {
        const Entry* e = source.now.find(set, number);
        r.skipped.push_back({set, number, e ? e->name : std::string(), std::move(reason)});
    };

    if (new_prices_date) target.new_prices_date = source.now.new_prices_date;
    std::vector<std::pair<int, int>> own_set_prices;  // slot, price
    for (const auto& [key, fields] : entries) {
        const auto [set, number] = key;
        // Gone from the source since it was sent: there is no present value to copy, and it is not
        // listed as skipped.
        if (!source.now.find(set, number)) continue;
        if (std::string why = mismatch(before, source, set, number); !why.empty()) {
            skip(set, number, std::move(why));
            continue;
        }
        if (set) {
            const MenuSlot& from = src.slots[size_t(number)];
            MenuSlot& to = target.slots[size_t(number)];
            // Names are copied before the price is looked at, so a set can be renamed here and
            // still be listed as skipped for its price.
            if (fields.count(Field::Nazwa)) to.name = from.name;
            if (fields.count(Field::NazwaCenowka)) to.tag_name = from.tag_name;
            // A set priced as a sum at the source changed because its items did: here it follows
            // the items carried.
            if (fields.count(Field::Cena) && !set_priced_as_sum(from, number)) {
                if (set_priced_as_sum(to, number))
                    skip(set, number, "cena zestawu to tu suma składników");
                else
                    own_set_prices.push_back({number, from.new_price});
            }
            continue;
        }
        const CatalogueItem& from = src.items[size_t(number)];
        CatalogueItem& to = target.items[size_t(number)];
        const bool prices = fields.count(Field::Cena) || fields.count(Field::NowaCena);
        // promo_source above 1 is the number of the item this one mirrors. The whole entry is
        // skipped then, names and VAT included; if no price is among its fields, it goes on as
        // usual.
        if (prices && to.promo_source > 1) {
            skip(set, number, "lustro pozycji " + std::to_string(to.promo_source));
            continue;
        }
        if (fields.count(Field::Nazwa)) to.name = from.name;
        if (fields.count(Field::NazwaParagon)) to.receipt_name = from.receipt_name;
        if (fields.count(Field::NazwaCenowka)) to.tag_name = from.tag_name;
        if (fields.count(Field::Vat)) to.vat = from.vat;
        // The number and its text are two forms of one price and have to move together.
        if (fields.count(Field::Cena)) {
            to.price = from.price;
            to.price_text = from.price_text;
        }
        if (fields.count(Field::NowaCena)) {
            // Set before group_take_item, which works from the item as it stands in the target.
            to.new_price = from.new_price;
            // As in the editor's group mode; a member above the highest number follows too.
            group_take_item(target, number, true, GroupMembers::All);
        }
    }
    // Sets with a price of their own, once their items have their new prices.
    for (const auto& [code, price] : own_set_prices) {
        // The price is put in on trial, set_pricing judges it, and the old one returns if it is
        // refused. A set at 2100 grosze whose components add up to 2000 is the case the reason
        // names. Run inside the loop above, the check could meet item prices not yet carried.
        MenuSlot& s = target.slots[size_t(code)];
        const int old = s.new_price;
        s.new_price = price;
        if (!set_pricing(target, code).valid) {
            s.new_price = old;
            skip(true, code, "cena zestawu byłaby wyższa niż suma składników");
        }
    }
    normalise_sets(target);
    // Comparing snapshots also catches group members that followed an item without being in the
    // source's list.
    r.changes = diff(before, snapshot_of(target));
    return r;
}

std::string carry_summary(const CarryResult& r)
{
    std::string s = "zmieniono " + core::count_text(r.changed_items(), "pozycję", "pozycje", "pozycji");
    if (!r.skipped.empty()) {
        // An entry may be in both counts, such as a set whose name was carried but whose price was
        // not.
        std::set<std::pair<bool, int>> distinct;
        for (const Skipped& k : r.skipped) distinct.insert({k.set, k.number});
        s += ", pominięto " + core::count_text(long(distinct.size()), "pozycję", "pozycje", "pozycji");
    }
    return s;
}

// With write false this is a preview: result is filled, and neither the files nor the history
// change.
CarryOutcome carry_to(const CarrySource& source, const CarryWhat& what, const CarryTarget& t, bool write, Store* store)
{
    CarryOutcome o;
    auto p = core::read_file(t.produkty);
    auto m = core::read_file(t.menu);
    if (!p || !m) {
        o.error = "Brak pliku cennika: " + file_name(!p ? t.produkty : t.menu);
        return o;
    }
    // Checked before the files are parsed, so carry does not run on a pair in which damage was
    // found.
    if (auto d = find_damage(std::string_view(*p), std::string_view(*m))) {
        o.error = "Uszkodzony plik: " + file_name(d->file == CatalogueFile::Products ? t.produkty : t.menu) + " (" +
                  d->problem + ")";
        return o;
    }
    auto k = std::make_unique<Catalogue>();
    const std::string_view pv(*p), mv(*m);
    ReadEnv env;
    env.tryb_grup = true;
    read_catalogue(&pv, &mv, *k, env);
    o.result = carry(source, what, *k);
    // A carry that changes nothing also ends here, so it adds no version to the history.
    if (!write || o.result.changes.empty()) return o;

    const std::string produkty = products_bytes(*k, WriteMode::Edit);
    const std::string menu = menu_bytes(*k, WriteMode::Edit);
    // A null or closed store does not stop the write; it goes ahead without history and sets no
    // version.
    const bool history = store && store->is_open();
    // What the target held stays in its history.
    if (history) store->record_version(t.firma, t.kasa, Rodzaj::zapis, *p, *m);
    // With history on, the old content is recorded by now and stays so even if the replacement
    // below fails.
    std::string failed;
    int error = 0;
    if (!core::replace_pair(t.produkty, produkty, t.menu, menu, &failed, &error)) {
        o.error = core::write_error_text(error) + ": " + file_name(failed);
        return o;
    }
    o.written = true;
    // Recorded once the replacement has succeeded and from the same bytes, so a failed write adds
    // no przeniesienie version.
    if (history) o.version = store->record_version(t.firma, t.kasa, Rodzaj::przeniesienie, produkty, menu).id;
    return o;
}

}  // namespace history
