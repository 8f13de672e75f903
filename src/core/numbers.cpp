#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace core {

namespace {

// Digits with an optional "." and at most 15 digits in all: the whole digits are exact in a
// double, and one division by an exact power of ten rounds as a full conversion does.
bool exact_short(std::string_view t, double& v)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (t.size() > 16) return false;
    long long m = 0;
    int digits = 0, decimals = -1;
    for (char c : t) {
        if (c == '.') {
            decimals = 0;
            continue;
        }
        m = m * 10 + (c - '0');
        ++digits;
        if (decimals >= 0) ++decimals;
    }
    if (digits > 15) return false;
    v = decimals > 0 ? static_cast<double>(m) / kPow10[decimals] : static_cast<double>(m);
    return true;
}

}  // namespace

namespace {

// The general reading, for what the quick one below does not take.
double read_number_slow(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    bool signed_ = false, negative = false;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) {
        signed_ = true;
        negative = s[i++] == '-';
    }
    size_t from = i;
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; digits = true; }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { ++i; digits = true; }
    }
    if (!digits) return 0.0;
    double v = 0.0;
    if (!exact_short(s.substr(from, i - from), v)) {
        // At most 400 characters of the number (sign included) are taken.
        size_t len = std::min(i - from, size_t{signed_ ? 399u : 400u});
        // from_chars, unlike strtod, does not follow the locale's decimal separator.
        auto res = std::from_chars(s.data() + from, s.data() + from + len, v, std::chars_format::fixed);
        if (res.ec != std::errc() || !std::isfinite(v)) return 0.0;
    }
    if (negative) v = -v;
    return v == 0.0 ? 0.0 : v;
}

inline bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

}  // namespace

double read_number(std::string_view s)
{
    // One pass for the usual short number; anything longer goes the general way.
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = s.data();
    const char* e = p + s.size();
    while (p < e && *p == ' ') ++p;
    bool negative = false;
    if (p < e && (*p == '-' || *p == '+')) negative = *p++ == '-';
    long long m = 0;
    int digits = 0, decimals = 0;
    while (p < e && is_digit(*p)) {
        m = m * 10 + (*p++ - '0');
        if (++digits > 15) return read_number_slow(s);
    }
    if (p < e && *p == '.') {
        ++p;
        while (p < e && is_digit(*p)) {
            m = m * 10 + (*p++ - '0');
            ++decimals;
            if (++digits > 15) return read_number_slow(s);
        }
    }
    if (digits == 0 || m == 0) return 0.0;
    double v = decimals > 0 ? static_cast<double>(m) / kPow10[decimals] : static_cast<double>(m);
    return negative ? -v : v;
}

long long round_half_away(double v)
{
    if (!std::isfinite(v)) return 0;
    double r = std::round(v);
    if (r >= 9.2e18) return LLONG_MAX;
    if (r <= -9.2e18) return LLONG_MIN;
    return static_cast<long long>(r);
}

int read_int(std::string_view s)
{
    // Whole numbers of up to nine digits directly; a fraction or more digits are rounded
    // from the full reading.
    const char* p = s.data();
    const char* e = p + s.size();
    while (p < e && *p == ' ') ++p;
    bool negative = false;
    if (p < e && (*p == '-' || *p == '+')) negative = *p++ == '-';
    int v = 0, digits = 0;
    while (p < e && is_digit(*p) && digits < 9) {
        v = v * 10 + (*p++ - '0');
        ++digits;
    }
    if (p == e || (!is_digit(*p) && *p != '.')) return negative ? -v : v;
    long long r = round_half_away(read_number(s));
    if (r > INT_MAX) return INT_MAX;
    if (r < INT_MIN) return INT_MIN;
    return static_cast<int>(r);
}

namespace {

// Shortest round-trip digits in fixed notation, without sign.
std::string shortest_fixed(double v)
{
    char buf[512];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

}  // namespace

std::string num_text(double v)
{
    if (!std::isfinite(v)) v = 0.0;
    if (v == 0.0) return " 0";
    std::string digits = shortest_fixed(v);
    return (v < 0 ? "-" : " ") + digits;
}

std::string money_text(double v)
{
    if (!std::isfinite(v)) v = 0.0;
    // Round the decimal text, not the binary value: 12.345 gives 12.35.
    std::string d = shortest_fixed(v);
    size_t dot = d.find('.');
    std::string whole = dot == std::string::npos ? d : d.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : d.substr(dot + 1);
    bool up = frac.size() > 2 && frac[2] >= '5';
    frac.resize(2, '0');
    std::string n = whole + frac;  // hundredths as a digit string
    if (up) {
        int k = static_cast<int>(n.size()) - 1;
        while (k >= 0) {
            if (n[k] == '9') { n[k] = '0'; --k; }
            else { ++n[k]; break; }
        }
        if (k < 0) n.insert(n.begin(), '1');
    }
    std::string out = n.substr(0, n.size() - 2) + "." + n.substr(n.size() - 2);
    bool zero = out.find_first_not_of("0.") == std::string::npos;
    return (v < 0 && !zero ? "-" : "") + out;
}

std::string three_digits(int v)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%03d", v);
    return buf;
}

int to_grosze(double zloty)
{
    std::string t = money_text(zloty);
    std::string digits;
    for (char c : t)
        if (c != '.' && c != '-') digits += c;
    long long g = std::strtoll(digits.c_str(), nullptr, 10);
    if (t[0] == '-') g = -g;
    if (g > INT_MAX) return INT_MAX;
    if (g < INT_MIN) return INT_MIN;
    return static_cast<int>(g);
}

}  // namespace core
