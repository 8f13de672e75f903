#pragma once
// What a step came to: ok, or why not in the operator's words with the detail for the
// debug log. Returned by the server steps and the writes; the operation that started them
// tells the operator once and writes its hand-over row from it.
#include <string>
#include <utility>

namespace core {

struct Result {
    bool ok = true;
    std::string reason;  // the operator's words; may be empty where the operation words it
    std::string detail;  // for the debug log, never shown
    int code = 0;        // the lower layer's own code, where a caller must tell causes apart

    static Result success() { return {}; }
    static Result failure(std::string reason, std::string detail = {}, int code = 0)
    {
        return {false, std::move(reason), std::move(detail), code};
    }
    explicit operator bool() const { return ok; }
};

}  // namespace core
