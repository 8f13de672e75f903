#pragma once
// Number texts as the files and the screen use them.
#include <string>
#include <string_view>

namespace core {

// Skips leading spaces, takes an optional sign, digits, an optional "." and digits;
// stops at anything else. No number reads 0.
double read_number(std::string_view s);

// Half away from zero.
long long round_half_away(double v);

// Integer reading of a text: read_number rounded half away from zero, clamped to int.
int read_int(std::string_view s);

// Shortest text that reads back to the same value, "." separator, leading zero,
// no ".0" on whole values, one leading blank when not negative (" 5", "-3", " 0.5").
std::string num_text(double v);

// Two decimals, "." and no blank ("12.50", "-0.30"); rounded half away from zero
// on the decimal value the number prints as.
std::string money_text(double v);

// Zero-padded to three digits ("007"); wider numbers keep all their digits.
std::string three_digits(int v);

// grosze = złoty × 100, rounded half away from zero on the decimal value.
int to_grosze(double zloty);

}  // namespace core
