#pragma once
// Dates as whole days. 0 means "no date".
#include <string>
#include <string_view>

namespace core {

// Days since 1970-01-01 plus one, so that 0 stays free for "no date".
using Day = int;

// "YYYY-MM-DD" (surrounding blanks allowed) to a day; empty or unreadable gives 0.
Day date_from_text(std::string_view s);

// A day to "YYYY-MM-DD"; 0 gives the empty text.
std::string date_to_text(Day d);

Day make_day(int year, int month, int day);
void day_parts(Day d, int& year, int& month, int& day);

// Today from the one clock the program uses; tests may set it.
Day today();
void set_today_for_tests(Day d);  // 0 returns to the system clock

}  // namespace core
