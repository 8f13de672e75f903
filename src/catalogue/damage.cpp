#include "catalogue/damage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "catalogue/catalogue.h"
#include "core/numbers.h"

namespace {

constexpr uint64_t kOnes = 0x0101010101010101ull;
constexpr uint64_t kTop = 0x8080808080808080ull;

// The top bit of each byte of w below n (n <= 0x80), or equal to c; exact per byte, as no
// carry crosses from one byte into the next.
inline uint64_t bytes_below(uint64_t w, unsigned n) { return ~(((w & ~kTop) + (0x80 - n) * kOnes) | w) & kTop; }
inline uint64_t bytes_equal(uint64_t w, unsigned c)
{
    uint64_t x = w ^ (c * kOnes);
    return ~(((x & ~kTop) + ~kTop) | x) & kTop;
}

inline bool is_control(unsigned char c) { return (c < 0x20 && c != '\r' && c != '\n' && c != '\t') || c == 0x7f; }

// The first byte from `from` on that no text line holds. Sixteen or eight bytes are looked at
// together: what a read did not look at is checked on every read.
std::optional<std::string> control_byte(std::string_view bytes, size_t from)
{
    const char* b = bytes.data();
    const size_t n = bytes.size();
    size_t i = std::min(from, n);
#ifdef __SSE2__
    // Sixteen bytes at a time; a block with a suspect byte is left to the exact loops below.
    const __m128i below = _mm_set1_epi8(0x1f), del = _mm_set1_epi8(0x7f);
    const __m128i cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n'), tab = _mm_set1_epi8('\t');
    for (; i + 16 <= n; i += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, below), v);
        __m128i allowed = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                       _mm_cmpeq_epi8(v, tab));
        __m128i bad = _mm_or_si128(_mm_andnot_si128(allowed, low), _mm_cmpeq_epi8(v, del));
        if (_mm_movemask_epi8(bad) != 0) break;
    }
#endif
    for (; i + 8 <= n; i += 8) {
        uint64_t w;
        std::memcpy(&w, b + i, 8);
        uint64_t allowed = bytes_equal(w, '\r') | bytes_equal(w, '\n') | bytes_equal(w, '\t');
        if (((bytes_below(w, 0x20) & ~allowed) | bytes_equal(w, 0x7f)) != 0) break;
    }
    for (; i < n; ++i) {
        auto c = static_cast<unsigned char>(b[i]);
        if (is_control(c))
            return "bajt o kodzie " + std::to_string(c) + " na pozycji " + std::to_string(i + 1) +
                   " (to nie jest plik tekstowy)";
    }
    return std::nullopt;
}

// Lines without their line ends.
std::vector<std::string_view> lines_of(std::string_view bytes)
{
    std::vector<std::string_view> out;
    size_t from = 0;
    while (from < bytes.size()) {
        size_t at = bytes.find('\n', from);
        std::string_view line = bytes.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        out.push_back(line);
        if (at == std::string_view::npos) break;
        from = at + 1;
    }
    return out;
}

bool starts(std::string_view line, std::string_view head) { return line.substr(0, head.size()) == head; }

// A section opened by `open` and never closed by `close` after it.
bool unclosed(std::string_view bytes, char open, char close)
{
    size_t at = bytes.find(open);
    return at != std::string_view::npos && bytes.find(close, at + 1) == std::string_view::npos;
}

