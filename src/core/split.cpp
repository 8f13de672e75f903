/*
 * Walks the text from separator to separator and adds the remainder as the last piece, so n
 * separators yield n + 1 pieces.
 */
#include "core/split.h"

namespace core {

std::vector<std::string_view> split(std::string_view text, char sep)
{
    std::vector<std::string_view> pieces;
    size_t from = 0;
    for (;;) {
        size_t at = text.find(sep, from);
        if (at == std::string_view::npos) {
            pieces.push_back(text.substr(from));
            return pieces;
        }
        pieces.push_back(text.substr(from, at - from));
        from = at + 1;
    }
}

}  // namespace core
