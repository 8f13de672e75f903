/*
 * Converts the typed UTF-8 to cp1250 first, so that characters and length are judged in the bytes
 * a field would hold, and returns the message for the first rule broken.
 */
#include "catalogue/field_check.h"

#include "core/text.h"

std::string field_problem(std::string_view utf8, FieldKind kind)
{
    std::string bad;
    std::string bytes;
    if (!core::utf8_to_cp1250(utf8, bytes, &bad))
        return bad.empty() ? std::string("Niedozwolony znak w tekście") : "Niedozwolony znak: " + core::char_label(bad);
    std::string forbidden = "#~@<>[]|";
    if (kind == FieldKind::SlotText) forbidden += "{'";
    if (kind == FieldKind::GroupName) forbidden += "_,";
    for (char c : bytes) {
        if (c == '\r' || c == '\n') return "Tekst nie może mieć końca wiersza";
        if (c == '\t') return "Tekst nie może mieć tabulatora";
        if (forbidden.find(c) != std::string::npos) return std::string("Niedozwolony znak: ") + c;
    }
    if (!bytes.empty() && bytes.back() == '=') return "Tekst nie może kończyć się znakiem =";
    size_t max = kind == FieldKind::Vat ? 10 : kind == FieldKind::SlotText ? 250 : 100;
    // The size counts cp1250 bytes, so "ł" counts once here although it takes two bytes in the
    // UTF-8 input.
    if (bytes.size() > max) return "Tekst za długi: najwyżej " + std::to_string(max) + " znaków";
    return {};
}
