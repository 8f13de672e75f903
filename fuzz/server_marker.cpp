// The marker reader on arbitrary bytes: it ends, and a value it gives stands in the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/markers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    double v = marker_value(bytes);
    if (v != 0 && bytes.find('~') == std::string_view::npos) std::abort();
    return 0;
}
