#pragma once
// SHA-256 (FIPS 180-4), small and self-contained: the history names each version by it.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace history {

class Sha256 {
public:
    Sha256();
    void update(std::string_view bytes);
    std::array<std::uint8_t, 32> finish();  // the object is spent afterwards

private:
    void block(const std::uint8_t* p);
    std::array<std::uint32_t, 8> h_;
    std::array<std::uint8_t, 64> buf_{};
    std::size_t used_ = 0;
    std::uint64_t length_ = 0;  // bytes
};

// Lowercase hex of the digest of the pieces taken one after the other.
std::string sha256_hex(std::string_view a, std::string_view b = {});

}  // namespace history
