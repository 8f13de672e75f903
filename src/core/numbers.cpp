#include "core/numbers.h"

#include <charconv>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace core {

double read_number(std::string_view s)
{
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    std::string buf;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) buf += s[i++];
    bool digits = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') { buf += s[i++]; digits = true; }
    if (i < s.size() && s[i] == '.') {
        buf += s[i++];
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') { buf += s[i++]; digits = true; }
    }
    if (!digits) return 0.0;
    if (buf.size() > 400) buf.resize(400);
    double v = std::strtod(buf.c_str(), nullptr);
    if (!std::isfinite(v)) return 0.0;
    return v == 0.0 ? 0.0 : v;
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
    long long v = round_half_away(read_number(s));
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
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