// The line that starts at `at`, without its line end.
std::string_view line_at(std::string_view bytes, size_t at)
{
    size_t end = bytes.find('\n', at);
    std::string_view line = bytes.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// Start of the last line that begins with `head`, or npos.
size_t last_line_starting(std::string_view bytes, std::string_view head)
{
    std::string needle = "\n" + std::string(head);
    size_t at = bytes.rfind(needle);
    if (at != std::string_view::npos) return at + 1;
    return starts(bytes, head) ? 0 : std::string_view::npos;
}

std::optional<std::string> products_cut(std::string_view bytes)
{
    if (bytes.find('\n') == std::string_view::npos) return "plik urwany w pierwszym wierszu";
    // Only the last item record can be cut: each earlier one ends where the next begins.
    // Its closing line starts with "_".
    size_t last = last_line_starting(bytes, "~");
    if (last != std::string_view::npos) {
        if (bytes.find("\n_", last) != std::string_view::npos) return std::nullopt;
        std::string_view number = line_at(bytes, last).substr(1, 3);
        return "pozycja " + std::string(number) + " urwana przed końcem swojego zapisu";
    }
    // No items: the sections before them must be whole.
    if (unclosed(bytes, '[', ']')) return std::string("lista nazw menu urwana przed końcem");
    if (unclosed(bytes, '<', '>')) return std::string("blok promocji urwany przed końcem");
    size_t groups = last_line_starting(bytes, "@");
    if (groups != std::string_view::npos && last_line_starting(bytes.substr(groups), "#") == std::string_view::npos)
        return std::string("lista grup cenowych urwana przed końcem");
    return std::nullopt;
}

bool slot_line(std::string_view line) { return starts(line, "*") && !starts(line, "*_"); }

std::optional<std::string> menu_cut(std::string_view bytes)
{
    if (bytes.find('\n') == std::string_view::npos) return "plik urwany w pierwszym wierszu";
    auto lines = lines_of(bytes);
    for (size_t i = lines.size(); i-- > 0;) {
        std::string_view line = lines[i];
        if (starts(line, "*_")) return std::nullopt;  // the closing line
        if (!slot_line(line)) continue;
        if (line.size() >= 2 && line.substr(line.size() - 2) == "#'") return std::nullopt;
        return "klawisz " + std::string(line.substr(1, 3)) + " urwany przed końcem swojego wiersza";
    }
    return std::nullopt;
}

// Calls fn with each item a slot of the menu lists (slots with a value only, as the reader
// takes them) until it answers true; true then.
template <class Fn>
bool any_listed_item(std::string_view menu, Fn fn)
{
    for (auto line : lines_of(menu)) {
        if (!slot_line(line)) continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        size_t end = line.find_first_of("{#", eq + 1);
        if (core::read_number(
                line.substr(eq + 1, end == std::string_view::npos ? std::string_view::npos : end - eq - 1)) == 0)
            continue;
        // Entries "#n'" after the slot's parts.
        size_t at = line.find('#', eq);
        while (at != std::string_view::npos) {
            size_t q = line.find('\'', at + 1);
            if (q == std::string_view::npos) break;
            int n = core::read_int(line.substr(at + 1, q - at - 1));
            if (n > 0 && fn(n)) return true;
            at = line.find('#', q + 1);
        }
    }
    return false;
}

bool blank(std::string_view bytes) { return bytes.find_first_not_of(" \t\r\n") == std::string_view::npos; }

// The highest item number a record of the products file opens ("~nnn="); 0 for none.
int highest_item(std::string_view products)
{
    int highest = 0;
    for (auto line : lines_of(products)) {
        if (!starts(line, "~")) continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        highest = std::max(highest, core::read_int(line.substr(1, eq - 1)));
    }
    return highest;
}

}  // namespace

bool menu_lists_items(std::string_view menu)
{
    return any_listed_item(menu, [](int) { return true; });
}

std::optional<CatalogueDamage> find_pair_damage(std::string_view products, std::string_view menu)
{
    if (auto d = find_damage(products, menu)) return d;
    if (blank(products)) return CatalogueDamage{CatalogueFile::Products, "plik jest pusty"};
    if (blank(menu)) return CatalogueDamage{CatalogueFile::Menu, "plik jest pusty"};
    // Records are written in the order of their numbers, so a file cut where a record ends has
    // lost the highest ones. A product deleted from a long slot list may stay listed: only
    // numbers past the file's last record count.
    const int highest = highest_item(products);
    int missing = 0;
    if (any_listed_item(menu, [&](int n) { return n > highest && n <= kMaxItem ? (missing = n, true) : false; }))
        return CatalogueDamage{CatalogueFile::Products, "plik urwany: menu wymienia pozycję " +
                                                            std::to_string(missing) + ", której w nim nie ma"};
    return std::nullopt;
}

std::optional<CatalogueDamage> find_damage(std::optional<std::string_view> products,
                                           std::optional<std::string_view> menu, CleanPrefix clean)
{
    if (products) {
        if (auto p = control_byte(*products, clean.products)) return CatalogueDamage{CatalogueFile::Products, *p};
        if (!products->empty())
            if (auto p = products_cut(*products)) return CatalogueDamage{CatalogueFile::Products, *p};
    }
    if (menu) {
        if (auto p = control_byte(*menu, clean.menu)) return CatalogueDamage{CatalogueFile::Menu, *p};
        if (!menu->empty())
            if (auto p = menu_cut(*menu)) return CatalogueDamage{CatalogueFile::Menu, *p};
    }
    if (products && products->find_first_not_of(" \t\r\n") == std::string_view::npos && menu && menu_lists_items(*menu))
        return CatalogueDamage{CatalogueFile::Products, "plik jest pusty, a menu wymienia pozycje"};
    return std::nullopt;
}
