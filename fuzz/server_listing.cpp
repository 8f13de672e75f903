// The listing lookup on arbitrary server output: no crash, a result within 0..2 that
// answers only what was asked, and the line splitter always moving forward.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/listing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view listing(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"cs.s", "ds.x", "Smakosz", "Kasa 1", "Żak"})
        for (int kind : {0, 1, 2, 3}) {
            int found = find_in_listing(listing, name, kind);
            if (found != 0 && found != (kind < 2 ? 1 : kind)) std::abort();
        }
    size_t pos = 0, lines = 0;
    ListingLine line;
    while (rozbierz_wiersz(listing, pos, line)) {
        if (++lines > size + 1) std::abort();
        if (lines > 64) continue;  // the self-check is quadratic; the first lines suffice
        int kind = entry_kind(line);
        if (kind < 0 || kind > 2) std::abort();
        // Every named line is found by its own name and kind.
        if (!line.name.empty() && kind != 0 && line.name.find('\n') == std::string::npos &&
            find_in_listing(listing, line.name, kind) != kind)
            std::abort();
    }
    return 0;
}
