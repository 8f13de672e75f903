#pragma once
// The promotion's data: four settings, the hourly discount table and the single-product
// reduction, kept as one text (the promotion block) inside the catalogue and in "atest.txt".
#include <array>
#include <string>
#include <string_view>
#include <vector>

struct PromotionSettings {
    int active = 0;         // 0, 1
    int days_code = 0;      // 0 five days, 1 six, 2 seven
    int opening_hour = 11;  // first promotion hour
    int closing_hour = 18;  // hour after the last one
};

// Day rows 0..6 (Monday..Sunday) by hours 0..23 of DiscountLevel 0..3; row 9 holds the
// product reduction: (9,0) item number, (9,1) level, (9,2) duration.
struct PromotionSchedule {
    static constexpr int kRows = 10;
    static constexpr int kHours = 24;
    std::array<std::array<int, kHours>, kRows> cells{};
    int& at(int row, int hour) { return cells[row][hour]; }
    int at(int row, int hour) const { return cells[row][hour]; }
};

constexpr int kProductRow = 9;
constexpr int kBlockMaxInner = 1000;  // what the catalogue reader keeps between "<" and ">"
constexpr int kBlockMaxItems = 300;

// One saved value: row "/" column "/" value.
struct BlockItem {
    int row = 0;
    int col = 0;
    int value = 0;
};

// The block text, "<" to ">", of the settings and the items in the order given: a header,
// "_" CR LF, items joined by "_" with "_" CR LF after every sixth, CR LF ">".
std::string promotion_block_text(const PromotionSettings& s, const std::vector<BlockItem>& items);

// "row/col/value" as written into the block and the debug log.
std::string block_item_text(const BlockItem& item);

// The item of a panel element tagged "promo..." with its value: the row is the digit after
// "promo", the column the rest. False for other tags.
bool block_item_from_tag(std::string_view tag, int value, BlockItem& out);

// The items of the cells the panel shows for these settings, in panel order (day rows top to
// bottom, hours left to right, then the three product choosers); only values above 0.
std::vector<BlockItem> schedule_items(const PromotionSettings& s, const PromotionSchedule& t);

// Number of day rows shown for a days code: 5, 6 or 7.
int day_rows(int days_code);

// Reads a block into the settings (a header with fewer than four numbers leaves the rest as
// they were) and a fresh table, then normalises. Values the panel cannot show are brought to
// the nearest valid one or dropped.
void read_promotion_block(std::string_view block, PromotionSettings& s, PromotionSchedule& t);

// Opening and closing hours that make no panel become 11 and 20; closing is at most 24.
void normalise_hours(PromotionSettings& s);

// Program-wide promotion state.
struct PromotionState {
    PromotionSettings settings;
    PromotionSchedule schedule;
    std::string folder;  // where "atest.txt" goes; empty = the working folder
};
extern PromotionState promo;
void reset_promotions();

// Stores the items as the promotion block (kat.promo_block) and "atest.txt", one debug-log
// line per item. A block too large for the catalogue is refused with a message and the last
// block that fits is kept; returns false then.
bool zapisz_blok_promocji(const std::vector<BlockItem>& items);

// Fills promo.settings and a fresh promo.schedule from kat.promo_block.
void promocje_wczytaj();
