#pragma once
// What each item is, beside what the register knows of it: the nominal quantity of one
// portion, its allergens and a short description of its composition. Kept in the history
// file, never in the register's files. Functions of their inputs.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The fourteen allergens guests must be told of, numbered 1..14 as the legend prints them.
constexpr int kAlergeny = 14;
extern const std::array<const char*, kAlergeny> kNazwyAlergenow;

struct OpisPozycji {
    std::string porcja;     // "300 ml", "250 g", "2 szt."; "" none
    unsigned alergeny = 0;  // bit n-1: allergen n
    std::string sklad;      // composition, one line
    bool empty() const { return porcja.empty() && alergeny == 0 && sklad.empty(); }
    bool operator==(const OpisPozycji&) const = default;
};

// The descriptions of one register's items by item number.
using OpisyPozycji = std::map<int, OpisPozycji>;

// A portion as the operator types it, in its one written form: a number ("," or "." before up
// to three decimals) and a unit of g, kg, ml, l, szt. ("300ml", "0,5 L", "2 szt" give "300 ml",
// "0,5 l", "2 szt."). "" stays "" (no portion); nullopt for anything else, zero included.
std::optional<std::string> porcja_z_tekstu(std::string_view text);

// The portion's amount in grams or millilitres (kg and l times 1000), nullopt for pieces or
// none; the unit's letter 'g' or 'm' into `unit`.
std::optional<double> porcja_w_gramach(std::string_view porcja, char* unit = nullptr);

// "1, 7, 14": the numbers of the set bits in order; "" for none.
std::string alergeny_numery(unsigned alergeny);
// The allergens' names, ", " between them.
std::string alergeny_nazwy(unsigned alergeny);
// Numbers ("1, 7", "1 7", "1;7") or names as the legend writes them (any case), mixed;
// nullopt when a part is neither.
std::optional<unsigned> alergeny_z_tekstu(std::string_view text);

// A description cut to what the panel and the list hold: one line, at most 200 characters.
std::string sklad_z_tekstu(std::string_view text);

// The three fields the operator types, in the panel and in the list of every item.
enum class PoleOpisu { Porcja, Alergeny, Sklad };
// A field as it is shown: the portion, the allergens' numbers, the composition.
std::string pole_opisu(const OpisPozycji& o, PoleOpisu f);
// Sets field f of `o` from a typed text. "" when it was taken, else the message that says why
// not (then `o` is unchanged).
std::string wpisz_pole_opisu(OpisPozycji& o, PoleOpisu f, std::string_view text);
