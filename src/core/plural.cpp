/*
 * Picks a Polish noun form from the last one or two digits of the absolute count, then joins it to
 * the number as given.
 */
#include "core/plural.h"

namespace core {

const char* plural(long long n, const char* one, const char* few, const char* many)
{
    long long a = n < 0 ? -n : n;
    if (a == 1) return one;
    long long last = a % 10, last_two = a % 100;
    if (last >= 2 && last <= 4 && !(last_two >= 12 && last_two <= 14)) return few;
    return many;
}

std::string count_text(long long n, const char* one, const char* few, const char* many)
{
    return std::to_string(n) + " " + plural(n, one, few, many);
}

}  // namespace core
