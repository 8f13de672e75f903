#pragma once
// Whether a text the operator typed can be held by a catalogue field.
#include <string>
#include <string_view>

enum class FieldKind {
    Text,       // an item text field, 100 bytes
    Vat,        // 10 bytes
    SlotText,   // a menu slot text, 250 bytes; also no "{" or "'"
    GroupName,  // 100 bytes; also no "_" or ","
};

// Empty when the text fits; otherwise a Polish message for the operator naming the
// character or the length that is the problem.
std::string field_problem(std::string_view utf8, FieldKind kind);
