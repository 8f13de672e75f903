#pragma once
// The promotion block as the operator reads it: its state, days, hours, the discounts of each
// day and the single product's reduction, in words.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One aspect of two blocks that differs: what it is, and it in each block.
struct PromotionAspect {
    std::string what, before, after;
    bool operator==(const PromotionAspect&) const = default;
};

// The aspects in which `before` differs from `after` ("" or "brak": no block). `name` gives a
// product's name by its number.
std::vector<PromotionAspect> promotion_changes(std::string_view before, std::string_view after,
                                               const std::function<std::string(int)>& name);
