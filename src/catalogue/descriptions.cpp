/*
 * Turns what an operator types about an item's portion, allergens and ingredients into one stored
 * form, and back into text. wpisz_pole_opisu sends the typed text to the parser of the chosen
 * field and changes the record only once the parser accepts it; pole_opisu gives the text of a
 * field. Allergens are held as a bit mask, which the number list, the name list and the parser
 * read with the same numbering. The portion parser settles the spacing, decimal comma and unit
 * that the conversion to grams relies on.
 */
#include "catalogue/descriptions.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "core/text.h"

// The position is the allergen's number: entry n-1 is allergen n and bit n-1 of the mask. Moving
// an entry would change what existing masks mean.
const std::array<const char*, kAlergeny> kNazwyAlergenow = {"Zboża zawierające gluten",
                                                            "Skorupiaki",
                                                            "Jaja",
                                                            "Ryby",
                                                            "Orzeszki ziemne",
                                                            "Soja",
                                                            "Mleko",
                                                            "Orzechy",
                                                            "Seler",
                                                            "Gorczyca",
                                                            "Sezam",
                                                            "Dwutlenek siarki i siarczyny",
                                                            "Łubin",
                                                            "Mięczaki"};

namespace {

// Lower case of a cp1250 text, Polish capitals included.
std::string lower_cp1250(std::string s)
{
    // The distance between capital and small letter differs (0xA5 to 0xB9, but 0xC6 to 0xE6), so
    // each pair is listed.
    static const std::pair<unsigned char, unsigned char> kPolish[] = {{0xA5, 0xB9}, {0xC6, 0xE6}, {0xCA, 0xEA},
                                                                      {0xA3, 0xB3}, {0xD1, 0xF1}, {0xD3, 0xF3},
                                                                      {0x8C, 0x9C}, {0x8F, 0x9F}, {0xAF, 0xBF}};
    for (char& c : s) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x80) {
            c = char(std::tolower(u));
            continue;
        }
        for (auto [upper, lower] : kPolish)
            if (u == upper) c = char(lower);
    }
    return s;
}

}  // namespace

// Gives "number unit" with one blank between, so "0500ML" becomes "500 ml" and "1.5kg" becomes
// "1,5 kg". Blank text is accepted as an empty portion; nullopt means the text was refused.
std::optional<std::string> porcja_z_tekstu(std::string_view text)
{
    std::string t = core::trim(text);
    if (t.empty()) return std::string();
    size_t i = 0;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    size_t whole = i;
    if (whole == 0 || whole > 6) return std::nullopt;
    std::string number = t.substr(0, whole);
    if (i < t.size() && (t[i] == ',' || t[i] == '.')) {
        size_t from = ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        // A separator needs one to three digits after it: "1, kg" is refused.
        if (i == from || i - from > 3) return std::nullopt;
        number += "," + t.substr(from, i - from);
    }
    std::string unit = lower_cp1250(core::trim(std::string_view(t).substr(i)));
    if (unit == "szt") unit = "szt.";
    if (unit != "g" && unit != "kg" && unit != "ml" && unit != "l" && unit != "szt.") return std::nullopt;
    // A portion of zero, such as "0" or "0,00", is refused, so a digit other than 0 is present
    // below.
    if (number.find_first_not_of("0,") == std::string::npos) return std::nullopt;
    // Leading zeros of the whole part go, one before a decimal comma stays.
    size_t nz = number.find_first_not_of('0');
    // "00,5" finds the comma at 2 and steps back to 1, leaving "0,5"; "007" is cut at 2 to "7".
    if (nz == std::string::npos || number[nz] == ',') nz = nz == std::string::npos ? number.size() - 1 : nz - 1;
    number.erase(0, nz);
    return number + " " + unit;
}

// Takes the form porcja_z_tekstu gives: "0,5 l" is 0.5 * 1000 = 500 with unit 'm', "2 kg" is 2000
// with 'g'. Pieces have no such measure and give nullopt, as does an empty portion; `unit` is then
// left untouched.
std::optional<double> porcja_w_gramach(std::string_view porcja, char* unit)
{
    size_t blank = porcja.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    std::string number(porcja.substr(0, blank));
    for (char& c : number)
        if (c == ',') c = '.';
    std::string_view u = porcja.substr(blank + 1);
    double factor = u == "g" || u == "ml" ? 1 : u == "kg" || u == "l" ? 1000 : 0;
    if (factor == 0) return std::nullopt;
    if (unit) *unit = u.back() == 'g' ? 'g' : 'm';
    return std::strtod(number.c_str(), nullptr) * factor;
}

