#include "core/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace core {

namespace {

// Digits with an optional "." and at most 15 digits in all: the whole digits are exact in a
// double, and one division by an exact power of ten rounds as a full conversion does.
bool exact_short(std::string_view t, double& v)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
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
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        ++i;
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            ++i;
            digits = true;
        }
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
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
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

// Shortest round-trip digits in fixed notation, without sign, into buf (512 bytes); answers
// their end.
char* shortest_fixed(char* buf, double v)
{
    return std::to_chars(buf, buf + 512, std::fabs(v), std::chars_format::fixed).ptr;
}

// The usual number (under a billion, at most six decimals: prices, counts, codes) as
// shortest_fixed writes it, without its general search: the fewest decimals k for which
// m / 10^k reads back as the same double. Below 1e9 a double's spacing is finer than 1e-6, so
// at most one m fits each k and the rounded product finds it. False for anything else.
bool short_fixed(double a, unsigned long long& m, int& k)
{
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
    if (!(a < 1e9)) return false;
    for (k = 0; k <= 6; ++k) {
        const double scaled = a * kPow10[k];
        m = static_cast<unsigned long long>(scaled + 0.5);
        if (static_cast<double>(m) / kPow10[k] == a) return true;
    }
    return false;
}

// m with k decimals ("12.5" for 125 and 1, "0.05" for 5 and 2) at out; answers the end.
char* put_fixed(char* out, unsigned long long m, int k)
{
    int digits = 1;
    for (unsigned long long x = m; x >= 10; x /= 10) ++digits;
    const int whole = digits > k ? digits - k : 1;
    char* end = out + whole + (k > 0 ? k + 1 : 0);
    char* p = end;
    for (int d = 0; d < k; ++d) {
        *--p = char('0' + m % 10);
        m /= 10;
    }
    if (k > 0) *--p = '.';
    while (p > out) {
        *--p = char('0' + m % 10);
        m /= 10;
    }
    return end;
}

}  // namespace

char* put_num_text(char* out, double v, bool blank)
{
    if (!std::isfinite(v)) v = 0.0;
    if (v < 0)
        *out++ = '-';
    else if (blank)
        *out++ = ' ';
    if (v == 0.0) {
        *out++ = '0';
        return out;
    }
    unsigned long long m;
    int k;
    if (short_fixed(std::fabs(v), m, k)) return put_fixed(out, m, k);
    return shortest_fixed(out, v);
}

char* put_int_text(char* out, long long v, bool blank)
{
    if (v < 0)
        *out++ = '-';
    else if (blank)
        *out++ = ' ';
    // The magnitude as unsigned, so the lowest value has one too.
    return put_fixed(out, v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v), 0);
}

char* put_money_text(char* out, double v)
{
    if (!std::isfinite(v)) v = 0.0;
    unsigned long long m;
    int k;
    if (short_fixed(std::fabs(v), m, k)) {
        // Hundredths, rounded half away from zero on the third decimal of that text.
        unsigned long long cents = m;
        if (k < 2) {
            cents *= k == 0 ? 100 : 10;
        } else if (k > 2) {
            static constexpr unsigned long long kDiv[] = {1, 10, 100, 1000, 10000};
            const unsigned long long third = m / kDiv[k - 3];
            cents = third / 10 + (third % 10 >= 5 ? 1 : 0);
        }
        if (v < 0 && cents != 0) *out++ = '-';
        return put_fixed(out, cents, 2);
    }
    // Round the decimal text, not the binary value: 12.345 gives 12.35.
    char buf[512];
    char* end = shortest_fixed(buf, v);
    char* dot = std::find(buf, end, '.');
    // Hundredths as a digit string, one place left in front for a carry.
    char n[520];
    char* d = n + 1;
    d = std::copy(buf, dot, d);
    const char* frac = dot == end ? end : dot + 1;
    const size_t frac_len = size_t(end - frac);
    for (size_t k = 0; k < 2; ++k) *d++ = k < frac_len ? frac[k] : '0';
    char* first = n + 1;
    if (frac_len > 2 && frac[2] >= '5') {
        char* k = d - 1;
        while (k >= first && *k == '9') *k-- = '0';
        if (k >= first)
            ++*k;
        else
            *--first = '1';
    }
    bool zero = std::all_of(first, d, [](char c) { return c == '0'; });
    if (v < 0 && !zero) *out++ = '-';
    out = std::copy(first, d - 2, out);
    *out++ = '.';
    return std::copy(d - 2, d, out);
}

void append_num_text(std::string& out, double v, bool blank)
{
    char buf[kNumberRoom];
    out.append(buf, put_num_text(buf, v, blank));
}

void append_int_text(std::string& out, long long v, bool blank)
{
    char buf[kNumberRoom];
    out.append(buf, put_int_text(buf, v, blank));
}

void append_money_text(std::string& out, double v)
{
    char buf[kNumberRoom];
    out.append(buf, put_money_text(buf, v));
}

std::string num_text(double v)
{
    std::string out;
    append_num_text(out, v);
    return out;
}

std::string money_text(double v)
{
    std::string out;
    append_money_text(out, v);
    return out;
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
