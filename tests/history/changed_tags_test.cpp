// Which tags to print again, from two pictures of the catalogue.
#include <gtest/gtest.h>

#include <vector>

#include "history/changed_tags.h"

namespace {

// Folds the kind into the number, with 1000 on top for a set, so set 5 reads 1005 and one plain
// list checks kind, number and order together.
std::vector<int> numbers(const std::vector<history::ChangedTag>& tags)
{
    std::vector<int> out;
    for (const auto& t : tags) out.push_back(t.set ? 1000 + t.number : t.number);
    return out;
}

}  // namespace

TEST(ChangedTags, PriceOrPendingPriceAddedNotRemovedNorRenamed)
{
    history::Snapshot a, b;
    auto entry = [](bool set, int n, const char* name, long long price, long long pending) {
        history::Entry e;
        e.set = set;
        e.number = n;
        e.name = name;
        e.price = price;
        e.new_price = pending;
        return e;
    };
    a.entries = {entry(false, 1, "Kawa", 800, 0), entry(false, 2, "Herbata", 600, 0), entry(false, 3, "Sok", 700, 0),
                 entry(false, 4, "Woda", 500, 0), entry(true, 5, "Zestaw", 1200, 0)};
    b.entries = {entry(false, 1, "Kawa duża", 800, 0), entry(false, 2, "Herbata", 600, 650),
                 entry(false, 3, "Sok", 750, 0), entry(false, 6, "Lody", 900, 0), entry(true, 5, "Zestaw", 1100, 0)};
    // Product 2 gained a pending price, 3 went from 7.00 to 7.50, 6 is new and set 5 got cheaper;
    // 1 changed only its name and 4 is gone.
    EXPECT_EQ(numbers(history::changed_tags(&a, b)), (std::vector<int>{2, 3, 6, 1005}));
    // With no earlier picture every entry of b is listed, the renamed product 1 included.
    EXPECT_EQ(numbers(history::changed_tags(nullptr, b)), (std::vector<int>{1, 2, 3, 6, 1005}));
    EXPECT_EQ(history::tag_line(history::changed_tags(&a, b)[0]), "Herbata - 6.00 zł (nowa: 6.50 zł)");
}
