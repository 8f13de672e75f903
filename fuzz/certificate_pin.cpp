// The pin of a certificate's DER bytes on arbitrary bytes: no crash, and a pin only with a
// fingerprint, each of its one form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "server/ftp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string der(reinterpret_cast<const char*>(data), size);
    std::string pin, fingerprint;
    bool ok = ftp::certificate_pin(der, pin, fingerprint);
    if (ok != !pin.empty() || ok != !fingerprint.empty()) std::abort();
    if (ok && (pin.rfind("sha256//", 0) != 0 || pin.size() != 52 || fingerprint.size() != 95)) std::abort();
    return 0;
}
