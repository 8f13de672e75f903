/*
 * Converts text between cp1250 and UTF-8, and offers small helpers for trimming, counting and
 * naming characters. Both lookup tables are computed at compile time from kHigh, so the two
 * directions agree with each other. Decoding copies pure ASCII as it is and expands other text
 * byte by byte through a scratch buffer. Encoding runs from the convenience forms through
 * append_cp1250 into put_cp1250, which leaves out what has no byte and reports it by a flag. Only
 * constant tables are shared, so no call depends on an earlier one.
 */
#include "core/text.h"

#include <cstdio>

#include <array>
#include <cstdint>
#include <cstring>

namespace core {
namespace {

// Code points of bytes 0x80..0xFF.
constexpr char16_t kHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Decodes one UTF-8 character at s[i]; advances i. Returns false on broken input.
bool next_code_point(std::string_view s, size_t& i, char32_t& cp)
{
    // The caller must make sure that i is below s.size(). Every path moves i on by at least one
    // byte, so a loop over broken text still ends.
    auto b0 = static_cast<unsigned char>(s[i]);
    int extra;
    if (b0 < 0x80) {
        cp = b0;
        i += 1;
        return true;
    }
    if ((b0 & 0xE0) == 0xC0) {
        cp = b0 & 0x1F;
        extra = 1;
    } else if ((b0 & 0xF0) == 0xE0) {
        cp = b0 & 0x0F;
        extra = 2;
    } else if ((b0 & 0xF8) == 0xF0) {
        cp = b0 & 0x07;
        extra = 3;
    } else {
        i += 1;
        return false;
    }
    // A character cut off by the end of the text uses up the rest: E2 82 alone has i = 0 and extra
    // = 2, and 0 + 2 >= 2 ends it.
    if (i + extra >= s.size()) {
        i = s.size();
        return false;
    }
    for (int k = 1; k <= extra; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence, so that it is read as a start of its own:
            // in E2 41 the 41 still comes out as "A".
            i += k;
            return false;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return true;
}

// cp1250 byte of each code point below U+0180 (Latin-1 and Latin Extended-A, where the
// Polish letters lie), 0 for none; the few others are searched.
constexpr std::array<unsigned char, 0x180> make_low_table()
{
    std::array<unsigned char, 0x180> t{};
    // Byte 0xB9 stands for U+0105, so t[0x105] becomes 0xB9. Code points from 0x180 on would fall
    // outside the array and are left to the search in cp1250_byte.
    for (int k = 0; k < 128; ++k)
        if (kHigh[k] < 0x180) t[kHigh[k]] = static_cast<unsigned char>(0x80 + k);
    return t;
}
constexpr std::array<unsigned char, 0x180> kLow = make_low_table();

int cp1250_byte(char32_t cp)
{
    if (cp < 0x80) return static_cast<int>(cp);
    // Zero can mean "none" because the table holds only bytes from 0x80 up; ASCII, with U+0000,
    // was answered above.
    if (cp < 0x180) return kLow[cp] ? kLow[cp] : -1;
    // Reached by the euro sign, typographic quotes, dashes and the like: U+20AC is found at k = 0
    // and gives 0x80.
    for (int k = 0; k < 128; ++k)
        if (kHigh[k] == cp) return 0x80 + k;
    return -1;
}

// Length of the leading run of ASCII bytes.
size_t ascii_prefix(const char* b, size_t n)
{
    size_t i = 0;
    while (i + 8 <= n) {
        uint64_t w;
        std::memcpy(&w, b + i, 8);
        // The mask tests the top bit of all eight bytes at once. The loop below then finds which
        // byte it was, and also handles a rest shorter than eight.
        if (w & 0x8080808080808080ull) break;
        i += 8;
    }
    while (i < n && static_cast<unsigned char>(b[i]) < 0x80) ++i;
    return i;
}

}  // namespace

namespace {

// UTF-8 form of each cp1250 byte: up to three bytes and their count.
struct Utf8Of {
    // The fourth byte is never part of a character; it lets the decoder copy a fixed four bytes
    // and then advance by size.
    char bytes[4];
    unsigned char size;
};

constexpr std::array<Utf8Of, 256> make_utf8_table()
{
    std::array<Utf8Of, 256> t{};
    for (int b = 0; b < 256; ++b) {
        // Byte 0xB9 is U+0105 and takes two bytes, C4 85; byte 0x80 is U+20AC and takes three, E2
        // 82 AC. No entry of kHigh needs four.
        char16_t cp = b < 0x80 ? static_cast<char16_t>(b) : kHigh[b - 0x80];
        Utf8Of& u = t[b];
        if (cp < 0x80) {
            u.bytes[0] = static_cast<char>(cp);
            u.size = 1;
        } else if (cp < 0x800) {
            u.bytes[0] = static_cast<char>(0xC0 | (cp >> 6));
            u.bytes[1] = static_cast<char>(0x80 | (cp & 0x3F));
            u.size = 2;
        } else {
            u.bytes[0] = static_cast<char>(0xE0 | (cp >> 12));
            u.bytes[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            u.bytes[2] = static_cast<char>(0x80 | (cp & 0x3F));
            u.size = 3;
        }
    }
    return t;
}

constexpr std::array<Utf8Of, 256> kUtf8 = make_utf8_table();

}  // namespace

void cp1250_to_utf8(std::string_view bytes, std::string& out)
{
    const size_t n = bytes.size();
    const char* b = bytes.data();
    const size_t first_high = ascii_prefix(b, n);
    if (first_high == n) {
        out.assign(bytes);
        return;
    }
    // Field-sized texts are decoded on the stack, so `out` is written once and keeps its storage.
    char small[1024];
    std::string big;
    char* start = small;
    // Three bytes for each input byte is the worst case, and the 4 covers the whole-entry copy at
    // the end. Up to 340 bytes fit the stack buffer (340 * 3 + 4 = 1024); longer texts use the
    // heap.
    if (n * 3 + 4 > sizeof small) {
        big.resize(n * 3 + 4);
        start = big.data();
    }
    char* o = start;
    std::memcpy(o, b, first_high);
    o += first_high;
    for (size_t i = first_high; i < n; ++i) {
        const Utf8Of& u = kUtf8[static_cast<unsigned char>(b[i])];
        std::memcpy(o, u.bytes, 4);  // room for a whole table entry
        o += u.size;
    }
    out.assign(start, static_cast<size_t>(o - start));
}

std::string cp1250_to_utf8(std::string_view bytes)
{
    std::string out;
    cp1250_to_utf8(bytes, out);
    return out;
}

bool utf8_to_cp1250(std::string_view utf8, std::string& out, std::string* bad)
{
    out.clear();
    return append_cp1250(out, utf8, bad);
}

char* put_cp1250(char* out, std::string_view utf8, bool& ok, std::string* bad)
{
    const char* s = utf8.data();
    const size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        // ASCII eight bytes at a time, then byte by byte up to the next other character.
        for (uint64_t w; i + 8 <= n; i += 8, out += 8) {
            // memcpy reads and writes at any alignment. A block with a high byte is not copied
            // here, so its leading ASCII goes through the single-byte path.
            std::memcpy(&w, s + i, 8);
            if (w & 0x8080808080808080ull) break;
            std::memcpy(out, &w, 8);
        }
        if (i == n) break;
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            ++i;
            continue;
        }
        size_t start = i;
        char32_t cp = 0;
        bool whole;
        // Two bytes (all the Polish letters) decoded here, the rest by next_code_point.
        if ((c & 0xE0) == 0xC0 && i + 1 < n && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
            cp = char32_t(c & 0x1F) << 6 | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
            i += 2;
            whole = true;
        } else {
            whole = next_code_point(utf8, i, cp);
        }
        // A broken sequence and a character without a cp1250 byte are treated alike. In both cases
        // i is already past it, so start..i is exactly what was left out.
        int b = whole ? cp1250_byte(cp) : -1;
        if (b < 0) {
            // `ok` is only ever lowered here, so the caller sets it to true first. One flag can
            // then serve several calls, and `bad` keeps the first refused character of them all.
            if (ok && bad) *bad = std::string(utf8.substr(start, i - start));
            ok = false;
            continue;
        }
        *out++ = static_cast<char>(b);
    }
    return out;
}

bool append_cp1250(std::string& out, std::string_view utf8, std::string* bad)
{
    const size_t at = out.size();
    // Grown to the largest possible size, then cut to what was written: "ą1" is three bytes, gets
    // room for three and ends as two. `utf8` must not point into `out`, since growing may move its
    // storage.
    out.resize(at + utf8.size());
    bool ok = true;
    char* end = put_cp1250(out.data() + at, utf8, ok, bad);
    out.resize(static_cast<size_t>(end - out.data()));
    return ok;
}

std::string to_cp1250(std::string_view utf8)
{
    std::string out;
    utf8_to_cp1250(utf8, out);
    return out;
}

bool fits_cp1250(std::string_view utf8)
{
    // Does the full conversion and throws the text away.
    std::string out;
    return utf8_to_cp1250(utf8, out);
}

std::string char_label(std::string_view one_char)
{
    size_t i = 0;
    char32_t cp = 0;
    if (one_char.empty() || !next_code_point(one_char, i, cp)) return {};
    struct Range {
        char32_t from, to;
    };
    // Controls, combining marks, spaces and format marks, variation selectors, private use,
    // specials and everything beyond the basic plane (emoji among them).
    static constexpr Range kNotDrawn[] = {
        {0x0000, 0x001F}, {0x007F, 0x009F}, {0x0300, 0x036F}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
        {0x2000, 0x200F}, {0x2028, 0x202F}, {0x205F, 0x206F}, {0x20D0, 0x20FF}, {0xD800, 0xF8FF},
        {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xFFF0, 0xFFFF}, {0x10000, 0x10FFFF},
    };
    for (const Range& r : kNotDrawn)
        if (cp >= r.from && cp <= r.to) {
            char buf[16];
            // At least four digits, so U+0007 gives "U+0007" and U+1F355 gives "U+1F355".
            std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
            return buf;
        }
    // Only the first character is returned, even if more text was passed.
    return std::string(one_char.substr(0, i));
}

std::string trim(std::string_view s)
{
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    return std::string(s.substr(a, b - a));
}

size_t char_count(std::string_view utf8)
{
    size_t n = 0;
    // Continuation bytes (10xxxxxx) are skipped, so "ąb" is three bytes but counts as 2.
    for (char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace core
