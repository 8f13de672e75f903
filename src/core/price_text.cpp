/*
 * Parses a typed price in one pass over its characters, gathering złoty and decimals as integers
 * so that no binary fraction is involved.
 */
#include "core/price_text.h"

namespace core {

std::optional<PriceText> read_price_text(std::string_view text, long long max_zloty)
{
    long long whole = 0;
    int frac = 0, digits = 0, places = -1;
    PriceText p;
    for (char ch : text) {
        if (ch >= '0' && ch <= '9') {
            if (places < 0) {
                whole = whole * 10 + (ch - '0');
                if (whole > max_zloty) return std::nullopt;
                ++p.whole_digits;
            } else {
                if (++places > 2) return std::nullopt;
                frac = frac * 10 + (ch - '0');
            }
            ++digits;
        } else if ((ch == ',' || ch == '.') && places < 0) {
            places = 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0) return std::nullopt;
    // A single decimal means tens of grosze: "12,5" has frac 5, which becomes 50, and the result
    // is 1250.
    if (places == 1) frac *= 10;
    p.grosze = whole * 100 + frac;
    return p;
}

}  // namespace core