std::string alergeny_numery(unsigned alergeny)
{
    std::string out;
    for (int n = 1; n <= kAlergeny; ++n)
        if (alergeny & (1u << (n - 1))) out += (out.empty() ? "" : ", ") + std::to_string(n);
    return out;
}

std::string alergeny_nazwy(unsigned alergeny)
{
    std::string out;
    for (int n = 1; n <= kAlergeny; ++n)
        if (alergeny & (1u << (n - 1))) out += (out.empty() ? "" : ", ") + std::string(kNazwyAlergenow[size_t(n - 1)]);
    return out;
}

// Numbers and names may be mixed: "1 7; jaja" sets bits 0, 6 and 2, a mask of 69. Repeats do no
// harm, empty text gives 0, and one unknown part refuses the whole text.
std::optional<unsigned> alergeny_z_tekstu(std::string_view text)
{
    unsigned out = 0;
    // Parts between commas and semicolons; a part of numbers only may hold several, blank apart.
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find_first_of(",;", at);
        if (end == std::string_view::npos) end = text.size();
        std::string part = core::trim(text.substr(at, end - at));
        // After the last part this is past text.size(), which ends the loop.
        at = end + 1;
        if (part.empty()) continue;
        if (part.find_first_not_of("0123456789 ") == std::string::npos) {
            size_t p = 0;
            while (p < part.size()) {
                size_t q = part.find(' ', p);
                if (q == std::string::npos) q = part.size();
                if (q > p) {
                    // At most two digits, so "007" is refused and atoi cannot overflow.
                    if (q - p > 2) return std::nullopt;
                    int n = std::atoi(part.substr(p, q - p).c_str());
                    if (n < 1 || n > kAlergeny) return std::nullopt;
                    out |= 1u << (n - 1);
                }
                p = q + 1;
            }
            continue;
        }
        // Both sides go to cp1250, where each Polish letter is one byte that lower_cp1250 can
        // change. The whole name must match.
        const std::string wanted = lower_cp1250(core::to_cp1250(part));
        int found = 0;
        for (int n = 1; n <= kAlergeny && !found; ++n)
            if (lower_cp1250(core::to_cp1250(kNazwyAlergenow[size_t(n - 1)])) == wanted) found = n;
        if (!found) return std::nullopt;
        out |= 1u << (found - 1);
    }
    return out;
}

std::string sklad_z_tekstu(std::string_view text)
{
    std::string one;
    for (char c : text) one += c == '\r' || c == '\n' || c == '\t' ? ' ' : c;
    one = core::trim(one);
    // At most 200 characters, never a letter cut in two.
    size_t chars = 0, i = 0;
    while (i < one.size() && chars < 200) {
        auto u = static_cast<unsigned char>(one[i]);
        // The lead byte of a UTF-8 character tells its length, so i moves by whole characters.
        i += u < 0x80 ? 1 : (u >> 5) == 0x6 ? 2 : (u >> 4) == 0xE ? 3 : 4;
        ++chars;
    }
    // A last character with bytes lacking can carry i past the end, hence the min.
    return one.substr(0, std::min(i, one.size()));
}

std::string pole_opisu(const OpisPozycji& o, PoleOpisu f)
{
    switch (f) {
    case PoleOpisu::Porcja: return o.porcja;
    case PoleOpisu::Alergeny: return alergeny_numery(o.alergeny);
    case PoleOpisu::Sklad: return o.sklad;
    }
    return "";
}

// Returns an empty string on success, else the message to show, with the record left as it was.
// Ingredients are never refused, only shortened.
std::string wpisz_pole_opisu(OpisPozycji& o, PoleOpisu f, std::string_view text)
{
    switch (f) {
    case PoleOpisu::Porcja:
        if (auto v = porcja_z_tekstu(text)) {
            o.porcja = *v;
            return "";
        }
        return "Porcja to liczba i jednostka: g, kg, ml, l albo szt. (np. 300 ml)";
    case PoleOpisu::Alergeny:
        if (auto v = alergeny_z_tekstu(text)) {
            o.alergeny = *v;
            return "";
        }
        return "Alergeny to numery od 1 do " + std::to_string(kAlergeny) + " lub ich nazwy";
    case PoleOpisu::Sklad: o.sklad = sklad_z_tekstu(text); return "";
    }
    return "";
}
