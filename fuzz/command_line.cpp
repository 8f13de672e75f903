// The command line reader on arbitrary text: no crash, and the three parts come from
// the third "@" field, so none of them holds an "@" or a "/".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/startup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string line(reinterpret_cast<const char*>(data), size);
    Parametry p = rozbierz_parametry(line);
    for (const std::string* t : {&p.firma, &p.kasa, &p.tryb})
        if (t->find_first_of("@/") != std::string::npos) std::abort();
    return 0;
}
