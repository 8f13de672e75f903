/*
 * Compares two promotion blocks and lists their differences in words for the operator. Each block
 * is parsed into settings and a schedule, each aspect is turned into text for both, and only pairs
 * whose texts differ are returned, in a fixed order. Nothing is shared with the live promotion
 * state.
 */
#include "promotions/in_words.h"

#include "promotions/schedule.h"

namespace {

const char* const kDays[7] = {"Poniedziałek", "Wtorek", "Środa", "Czwartek", "Piątek", "Sobota", "Niedziela"};

std::string percent(int level)
{
    static const char* const kLevels[4] = {"0%", "10%", "20%", "50%"};
    return kLevels[level >= 0 && level <= 3 ? level : 0];
}

struct Read {
    PromotionSettings s;
    PromotionSchedule t;
};

Read read(std::string_view block)
{
    Read r;
    // "brak" is long enough for the parser to take it as a header and store a number from it as
    // the active state, so it is passed over and the defaults stay.
    if (block != "brak") read_promotion_block(block, r.s, r.t);
    return r;
}

// "12-14 10%, 17-18 20%": the day's hours with a discount, runs of one level together.
std::string day_text(const Read& r, int day)
{
    // A row beyond the open days reads as closed even if the block holds discounts for it.
    if (day >= day_rows(r.s.days_code)) return "zamknięte";
    std::string out;
    const int from = r.s.opening_hour, to = r.s.closing_hour;
    for (int h = from; h < to;) {
        const int level = r.t.at(day, h);
        int end = h + 1;
        while (end < to && r.t.at(day, end) == level) ++end;
        if (level > 0)
            out += (out.empty() ? "" : ", ") + std::to_string(h) + "-" + std::to_string(end) + " " + percent(level);
        h = end;
    }
    return out.empty() ? "bez rabatu" : out;
}

// Without a product the discount and the duration are ignored. An unset name function or an empty
// name falls back to the number, as in "nr 7".
std::string reduction_text(const Read& r, const std::function<std::string(int)>& name)
{
    const int item = r.t.at(kProductRow, 0);
    if (item <= 0) return "brak";
    std::string n = name ? name(item) : std::string();
    if (n.empty()) n = "nr " + std::to_string(item);
    return n + " " + percent(r.t.at(kProductRow, 1)) + ", " +
           (r.t.at(kProductRow, 2) == 1 ? "do odwołania" : "tylko dzisiaj");
}

}  // namespace

std::vector<PromotionAspect> promotion_changes(std::string_view before, std::string_view after,
                                               const std::function<std::string(int)>& name)
{
    const Read a = read(before), b = read(after);
    std::vector<PromotionAspect> out;
    auto add = [&](std::string what, std::string x, std::string y) {
        if (x != y) out.push_back({std::move(what), std::move(x), std::move(y)});
    };
    auto state = [](const Read& r) { return std::string(r.s.active ? "włączona" : "wyłączona"); };
    auto days = [](const Read& r) { return "czynne " + std::to_string(day_rows(r.s.days_code)) + " dni"; };
    auto hours = [](const Read& r) {
        return std::to_string(r.s.opening_hour) + ":00-" + std::to_string(r.s.closing_hour) + ":00";
    };
    add("stan", state(a), state(b));
    add("dni", days(a), days(b));
    add("godziny", hours(a), hours(b));
    // A change of days or hours can show up here too: closing at 18 instead of 20 turns "17-20
    // 10%" into "17-18 10%".
    for (int d = 0; d < 7; ++d) add(kDays[d], day_text(a, d), day_text(b, d));
    add("obniżka ceny", reduction_text(a, name), reduction_text(b, name));
    return out;
}
