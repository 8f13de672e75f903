#pragma once
// What a window shows before a price list leaves the editor: the refusals that stop it, the
// warnings worth a second look, and the changes against the version last sent, grouped.
// Pure functions of their inputs.
#include <string>
#include <vector>

#include "core/dates.h"
#include "history/diff.h"

struct Catalogue;

namespace history {

// One row of "Zmiany cen": the item's current and pending price before and after.
struct PriceRow {
    bool set = false;
    int number = 0;
    std::string name;
    long long price_before = 0, price_after = 0;  // grosze
    long long new_before = 0, new_after = 0;      // grosze, 0: none
    core::Day takes_effect = 0;                   // the new-prices date when a pending price stands
};

struct Review {
    bool first = false;                    // no earlier version to compare with
    std::vector<std::string> refusals;     // the price list cannot go today
    std::vector<std::string> warnings;     // it can, but these look like mistakes
    std::vector<PriceRow> prices;          // "Zmiany cen"
    std::vector<history::Change> added;    // "Nowe pozycje"
    std::vector<history::Change> removed;  // "Usunięte pozycje"
    std::vector<history::Change> other;    // "Inne zmiany"
    std::vector<PriceRow> on_new_date;     // with a new date: every pending price it brings in
    int products = 0, sets = 0;            // what is being sent
    bool refused() const { return !refusals.empty(); }
    bool no_changes() const { return prices.empty() && added.empty() && removed.empty() && other.empty(); }
};

// A rise or fall of more than this share of the old price is a likely typo.
inline constexpr double kSuspiciousShare = 0.5;

// The review of `sending` (the catalogue about to be sent, its sets worked out as saved; `now`
// its picture) against `before` (null: none). Refusals look at the catalogue itself: a set
// priced above the sum of its items, a new-prices date missing or earlier than `today`.
Review review_of(const Catalogue& sending, const history::Snapshot& now, const history::Snapshot* before,
                 core::Day today);

// "+60 %", "-55 %": the change from one price to another, rounded to a whole percent.
std::string percent_text(long long before, long long after);

}  // namespace history
