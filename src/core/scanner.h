#pragma once
// The field scanner: looks for a start byte, then collects bytes up to an end byte.
#include <string>
#include <string_view>

namespace core {

struct ScanResult {
    std::string text;   // UTF-8, surrounding blanks removed
    double number = 0;  // numeric reading of the text
};

class FieldScanner {
public:
    static constexpr int kNoEnd = -1;

    explicit FieldScanner(std::string_view bytes) : data_(bytes) {}

    // Scans for `start`, then takes up to `max` bytes up to `end` (kNoEnd: exactly `max`).
    // After a field closed by `end` the position is set back onto the field's last byte,
    // or onto the end byte itself after an empty field, so the next scan can find `end`
    // again as its start.
    ScanResult scan(char start, int max, int end);

    // The same scan, giving only the field's bytes with surrounding blanks removed (not
    // decoded), or only its decoded text into `out`, which keeps its storage.
    std::string_view scan_raw(char start, int max, int end);
    void scan_text(char start, int max, int end, std::string& out);

    // Raw bytes of the last field, before trimming and decoding.
    std::string_view raw() const { return raw_; }

    size_t pos() const { return pos_; }
    void seek(size_t p) { pos_ = p > data_.size() ? data_.size() : p; }
    bool at_end() const { return pos_ >= data_.size(); }
    size_t size() const { return data_.size(); }

private:
    void find(char start, int max, int end);

    std::string_view data_;
    size_t pos_ = 0;
    std::string_view raw_;  // within data_
};

}  // namespace core
