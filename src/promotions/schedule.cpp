/*
 * Converts between the promotion block's text and the settings and schedule in promo, and stores
 * the block in the catalogue and in a file. Reading tolerates damaged values by clamping, dropping
 * or replacing them, so the panel gets hours and levels it can draw. Writing takes the items from
 * its caller but the header from promo.settings, which must be up to date before the save.
 */
#include "promotions/schedule.h"

#include <algorithm>

#include "catalogue/catalogue.h"
#include "core/files.h"
#include "core/numbers.h"
#include "core/split.h"
#include "base/debug_log.h"
#include "base/messages.h"

PromotionState promo;

void reset_promotions() { promo = PromotionState{}; }

// Code 1 is six days and 2 is seven; any other value counts as five.
int day_rows(int days_code) { return days_code == 1 ? 6 : days_code == 2 ? 7 : 5; }

std::string block_item_text(const BlockItem& item)
{
    return std::to_string(item.row) + "/" + std::to_string(item.col) + "/" + std::to_string(item.value);
}

// One item, row 0 at 12:00 with level 1, gives "<1/0/11/20_", a line break, "0/12/1", a line break
// and ">". After every sixth item the separator goes before the line break, so a full last line
// leaves an empty piece at the end, which the reader skips.
std::string promotion_block_text(const PromotionSettings& s, const std::vector<BlockItem>& items)
{
    std::string text = "<" + std::to_string(s.active) + "/" + std::to_string(s.days_code) + "/" +
                       std::to_string(s.opening_hour) + "/" + std::to_string(s.closing_hour) + "_\r\n";
    int on_line = 0;
    for (const auto& item : items) {
        if (on_line > 0) text += "_";
        text += block_item_text(item);
        if (++on_line == 6) {
            text += "_\r\n";
            on_line = 0;
        }
    }
    text += "\r\n>";
    return text;
}

// The first character after the prefix is the row and the rest is the column: "promo312" gives row
// 3, column 12. Tags without the prefix return false and leave out untouched.
bool block_item_from_tag(std::string_view tag, int value, BlockItem& out)
{
    constexpr std::string_view kPrefix = "promo";
    if (tag.size() < kPrefix.size() || tag.substr(0, kPrefix.size()) != kPrefix) return false;
    std::string_view rest = tag.substr(kPrefix.size());
    out.row = core::read_int(rest.substr(0, std::min<size_t>(1, rest.size())));
    out.col = rest.size() > 1 ? core::read_int(rest.substr(1)) : 0;
    out.value = value;
    return true;
}

// Builds the items from a parsed schedule, whereas the panel collects them from its labels; zeros
// and hours outside the opening time are left out.
std::vector<BlockItem> schedule_items(const PromotionSettings& s, const PromotionSchedule& t)
{
    std::vector<BlockItem> items;
    int rows = day_rows(s.days_code);
    int from = std::clamp(s.opening_hour, 0, PromotionSchedule::kHours);
    int to = std::clamp(s.closing_hour, 0, PromotionSchedule::kHours);
    for (int r = 0; r < rows; ++r)
        for (int h = from; h < to; ++h)
            if (t.at(r, h) > 0) items.push_back({r, h, t.at(r, h)});
    for (int c = 0; c < 3; ++c)
        if (t.at(kProductRow, c) > 0) items.push_back({kProductRow, c, t.at(kProductRow, c)});
    return items;
}

void normalise_hours(PromotionSettings& s)
{
    // Computed in 64 bits because the hours come from text and their difference could overflow an
    // int.
    auto span = [&] { return static_cast<long long>(s.closing_hour) - s.opening_hour; };
    if (span() < 1) {
        s.opening_hour = 11;
        s.closing_hour = 20;
    }
    // Cutting the closing hour can undo the first check, so the range is tested again: 10 to 30
    // becomes 10 to 24, but 25 to 30 falls back to 11 to 20.
    if (s.closing_hour > 24) s.closing_hour = 24;
    if (s.opening_hour < 0 || s.opening_hour > 23 || span() < 1) {
        s.opening_hour = 11;
        s.closing_hour = 20;
    }
}

namespace {

// Stores one read item where the panel can show it; anything else is dropped.
void put_item(PromotionSchedule& t, int row, int col, int value)
{
    if (col < 0 || col >= PromotionSchedule::kHours) return;
    if (row >= 0 && row <= 6) {
        t.at(row, col) = std::clamp(value, 0, 3);
    } else if (row == kProductRow) {
        if (col == 0)
            t.at(row, col) = (value >= 1 && value <= kMaxItem) ? value : 0;
        else if (col == 1)
            t.at(row, col) = std::clamp(value, 0, 3);
        else if (col == 2)
            t.at(row, col) = std::clamp(value, 0, 1);
    }
}

}  // namespace

// The schedule is emptied first, even for a block too short to parse. Settings missing from the
// header keep their earlier values, and the checks at the end cover those as well.
void read_promotion_block(std::string_view block, PromotionSettings& s, PromotionSchedule& t)
{
    t = PromotionSchedule{};
    if (block.size() > 3) {
        std::string clean;
        clean.reserve(block.size());
        for (char c : block)
            if (c != '\r' && c != '\n' && c != '<' && c != '>') clean += c;
        auto pieces = core::split(clean, '_');
        // An empty header leaves the settings as they were.
        if (!pieces[0].empty()) {
            auto head = core::split(pieces[0], '/');
            int* fields[] = {&s.active, &s.days_code, &s.opening_hour, &s.closing_hour};
            for (size_t k = 0; k < head.size() && k < 4; ++k) *fields[k] = core::read_int(head[k]);
        }
        // Piece 0 is the header, so the limit counts items only; those beyond it are ignored.
        for (size_t p = 1; p < pieces.size() && p <= kBlockMaxItems; ++p) {
            auto nums = core::split(pieces[p], '/');
            if (nums.size() < 3) continue;
            put_item(t, core::read_int(nums[0]), core::read_int(nums[1]), core::read_int(nums[2]));
        }
    }
    s.active = std::clamp(s.active, 0, 1);
    if (s.days_code < 0 || s.days_code > 2) s.days_code = 0;
    normalise_hours(s);
}

bool zapisz_blok_promocji(const std::vector<BlockItem>& items)
{
    std::string text = promotion_block_text(promo.settings, items);
    // The two characters taken off are the enclosing "<" and ">". The test comes before anything
    // is stored, so a refused save leaves the earlier block in force.
    if (text.size() - 2 > static_cast<size_t>(kBlockMaxInner)) {
        zapisz_debug("Błąd -> blok promocji za duży: " + std::to_string(text.size() - 2) + " znaków");
        komunikat_wynik("Harmonogram promocji jest za duży - zmiana nie została zapisana");
        return false;
    }
    for (const auto& item : items) zapisz_debug(block_item_text(item));
    kat.promo_block = text;
    std::string path = promo.folder.empty() ? std::string("atest.txt") : promo.folder + "/atest.txt";
    // A failed write is only logged and the result is still true, because the catalogue already
    // holds the new block.
    if (!core::write_file_atomic(path, text + "\r\n")) zapisz_debug("Błąd -> nie można zapisać pliku atest.txt");
    return true;
}

void promocje_wczytaj() { read_promotion_block(kat.promo_block, promo.settings, promo.schedule); }
