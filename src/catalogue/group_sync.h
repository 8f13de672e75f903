#pragma once
// Keeps an item and its price group in step.
#include <vector>

struct Catalogue;
struct CatalogueItem;
struct PriceGroup;

// Which members of a group follow it: those up to the catalogue's highest item number (the
// list the editor shows), or every item that has a name, one above that number too.
enum class GroupMembers { Listed, All };

// The item takes its group's pending values: new price, option values, sale mode, weight and
// promotion mark.
void item_takes_group(CatalogueItem& it, const PriceGroup& g);

// Nothing when item i has no group. When the group has a pending price, the item takes the
// group's pending values; otherwise the group takes the item's.
void grupa_sync(Catalogue& k, int i);
void grupa_sync(int i);  // on kat

// Brings the members of group g, and no other item, into step with it. A group without a
// pending price gives its members only its promotion mark: no price is made up for them.
void grupa_wyrownaj(Catalogue& k, int g, GroupMembers members = GroupMembers::Listed);
void grupa_wyrownaj(int g);  // on kat

// The group of item i takes the item's pending values (its current price when no new price is
// set), as a change of the item in the editor does; with align, the members then follow it.
void group_take_item(Catalogue& k, int i, bool align, GroupMembers members = GroupMembers::Listed);

// An item whose price differs between two readings of one catalogue; before and after are the
// prices it sells at (its pending price, else its current one), in grosze.
struct GroupStep {
    int item = 0;
    int before = 0, after = 0;
    bool operator==(const GroupStep&) const = default;
};

// The items of `now` that `in_step` (the same files read in group mode) sells at another price,
// in item order.
std::vector<GroupStep> group_steps(const Catalogue& now, const Catalogue& in_step);
