#pragma once
// The lowest price of the 30 days before a reduction, from the versions sent to the register
// (the prices it charged), and the tag line that shows it.
#include <optional>
#include <string>
#include <vector>

#include "core/dates.h"

struct Catalogue;

namespace tags {

inline constexpr int kLowestPriceDays = 30;

// A version sent to the register: the day it was sent and the item's current price in it
// (grosze; 0 when the item was not in it).
struct SentPrice {
    core::Day day = 0;
    long long price = 0;
};

struct LowestPrice {
    long long price = 0;  // grosze
    core::Day from = 0;   // the first day it covers: `start` - 30, or the first version sent
    bool full = false;    // the whole 30 days are covered
};

// The lowest price charged in the 30 days before `start`: the version in force when those days
// began and every one sent during them (`sent` oldest first). nullopt when none was sent before.
std::optional<LowestPrice> lowest_before(const std::vector<SentPrice>& sent, core::Day start);

// "Najniższa cena z 30 dni przed obniżką: 12.50 zł.", or "... od 05.01.2027 przed ..." when the
// history is shorter.
std::string lowest_line(const LowestPrice& p);

// The day a reduction of item `item` starts: the new-prices date when its pending price is below
// its current price, today when it is in a promotion; 0 when it is not reduced.
core::Day reduction_start(const Catalogue& cat, int item, core::Day today);

// The register's check box "Najniższa cena z 30 dni", kept in the history's settings.
bool najnizsza_cena_wlaczona();
void ustaw_najnizsza_cena(bool on);
// The box's look from the setting (printing mode shows it).
void pokaz_pole_najnizszej();

// The line for item `item` of the current register's catalogue, from its history; empty when
// the box is off, the item is not reduced, or nothing was sent before.
std::string linia_najnizszej_ceny(const Catalogue& cat, int item);

}  // namespace tags
