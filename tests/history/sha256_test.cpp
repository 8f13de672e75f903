/*
 * Holds the SHA-256 code to known digests, then checks that hashing in pieces, through the
 * two-part call or repeated updates, gives the same result as hashing the whole.
 */
#include <gtest/gtest.h>

#include <string>

#include "history/sha256.h"

using history::Sha256;
using history::sha256_hex;

// The standard's test vectors, and the same bytes fed in pieces that cross block borders.
TEST(Sha256, KnownVectors)
{
    struct Case {
        std::string input;
        const char* hex;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqr"
         "stu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sha256_hex(c.input), c.hex) << c.input.size();
        for (std::size_t cut : {std::size_t(1), std::size_t(55), std::size_t(64), std::size_t(65)}) {
            // substr throws when its start lies past the end; a cut equal to the size is fine and
            // leaves an empty second part.
            if (cut > c.input.size()) continue;
            EXPECT_EQ(sha256_hex(c.input.substr(0, cut), c.input.substr(cut)), c.hex) << c.input.size() << "/" << cut;
        }
    }
    // Lengths around the padding border (55, 56, 63, 64 bytes) in odd pieces.
    for (std::size_t n : {55, 56, 63, 64, 119, 120}) {
        std::string s(n, 'x');
        Sha256 h;
        // Seven does not divide 64, so pieces straddle block borders; the last one may be shorter.
        for (std::size_t i = 0; i < n; i += 7) h.update(std::string_view(s).substr(i, 7));
        auto d = h.finish();
        std::string hex;
        for (auto v : d) {
            char b[3];
            std::snprintf(b, sizeof b, "%02x", v);
            hex += b;
        }
        EXPECT_EQ(hex, sha256_hex(s)) << n;
    }
}
