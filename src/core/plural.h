#pragma once
// Polish counted nouns: "1 pozycję", "2 pozycje", "5 pozycji".
#include <string>

namespace core {

// The form of a noun after the number n: `one` for 1, `few` for numbers ending in 2..4 other
// than 12..14, `many` for the rest (0, 5..21, 25..31, ...).
const char* plural(long long n, const char* one, const char* few, const char* many);

// The number and its noun: count_text(2, "pozycję", "pozycje", "pozycji") is "2 pozycje".
std::string count_text(long long n, const char* one, const char* few, const char* many);

}  // namespace core
