#include "core/scanner.h"

#include "core/numbers.h"
#include "core/text.h"

namespace core {

ScanResult FieldScanner::scan(char start, int max, int end)
{
    ScanResult r;
    raw_.clear();
    while (pos_ < data_.size() && data_[pos_] != start) ++pos_;
    if (pos_ >= data_.size()) return r;
    ++pos_;  // past the start byte
    int taken = 0;
    while (taken < max && pos_ < data_.size()) {
        char c = data_[pos_++];
        ++taken;
        if (end != kNoEnd && static_cast<unsigned char>(c) == static_cast<unsigned char>(end)) {
            // Back onto the last byte of the field, or onto the end byte after an empty field.
            pos_ -= raw_.empty() ? 1 : 2;
            break;
        }
        raw_ += c;
    }
    r.text = cp1250_to_utf8(trim(raw_));
    r.number = read_number(r.text);
    return r;
}

}  // namespace core
