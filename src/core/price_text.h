#pragma once
// A price as a person writes it.
#include <optional>
#include <string_view>

namespace core {

struct PriceText {
    long long grosze = 0;
    int whole_digits = 0;  // digits before the separator
};

// Złoty digits, then optionally "," or "." and up to two decimals: "12", "12,5", "12.50",
// "12." and ",5"; at least one digit, nothing else, no blanks. Nothing for any other text
// or when the złoty are above max_zloty.
std::optional<PriceText> read_price_text(std::string_view text, long long max_zloty);

}  // namespace core
