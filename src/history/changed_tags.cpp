/*
 * Picks the entries of a snapshot whose current or pending price differs from their match in an
 * earlier one and turns them into list lines. A change of name alone picks nothing, and neither
 * does a removed entry.
 */
#include "history/changed_tags.h"

namespace history {

std::vector<ChangedTag> changed_tags(const history::Snapshot* before, const history::Snapshot& now)
{
    std::vector<ChangedTag> out;
    for (const history::Entry& e : now.entries) {
        const history::Entry* old = before ? before->find(e.set, e.number) : nullptr;
        if (old && old->price == e.price && old->new_price == e.new_price) continue;
        out.push_back({e.set, e.number, e.name, e.price, e.new_price});
    }
    return out;
}

std::string tag_line(const ChangedTag& t)
{
    std::string s = t.name + " - " + history::price_text(t.price);
    if (t.new_price > 0) s += " (nowa: " + history::price_text(t.new_price) + ")";
    return s;
}

}  // namespace history
