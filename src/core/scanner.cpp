#include "core/scanner.h"

#include <algorithm>
#include <cstring>

#include "core/numbers.h"
#include "core/text.h"

namespace core {

namespace {

std::string_view trim_view(std::string_view s)
{
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return s.substr(a, b - a);
}

}  // namespace

namespace {

// memchr, with the first bytes looked at directly: the bytes sought are mostly close.
inline const char* find_byte(const char* from, size_t n, char c)
{
    size_t direct = n < 16 ? n : 16;
    for (size_t i = 0; i < direct; ++i)
        if (from[i] == c) return from + i;
    if (n == direct) return nullptr;
    return static_cast<const char*>(std::memchr(from + direct, static_cast<unsigned char>(c), n - direct));
}

}  // namespace

void FieldScanner::find(char start, int max, int end)
{
    raw_ = {};
    const char* base = data_.data();
    if (pos_ >= data_.size()) return;
    const char* hit = find_byte(base + pos_, data_.size() - pos_, start);
    if (!hit) {
        pos_ = data_.size();
        return;
    }
    pos_ = static_cast<size_t>(hit - base) + 1;  // past the start byte
    size_t room = std::min(static_cast<size_t>(std::max(max, 0)), data_.size() - pos_);
    const char* stop = end == kNoEnd ? nullptr : find_byte(base + pos_, room, static_cast<char>(end));
    if (stop) {
        size_t len = static_cast<size_t>(stop - (base + pos_));
        raw_ = data_.substr(pos_, len);
        // Back onto the last byte of the field, or onto the end byte after an empty field.
        pos_ += len == 0 ? 0 : len - 1;
    } else {
        raw_ = data_.substr(pos_, room);
        pos_ += room;
    }
}

ScanResult FieldScanner::scan(char start, int max, int end)
{
    ScanResult r;
    find(start, max, end);
    r.text = cp1250_to_utf8(trim_view(raw_));
    r.number = read_number(r.text);
    return r;
}

std::string_view FieldScanner::scan_raw(char start, int max, int end)
{
    find(start, max, end);
    return trim_view(raw_);
}

void FieldScanner::scan_text(char start, int max, int end, std::string& out)
{
    find(start, max, end);
    cp1250_to_utf8(trim_view(raw_), out);
}

}  // namespace core
