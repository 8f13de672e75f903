#pragma once
// Carrying one register's changes since its last export to other registers' price lists.
// Items are matched by number and name; groups and sets of the target follow as an edit
// there would make them. No Qt: functions of their inputs, and the write of a target's pair
// of working files.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "history/diff.h"

struct Catalogue;

namespace history {

class Store;

// What is carried; the window's boxes "Ceny bieżące", "Nowe ceny z datą", "VAT", "Nazwy".
struct CarryWhat {
    bool current_prices = true;  // Cena of products and of sets with their own price
    bool new_prices = true;      // Nowa cena, the register's "Ceny od", and own set prices
    bool vat = false;
    bool names = false;  // Nazwa, Nazwa na paragonie, Nazwa na cenówce
    bool any() const { return current_prices || new_prices || vat || names; }
};

// True when `what` carries lines of field `f`.
bool carried(Field f, bool set, const CarryWhat& what);

// The source register: its files as last sent and as they are now.
struct CarrySource {
    Snapshot sent, now;
    std::shared_ptr<const Catalogue> catalogue;  // the working files read: values are copied from it
    std::vector<Change> changes;                 // diff(sent, now)
};

// The source from the bytes of the version last sent and of the working files.
CarrySource carry_source(std::string_view sent_produkty, std::string_view sent_menu, std::string_view produkty,
                         std::string_view menu);

// An item or set of the source's changes that the target does not get.
struct Skipped {
    bool set = false;
    int number = 0;
    std::string name;    // the source's name
    std::string reason;  // "brak pozycji nr 12 w tej kasie", ...
};

struct CarryResult {
    std::vector<Change> changes;  // what changes in the target (its own diff)
    std::vector<Skipped> skipped;
    // Products and sets of the target that change (register lines not counted).
    int changed_items() const;
};

// Applies the carried changes to the target catalogue: matched items take the source's
// values, groups are kept in step, sets priced as a sum follow their items. The result lists
// what changed in the target and what was skipped; a change the target already has changes
// nothing and is not listed.
CarryResult carry(const CarrySource& source, const CarryWhat& what, Catalogue& target);

// "zmieniono 3 pozycje, pominięto 1 pozycję"
std::string carry_summary(const CarryResult& r);

// One target register: its names and its working files' paths.
struct CarryTarget {
    std::string firma, kasa;
    std::string produkty, menu;
};

struct CarryOutcome {
    CarryResult result;
    std::string error;      // the target could not be read or written; nothing was written
    bool written = false;   // the working files were replaced
    long long version = 0;  // the `przeniesienie` version recorded, 0: none
};

// Reads the target's working files and works out what carrying gives there. With `write`,
// a target that changes gets both files replaced together (both or neither) and, when
// `store` is open, its files before (unless already recorded) and a `przeniesienie` version
// after. A target with a missing or damaged file is left alone with the reason.
CarryOutcome carry_to(const CarrySource& source, const CarryWhat& what, const CarryTarget& target, bool write,
                      Store* store = nullptr);

}  // namespace history
