// The promotion block reader on arbitrary text: no crash, values always in the panel's range,
// and what it reads writes back to a block that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "promotions/schedule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view block(reinterpret_cast<const char*>(data), size);
    PromotionSettings s;
    PromotionSchedule t;
    read_promotion_block(block, s, t);
    if (s.active < 0 || s.active > 1 || s.days_code < 0 || s.days_code > 2) std::abort();
    if (s.opening_hour < 0 || s.opening_hour > 23 || s.closing_hour <= s.opening_hour || s.closing_hour > 24)
        std::abort();
    for (int r = 0; r <= 6; ++r)
        for (int h = 0; h < PromotionSchedule::kHours; ++h)
            if (t.at(r, h) < 0 || t.at(r, h) > 3) std::abort();

    PromotionSettings s2;
    PromotionSchedule t2;
    auto items = schedule_items(s, t);
    read_promotion_block(promotion_block_text(s, items), s2, t2);
    if (schedule_items(s2, t2).size() != items.size()) std::abort();
    return 0;
}
