#include "core/scanner.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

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

#ifdef __SSE2__

// One bit per byte of the sixteen: a control byte other than CR, LF and TAB, or DEL.
inline unsigned control_bits(__m128i v)
{
    const __m128i low = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(0x1f)), v);
    // TAB and CR are the bytes that read 13 with bit 2 set.
    const __m128i allowed = _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(4)), _mm_set1_epi8(13)),
                                         _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
    const __m128i bad = _mm_or_si128(_mm_andnot_si128(allowed, low), _mm_cmpeq_epi8(v, _mm_set1_epi8(0x7f)));
    return static_cast<unsigned>(_mm_movemask_epi8(bad));
}

inline unsigned bits_equal(__m128i v, char c)
{
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(c))));
}

// Bits of the positions from `from` on, and of those before `to` (both within the block).
inline unsigned bits_from(size_t from) { return 0xffffu << from & 0xffffu; }
inline unsigned bits_before(size_t to) { return to >= 16 ? 0xffffu : (1u << to) - 1; }

#endif

}  // namespace

FieldScanner::FieldScanner(std::string_view bytes) : data_(bytes)
{
    tail_at_ = bytes.size() & ~size_t{15};
    if (tail_at_ < bytes.size()) std::memcpy(tail_, bytes.data() + tail_at_, bytes.size() - tail_at_);
}

#ifdef __SSE2__

namespace {

// The block of sixteen bytes that starts at b (a multiple of 16 below the size). The scans
// go forward, so each block is looked at for control bytes once, when it is next after the
// clean prefix.
inline __m128i load_block(const char* base, size_t n, size_t b, size_t tail_at, const char* tail, size_t& clean)
{
    __m128i v = b < tail_at ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(base + b))
                            : _mm_load_si128(reinterpret_cast<const __m128i*>(tail));
    if (b == clean && (control_bits(v) & bits_before(n - b)) == 0) clean = std::min(b + 16, n);
    return v;
}

// Sixty-four bytes at a time: one bit per byte equal to c, or per byte of 0x80 and above.
struct Window {
    __m128i a, b, c, d;
    explicit Window(const char* p)
        : a(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))),
          b(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16))),
          c(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32))),
          d(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 48)))
    {
    }
    static uint64_t join(unsigned m0, unsigned m1, unsigned m2, unsigned m3)
    {
        return (uint64_t{m0} | uint64_t{m1} << 16) | (uint64_t{m2} << 32 | uint64_t{m3} << 48);
    }
    uint64_t equal(char ch) const
    {
        const __m128i x = _mm_set1_epi8(ch);
        return join(static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, x))),
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, x))),
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(c, x))),
                    static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(d, x))));
    }
    uint64_t high() const
    {
        return join(static_cast<unsigned>(_mm_movemask_epi8(a)), static_cast<unsigned>(_mm_movemask_epi8(b)),
                    static_cast<unsigned>(_mm_movemask_epi8(c)), static_cast<unsigned>(_mm_movemask_epi8(d)));
    }
};

}  // namespace

bool FieldScanner::find_near(char start, int max, int end)
{
    const char* base = data_.data();
    const size_t n = data_.size();
    if (pos_ + 64 > n) return false;
    // The next block after the clean prefix, when the window reaches it: the check keeps pace
    // with the scan without a branch on the bytes.
    if (clean_ + 16 <= n) {
        const unsigned bad = control_bits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(base + clean_)));
        clean_ += bad == 0 && clean_ < pos_ + 64 ? 16 : 0;
    }
    const Window w(base + pos_);
    const uint64_t starts = w.equal(start);
    if (starts == 0) return false;
    const unsigned s = static_cast<unsigned>(__builtin_ctzll(starts));
    if (s == 63) return false;
    const size_t f = pos_ + s + 1;  // the field's first byte
    const size_t room = std::min(static_cast<size_t>(std::max(max, 0)), n - f);
    if (end == kNoEnd) {
        raw_ = data_.substr(f, room);
        high_ = room > 0;  // not looked at
        pos_ = f + room;
        return true;
    }
    const unsigned skip = s + 1, in_window = 64 - skip;
    uint64_t ends = w.equal(static_cast<char>(end)) >> skip;
    if (room < in_window) ends &= (uint64_t{1} << room) - 1;
    size_t len;
    if (ends != 0)
        len = static_cast<size_t>(__builtin_ctzll(ends));
    else if (room <= in_window)
        len = room;
    else
        return false;  // a field longer than the window
    raw_ = data_.substr(f, len);
    high_ = ((w.high() >> skip) & ((uint64_t{1} << len) - 1)) != 0;
    // Back onto the last byte of the field, or onto the end byte after an empty field.
    pos_ = ends != 0 ? f + (len == 0 ? 0 : len - 1) : f + room;
    return true;
}

