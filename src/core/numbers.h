#pragma once
// Number texts as the files and the screen use them.
#include <cstddef>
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

// The two texts above appended to `out`; blank false leaves out the blank before a number
// that is not negative (" 5" becomes "5").
void append_num_text(std::string& out, double v, bool blank = true);
void append_money_text(std::string& out, double v);
// A whole number as append_num_text writes it, without going through a double.
void append_int_text(std::string& out, long long v, bool blank = true);

// The same three written at `out`, which has room for kNumberRoom bytes; they answer the end.
// For writers that fill one buffer.
inline constexpr std::size_t kNumberRoom = 528;
char* put_num_text(char* out, double v, bool blank = true);
char* put_int_text(char* out, long long v, bool blank = true);
char* put_money_text(char* out, double v);

// Zero-padded to three digits ("007"); wider numbers keep all their digits.
std::string three_digits(int v);

// grosze = złoty × 100, rounded half away from zero on the decimal value.
int to_grosze(double zloty);

}  // namespace core
