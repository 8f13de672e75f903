/*
 * Converts between calendar dates, ISO text and day numbers in which 1 is 1970-01-01, and gives
 * the current local day unless a fixed one has been set.
 */
#include "core/dates.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "core/text.h"

namespace core {
namespace {
Day g_fixed_today = 0;
}

// The + 1 makes 1970-01-01 day 1 and 1970-01-02 day 2. A date not in the calendar, such as
// 2023-02-29, gives 0.
Day make_day(int year, int month, int day)
{
    using namespace std::chrono;
    year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                       std::chrono::day{static_cast<unsigned>(day)}};
    if (!ymd.ok()) return 0;
    return static_cast<Day>(sys_days{ymd}.time_since_epoch().count()) + 1;
}

void day_parts(Day d, int& year, int& month, int& day)
{
    using namespace std::chrono;
    year_month_day ymd{sys_days{days{d - 1}}};
    year = static_cast<int>(ymd.year());
    month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    day = static_cast<int>(static_cast<unsigned>(ymd.day()));
}

Day date_from_text(std::string_view s)
{
    std::string t = trim(s);
    // Checks the shape alone; 2024-02-30 passes here and make_day turns it into 0.
    if (t.size() != 10 || t[4] != '-' || t[7] != '-') return 0;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (t[i] < '0' || t[i] > '9') return 0;
    int y = std::stoi(t.substr(0, 4)), m = std::stoi(t.substr(5, 2)), d = std::stoi(t.substr(8, 2));
    if (y < 1900) return 0;
    return make_day(y, m, d);
}

std::string date_to_text(Day d)
{
    // Without this test 0 would be written as 1969-12-31, since day_parts takes away the 1.
    if (d == 0) return "";
    int y, m, dd;
    day_parts(d, y, m, dd);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, dd);
    return buf;
}

Day today()
{
    if (g_fixed_today) return g_fixed_today;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    // Local time, so the day changes at the local midnight.
    localtime_r(&t, &local);
    return make_day(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void set_today_for_tests(Day d) { g_fixed_today = d; }

}  // namespace core
