#pragma once
// Which tags to print again: every product and set whose current or pending price differs
// from an earlier version (added ones included). Pure.
#include <string>
#include <vector>

#include "history/diff.h"

namespace history {

struct ChangedTag {
    bool set = false;
    int number = 0;  // item number, or the set's slot code
    std::string name;
    long long price = 0, new_price = 0;  // grosze, now
};

// In the order of the list: products by number, then sets by slot code. `before` null: every one.
std::vector<ChangedTag> changed_tags(const history::Snapshot* before, const history::Snapshot& now);

// The line the list shows for a tag: name, price and, when there is one, the pending price.
std::string tag_line(const ChangedTag& t);

}  // namespace history
