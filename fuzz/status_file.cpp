// The "aktualizacja.baz" reader on arbitrary bytes from the server: no crash, a level of
// 0 to 3, always a text for the operator, and the confirm buttons only at level 3.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/dates.h"
#include "server/status_report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    core::Day today = core::make_day(2026, 12, 16);
    for (core::Day new_prices : {core::Day(0), today, today + 3}) {
        StatusReport r = raport_z_pliku(bytes, "2026-12-19", new_prices, today);
        if (r.level < 0 || r.level > 3 || r.text.empty() || r.confirm != (r.level == 3)) std::abort();
    }
    return 0;
}
