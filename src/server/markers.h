#pragma once
// The marker files the cash-register software writes into the folders it sets up.
#include <string_view>

// Agreed with the cash-register software: "cs.s" of a company folder and "ds.x" of a
// register folder hold these values.
constexpr int kZnacznikFirmy = 41527;
constexpr int kZnacznikKasy = 73;

// The first non-zero value among the "~" + value + "#" fields, 0 when there is none.
double marker_value(std::string_view bytes);
