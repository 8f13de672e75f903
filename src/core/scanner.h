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

    explicit FieldScanner(std::string_view bytes);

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

    // How many bytes from the beginning are known to hold no control byte (other than CR,
    // LF and TAB): the scans look at the bytes they pass for them too, so a check of the
    // whole text need only look at the rest.
    size_t clean_prefix() const { return clean_; }

private:
    void find(char start, int max, int end);
    bool find_near(char start, int max, int end);  // within the next 64 bytes; false: not done

    std::string_view data_;
    size_t pos_ = 0;
    std::string_view raw_;  // within data_
    bool high_ = false;     // raw_ may hold bytes of 0x80 and above
    size_t clean_ = 0;
    // The bytes are looked at in blocks of sixteen from the beginning; the last, shorter one
    // is copied here with zeros after it, so that no look reaches past the end.
    size_t tail_at_ = 0;
    alignas(16) char tail_[16] = {};
};

}  // namespace core
