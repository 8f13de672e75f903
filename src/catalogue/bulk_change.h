#pragma once
// A price change over many items and sets at once: the arithmetic, the plan the preview
// shows, and applying and undoing it on a catalogue. Functions of their inputs.
#include <map>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"

enum class BulkKind { Percent, Amount };
enum class BulkRounding { To001, To010, To050, To100, End90, End99 };
enum class BulkTarget { Current, Pending };

struct BulkChange {
    BulkKind kind = BulkKind::Percent;
    bool up = true;
    int value = 0;  // Percent: hundredths of a percent (10 % = 1000); Amount: grosze
    BulkRounding rounding = BulkRounding::To001;
    BulkTarget target = BulkTarget::Current;
};

// The lowest price a change leaves, as the wheel's floor: 0.10 zł.
constexpr int kBulkMinPrice = 10;

// The price after the change, in grosze, or 0 when it would fall to 0 or below.
//
// The raw result (old ± percent, or old ± amount) is kept exact (no floating point). It is
// then rounded in the change's direction so that a change never turns into its opposite:
// a rise goes to the first step or ending at or above the raw result, a fall to the first at
// or below it ("końcówka ,90": 12.26 after a rise is 12.90, after a fall 11.90; "do 0,50":
// 12.26 is 12.50 or 12.00). "do 0,01" is plain rounding half away from zero. A raw result of 0
// or below gives 0 (the row is skipped); a rounded result below 0.10 zł becomes 0.10, except
// that a fall never ends above the old price.
int bulk_price(int old_price, const BulkChange& c);

// One line of the preview: an item (item > 0) or a set (slot >= 0).
struct BulkRow {
    int item = 0;
    int slot = -1;
    std::string name;
    int current = 0;    // grosze: the item's current price, a set's price
    int pending = 0;    // grosze: the item's pending price, 0 none
    int old_price = 0;  // grosze: the price the row changes from
    int new_price = 0;  // grosze; equals old_price when skipped
    int group = 0;      // the group whose one new price the row takes, 0 none
    std::string skip;   // why the row stays as it is; empty: it changes
};

// A change of more than half of the row's old price, either way: the preview marks it.
bool bulk_large_change(const BulkRow& r);

// The rows a change gives for the given items and sets (slot codes) of `cat`:
// - every member of a price group that has a member in scope is in scope; a pending change
//   works out the group's one new price from the group's own price (its pending price, else
//   the price of the member its list row shows, `group_rows`: group -> item, else its
//   lowest-numbered member) and gives it to every member, each row keeping its own old price;
// - a pending change starts from the pending price where there is one, else the current one;
// - skipped: a price at or below 0, a result that would fall to 0 or below, a mirror of
//   another item, a set priced as the sum of its items, a fixed-price set that would end
//   above the sum of its items after the change.
// A set has one price (its set price), which the change targets whatever `target` says.
std::vector<BulkRow> bulk_plan(const Catalogue& cat, const std::vector<int>& items, const std::vector<int>& sets,
                               const BulkChange& c, const std::map<int, int>& group_rows = {});

// What a change altered: each item, group and set that differs, before and after. The
// "after" side is taken once the change has been saved and read back, so that what the read
// derives from it (mirrors, group members' pending fields, set discounts) is in it too.
struct BulkUndo {
    template <class T>
    struct Change {
        int number = 0;
        T before, after;
    };
    std::vector<Change<CatalogueItem>> items;
    std::vector<Change<PriceGroup>> groups;
    std::vector<Change<MenuSlot>> slots;
    bool empty() const { return items.empty() && groups.empty() && slots.empty(); }
};

// Every item, group and set that differs between two catalogues.
BulkUndo bulk_difference(const Catalogue& before, const Catalogue& after);

// Applies the rows that change; returns what it changed in `cat`. Groups of changed pending
// prices take the new price too.
BulkUndo bulk_apply(Catalogue& cat, const std::vector<BulkRow>& rows, BulkTarget target);

// Takes back what the change did, field by field: a field still as the change left it goes
// back; one changed since keeps its later value. A price and its text, and a pending price
// with its pending option values, count as one field.
void bulk_undo(Catalogue& cat, const BulkUndo& u);
