// The "einit.inf" reader on arbitrary bytes: it ends, holds at most nine registers, and
// every name it keeps can be a folder name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "base/debug_log.h"
#include "base/registers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Skipped records are logged: into a private folder under the working folder, emptied
    // at each input and opened once per input.
    static const std::string dir = [] {
        char tmpl[] = "fuzz-einit-XXXXXX";
        return std::string(mkdtemp(tmpl) ? tmpl : ".");
    }();
    debug_log_reset_for_tests(dir);
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<Kasa> kasy;
    {
        DebugLogBatch batch;
        kasy = rozbierz_einit(bytes);
    }
    if (kasy.size() > static_cast<size_t>(kMaxKasy)) std::abort();
    for (const Kasa& k : kasy) {
        if (k.firma.empty() && k.kasa.empty()) std::abort();
        if (!problem_nazwy(k.firma).empty() || !problem_nazwy(k.kasa).empty()) std::abort();
    }
    return 0;
}
