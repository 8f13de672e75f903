#pragma once
// What a step came to: ok, or why not in the operator's words with the detail for the
// debug log. Returned by the server steps and the writes; the operation that started them
// tells the operator once and writes its hand-over row from it.
#include <concepts>
#include <string>
#include <type_traits>
#include <utility>

namespace core {

struct Result {
    bool ok = true;
    std::string reason;  // the operator's words; may be empty where the operation words it
    std::string detail;  // for the debug log, never shown
    int code = 0;        // the lower layer's own code, where a caller must tell causes apart
    int error = 0;       // the system's error number behind a failed file step
    std::string file;    // the file it concerns as the operator knows it, where one is named

    static Result success() { return {}; }
    static Result failure(std::string reason, std::string detail = {}, int code = 0)
    {
        Result r;
        r.ok = false;
        r.reason = std::move(reason);
        r.detail = std::move(detail);
        r.code = code;
        return r;
    }
    explicit operator bool() const { return ok; }
};

// A read's answer: its value, and ok or why it failed. A failed read still holds what it
// gives for none (or what it had read before it failed).
template <class T>
struct Value : Result {
    T value{};

    Value() = default;
    // Ok with the value.
    template <class U>
    requires(std::constructible_from<T, U&&> && !std::derived_from<std::remove_cvref_t<U>, Result>) Value(U&& v)
        : value(std::forward<U>(v))
    {
    }
    // The result (a failure, mostly) with the value it leaves.
    Value(Result r, T v = T{}) : Result(std::move(r)), value(std::move(v)) {}
    // Ok or not; a Value<bool> says which it means (.ok or .value).
    explicit operator bool() const requires(!std::same_as<T, bool>) { return ok; }
};

}  // namespace core
