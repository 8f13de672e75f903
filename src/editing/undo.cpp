/*
 * Keeps two stacks of price edits for one register, each edit holding price fields before and
 * after. A przed_zmiana_ call opens an edit with the old values, the caller then changes kat, and
 * po_zmianie reads the new values, drops entries that stayed equal and pushes the rest on back.
 * cofnij and ponow move the newest edit between back and again, writing its values into kat,
 * saving and redrawing. The stacks belong to the firma and kasa in kat_ctx and are emptied once a
 * new edit, an undo or a redo finds those changed.
 */
#include "editing/undo.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "base/saving.h"
#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "editing/row_clicks.h"
#include "window/rows.h"

namespace undo {

namespace {

// The fields a price edit may change; names, links and the rest stay out of it.
struct ItemPrices {
    double price = 0;
    std::string price_text;
    double discount = 0, option_value = 0, option_extra = 0;
    int new_price = 0;
    double new_option_extra = 0;
    int new_option_value = 0;
    int sale_mode = 0;
    // Equality over all members decides in finish whether an entry is kept. A member added here is
    // compared at once, but read and apply have to list it too.
    bool operator==(const ItemPrices&) const = default;
};
struct GroupPrices {
    int new_price = 0;
    double new_option_extra = 0;
    int new_option_value = 0;
    int sale_mode = 0;
    bool operator==(const GroupPrices&) const = default;
};
struct SlotPrices {
    int price = 0, new_price = 0, pricing_kind = 0;
    bool operator==(const SlotPrices&) const = default;
};

ItemPrices read(const CatalogueItem& it)
{
    // Filled by position: the order must match the members of ItemPrices, since two values of the
    // same type swapped would still compile.
    return {it.price,     it.price_text,       it.discount,         it.option_value, it.option_extra,
            it.new_price, it.new_option_extra, it.new_option_value, it.sale_mode};
}
GroupPrices read(const PriceGroup& g) { return {g.new_price, g.new_option_extra, g.new_option_value, g.sale_mode}; }
SlotPrices read(const MenuSlot& s) { return {s.price, s.new_price, s.pricing_kind}; }

// A field the edit changed goes from `from` to `to`; one it left alone keeps what it holds
// now, so a later edit of another field survives taking this one back.
template <class T>
void put(T& now, const T& from, const T& to)
{
    // Example: an edit took new_price from 1200 to 1300. Undo passes from 1300 and to 1200, so
    // 1200 is written; redo passes them the other way round.
    if (from != to) now = to;
}
void apply(CatalogueItem& it, const ItemPrices& from, const ItemPrices& to)
{
    put(it.price, from.price, to.price);
    put(it.price_text, from.price_text, to.price_text);
    put(it.discount, from.discount, to.discount);
    put(it.option_value, from.option_value, to.option_value);
    put(it.option_extra, from.option_extra, to.option_extra);
    put(it.new_price, from.new_price, to.new_price);
    put(it.new_option_extra, from.new_option_extra, to.new_option_extra);
    put(it.new_option_value, from.new_option_value, to.new_option_value);
    put(it.sale_mode, from.sale_mode, to.sale_mode);
}
void apply(PriceGroup& g, const GroupPrices& from, const GroupPrices& to)
{
    put(g.new_price, from.new_price, to.new_price);
    put(g.new_option_extra, from.new_option_extra, to.new_option_extra);
    put(g.new_option_value, from.new_option_value, to.new_option_value);
    put(g.sale_mode, from.sale_mode, to.sale_mode);
}
void apply(MenuSlot& s, const SlotPrices& from, const SlotPrices& to)
{
    put(s.price, from.price, to.price);
    put(s.new_price, from.new_price, to.new_price);
    put(s.pricing_kind, from.pricing_kind, to.pricing_kind);
}

template <class P>
struct Change {
    // Item number, group number or slot index, depending on the list; after holds defaults until
    // finish reads it.
    int at = 0;
    P before, after;
};

struct Edit {
    std::vector<Change<ItemPrices>> items;
    std::vector<Change<GroupPrices>> groups;
    std::vector<Change<SlotPrices>> slots;
    bool empty() const { return items.empty() && groups.empty() && slots.empty(); }
};

// Bounds back. again needs no limit of its own, as it is filled with edits taken from back.
constexpr std::size_t kDepth = 200;

struct UndoState {
    std::string kasa;  // the register the edits belong to
    std::optional<Edit> open;
    std::deque<Edit> back, again;
};
UndoState& st()
{
    static UndoState s;
    return s;
}

// The separator keeps apart pairs that would otherwise join to the same text, such as "a" with
// "bc" and "ab" with "c".
std::string current_register() { return kat_ctx.firma + "\x1f" + kat_ctx.kasa; }

// Edits of another register never apply to this one.
void same_register()
{
    UndoState& s = st();
    if (s.kasa == current_register()) return;
    s = UndoState{};
    s.kasa = current_register();
}

void add_item(Edit& e, int i)
{
    if (i < 1 || i > kMaxItem) return;
    // The first reading is kept: przed_zmiana_pozycji adds the item itself and then meets it again
    // among its group's members.
    for (const auto& c : e.items)
        if (c.at == i) return;
    e.items.push_back({i, read(kat.items[i]), {}});
}
void add_group(Edit& e, int g)
{
    if (g < 1 || g > kMaxGroup) return;
    for (const auto& c : e.groups)
        if (c.at == g) return;
    e.groups.push_back({g, read(kat.groups[g]), {}});
}

// Records an edit still open, then starts an empty one. The reference points into the shared state
// and holds until that edit is closed.
Edit& begin()
{
    po_zmianie();
    same_register();
    st().open.emplace();
    return *st().open;
}

template <class P, class T>
void finish(std::vector<Change<P>>& list, const T& table)
{
    for (auto& c : list) c.after = read(table[size_t(c.at)]);
    // An edit opened over the whole catalogue that changed one price thus keeps a single entry.
    std::erase_if(list, [](const Change<P>& c) { return c.before == c.after; });
}

// Puts the fields of e back (undo) or forward, then shows and saves the result.
void replay(const Edit& e, bool undoing)
{
    // The second argument is the state being left, the third the one to reach: after and before
    // for undo, swapped for redo.
    for (const auto& c : e.items)
        apply(kat.items[size_t(c.at)], undoing ? c.after : c.before, undoing ? c.before : c.after);
    for (const auto& c : e.groups)
        apply(kat.groups[size_t(c.at)], undoing ? c.after : c.before, undoing ? c.before : c.after);
    for (const auto& c : e.slots)
        apply(kat.slots[size_t(c.at)], undoing ? c.after : c.before, undoing ? c.before : c.after);
    // Saved and read back as a category switch does: mirrors and group members then hold
    // what the read derives from the prices.
    if (powiedz_o_zapisie(zapisz_katalog(WriteMode::Edit))) wczytaj_katalog();
    if (row_table.row_count > 0) {
        pokaz_wszystkie_wiersze();
        odswiez_cenowke();
    }
}

}  // namespace

// For item 5 in group 2 together with item 9, this records items 5 and 9 and group 2. An i out of
// range leaves an empty edit, which po_zmianie discards.
void przed_zmiana_pozycji(int i)
{
    Edit& e = begin();
    add_item(e, i);
    if (i < 1 || i > kMaxItem) return;
    const int g = kat.items[i].group;
    if (g < 1 || g > kMaxGroup) return;
    add_group(e, g);
    for (int j = 1; j <= kMaxItem; ++j)
        if (kat.items[j].group == g) add_item(e, j);
}

void przed_zmiana_zestawu(int s)
{
    Edit& e = begin();
    if (s < 0 || s >= kSlots) return;
    e.slots.push_back({s, read(kat.slots[size_t(s)]), {}});
}

void przed_zmiana_wszystkiego()
{
    Edit& e = begin();
    // Pushed directly: each number occurs once here, so the duplicate search of add_item is not
    // needed.
    for (int i = 1; i <= kMaxItem; ++i) e.items.push_back({i, read(kat.items[i]), {}});
    for (int g = 1; g <= kMaxGroup; ++g) e.groups.push_back({g, read(kat.groups[g]), {}});
    for (int s = 0; s < kSlots; ++s) e.slots.push_back({s, read(kat.slots[size_t(s)]), {}});
}

void po_zmianie()
{
    UndoState& s = st();
    if (!s.open) return;
    // Moved out and reset first, so the edit is closed whichever return follows. If the register
    // has changed meanwhile, it is dropped unrecorded.
    Edit e = std::move(*s.open);
    s.open.reset();
    if (s.kasa != current_register()) return;
    finish(e.items, kat.items);
    finish(e.groups, kat.groups);
    finish(e.slots, kat.slots);
    if (e.empty()) return;
    s.back.push_back(std::move(e));
    if (s.back.size() > kDepth) s.back.pop_front();
    // Reached only by an edit that changed something, so a step without effect keeps the redo
    // list.
    s.again.clear();
}

namespace {

// Replays the newest edit of `from` (taking it back when `undoing`) and keeps it in `to`.
bool replay_newest(std::deque<Edit> UndoState::*from, std::deque<Edit> UndoState::*to, bool undoing)
{
    // An open edit that changed something becomes the newest here: undo takes back that one, and
    // redo finds again emptied by it.
    po_zmianie();
    same_register();
    UndoState& s = st();
    if ((s.*from).empty()) return false;
    // Moved into a local, so replay does not depend on the deques while it saves and reloads.
    Edit e = std::move((s.*from).back());
    (s.*from).pop_back();
    replay(e, undoing);
    (s.*to).push_back(std::move(e));
    return true;
}

}  // namespace

bool cofnij() { return replay_newest(&UndoState::back, &UndoState::again, true); }
bool ponow() { return replay_newest(&UndoState::again, &UndoState::back, false); }

std::size_t do_cofniecia() { return st().back.size(); }
std::size_t do_ponowienia() { return st().again.size(); }

// Forgets the register and an open edit too; the next edit sets the register again through
// same_register.
void reset_cofania() { st() = UndoState{}; }

}  // namespace undo
