#pragma once
// A text cut at a separator.
#include <string_view>
#include <vector>

namespace core {

// The pieces between the separators, empty ones kept: "a,,b" gives "a", "", "b" and ",a"
// gives "", "a". An empty text is one empty piece. The pieces point into the text.
std::vector<std::string_view> split(std::string_view text, char sep);

}  // namespace core