void FieldScanner::find(char start, int max, int end)
{
    raw_ = {};
    high_ = false;
    const char* base = data_.data();
    const size_t n = data_.size();
    if (pos_ >= n) return;
    if (find_near(start, max, end)) return;
    auto load = [&](size_t b) { return load_block(base, n, b, tail_at_, tail_, clean_); };

    size_t b = pos_ & ~size_t{15};
    __m128i v = load(b);
    unsigned hits = bits_equal(v, start) & bits_from(pos_ - b);
    while (hits == 0) {
        b += 16;
        if (b >= n) {
            pos_ = n;
            return;
        }
        v = load(b);
        hits = bits_equal(v, start);
    }
    const size_t hit = b + static_cast<size_t>(__builtin_ctz(hits));
    if (hit >= n) {  // a zero of the tail's filling
        pos_ = n;
        return;
    }
    pos_ = hit + 1;  // past the start byte
    const size_t room = std::min(static_cast<size_t>(std::max(max, 0)), n - pos_);
    if (end == kNoEnd || room == 0) {
        raw_ = data_.substr(pos_, room);
        high_ = room > 0;  // not looked at
        pos_ += room;
        return;
    }

    // The end byte, from the block of the start byte on; the field's bytes of 0x80 and above
    // are noted on the way, so that a field of ASCII bytes is not decoded.
    const size_t limit = pos_ + room;
    size_t from = pos_;
    if (from >= b + 16) {
        b += 16;
        v = load(b);
    }
    unsigned high = 0;
    size_t stop = limit;
    for (;;) {
        const unsigned in_field = bits_from(from - b) & bits_before(limit - b);
        const unsigned top = static_cast<unsigned>(_mm_movemask_epi8(v));
        const unsigned ends = bits_equal(v, static_cast<char>(end)) & in_field;
        if (ends) {
            high |= top & in_field & ((ends & -ends) - 1);
            stop = b + static_cast<size_t>(__builtin_ctz(ends));
            break;
        }
        high |= top & in_field;
        if (limit <= b + 16) break;
        b += 16;
        from = b;
        v = load(b);
    }
    high_ = high != 0;
    const size_t len = stop - pos_;
    raw_ = data_.substr(pos_, len);
    if (stop < limit)
        pos_ += len == 0 ? 0 : len - 1;  // back onto the last byte of the field, or onto the end byte
    else
        pos_ += room;
}

#else

void FieldScanner::find(char start, int max, int end)
{
    raw_ = {};
    high_ = true;
    const size_t n = data_.size();
    if (pos_ >= n) return;
    size_t hit = data_.find(start, pos_);
    if (hit == std::string_view::npos) {
        pos_ = n;
        return;
    }
    pos_ = hit + 1;
    const size_t room = std::min(static_cast<size_t>(std::max(max, 0)), n - pos_);
    size_t stop = end == kNoEnd ? std::string_view::npos : data_.substr(pos_, room).find(static_cast<char>(end));
    if (stop != std::string_view::npos) {
        raw_ = data_.substr(pos_, stop);
        pos_ += stop == 0 ? 0 : stop - 1;
    } else {
        raw_ = data_.substr(pos_, room);
        pos_ += room;
    }
}

#endif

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
    // A field of ASCII bytes only is its own text.
    if (high_)
        cp1250_to_utf8(trim_view(raw_), out);
    else
        out.assign(trim_view(raw_));
}

}  // namespace core
