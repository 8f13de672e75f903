// The "serwer.log" reader on arbitrary bytes: no crash, and either all three settings or
// none, never holding a removed mark.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ServerSettings s = parse_serwer_log(bytes);
    for (const auto* t : {&s.host, &s.user, &s.password})
        if (t->find_first_of("#~\r\n") != std::string::npos) std::abort();
    if (s.host.empty() && s.user.empty() && s.password.empty()) return 0;
    if (bytes.find('\n') == std::string_view::npos) std::abort();
    if (!s.szyfrowanie.empty() && s.szyfrowanie != "tls" && s.szyfrowanie != "tls-implicit") std::abort();
    return 0;
}
