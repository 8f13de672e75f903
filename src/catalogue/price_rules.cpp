/*
 * Turns clicks, typed text and wheel notches into new prices in grosze, with kMinPrice as the
 * floor for stepped ones. The wheel path runs from wheel_step and wheel_column, which translate
 * modifiers and cell name, to wheel_item or wheel_slot, which change kat directly. An item change
 * is then handed to its group through group_take_item, while a slot change stays in the slot.
 */
#include "catalogue/price_rules.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "catalogue/catalogue.h"
#include "catalogue/group_sync.h"
#include "catalogue/set_pricing.h"
#include "catalogue/writer.h"
#include "core/numbers.h"
#include "core/price_text.h"
#include "core/text.h"

namespace {

int signed_step(int step, int delta) { return delta > 0 ? step : delta < 0 ? -step : 0; }

}  // namespace

// With p 1000 and step 50, n 0 gives 1050, n 1050 gives 1000 and n 1000 gives 1050 again. With p
// 30 and step -50 the first click is raised to 10; as 10 is not p + step, the kMinPrice test is
// what brings the next click back to 30.
int price_click_step(int p, int n, int step)
{
    int r;
    if (n == 0 || n == p)
        r = p + step;
    else if (p + step == n || p + step < kMinPrice)
        r = p;
    else
        r = p + step;
    return std::max(r, kMinPrice);
}

std::optional<int> typed_price(std::string_view text)
{
    // At least one and at most nine digits of złoty.
    const auto p = core::read_price_text(core::trim(text), 999999999);
    if (!p || p->whole_digits == 0 || p->whole_digits > 9) return std::nullopt;
    // Nine digits of złoty can exceed an int in grosze, so the range is tested as long long and
    // the value narrowed only afterwards.
    const long long g = p->grosze;
    if (g != 0 && (g < kMinPrice || g > kMaxTypedPrice)) return std::nullopt;
    return int(g);
}

std::string typed_price_refusal(std::string_view text) { return "Nieprawidłowa cena: " + core::trim(text); }

int next_pricing_kind(int kind)
{
    return kind == kSetSum ? kSetDiscount : kind == kSetDiscount ? kSetAdvertised : kSetSum;
}

int wheel_step(int shift, int krok_roznicy)
{
    // The three bits must match exactly: Shift+Ctrl is 3 and gives 0, a step that wheel_item and
    // wheel_slot refuse.
    switch (shift & 7) {
    case 6: return krok_roznicy;  // Ctrl+Alt
    case 1: return 1;             // Shift
    case 2: return 10;            // Ctrl
    default: return 0;
    }
}

int stepped_price(int start, int step, int delta) { return std::max(start + signed_step(step, delta), kMinPrice); }

WheelColumn wheel_column(const char* cell, bool set_page)
{
    auto is = [&](const char* n) { return std::strcmp(cell, n) == 0; };
    if (is("enowacena")) return WheelColumn::NewPrice;
    if (set_page) return is("erabat") ? WheelColumn::Discount : WheelColumn::None;
    if (is("erodzaj")) return WheelColumn::SaleMode;
    if (is("ecenamax")) return WheelColumn::MaxPrice;
    if (is("ecenamay")) return WheelColumn::MinPrice;
    return WheelColumn::None;
}

bool wheel_item(int i, WheelColumn col, int step, int delta, bool tryb_grup)
{
    if (i < 1 || i > kMaxItem || step == 0 || delta == 0) return false;
    CatalogueItem& it = kat.items[i];
    int current = core::to_grosze(it.price);
    switch (col) {
    case WheelColumn::NewPrice:
        it.new_price = stepped_price(it.new_price != 0 ? it.new_price : current, step, delta);
        break;
    case WheelColumn::SaleMode: {
        int m = it.sale_mode > 0 ? it.sale_mode : opcja_na_rodzaj(i);
        // Wheel up lowers the mode by one whatever the step: 3 becomes 2, and 1 stays 1.
        m += delta > 0 ? -1 : 1;
        it.sale_mode = std::clamp(m, 1, 4);
        break;
    }
    case WheelColumn::MaxPrice: {
        // option_extra is already used as grosze and only rounded, while option_value in the next
        // case goes through to_grosze.
        int start = it.new_option_extra != 0 ? int(std::lround(it.new_option_extra))
                    : it.option_extra != 0   ? int(std::lround(it.option_extra))
                                             : current;
        it.new_option_extra = stepped_price(start, step, delta);
        break;
    }
    case WheelColumn::MinPrice: {
        int start = it.new_option_value != 0 ? it.new_option_value
                    : it.option_value != 0   ? core::to_grosze(it.option_value)
                                             : current;
        it.new_option_value = stepped_price(start, step, delta);
        break;
    }
    default: return false;
    }
    group_take_item(kat, i, tryb_grup);
    return true;
}

bool wheel_slot(int s, WheelColumn col, int step, int delta)
{
    if (s < 0 || s >= kSlots || step == 0 || delta == 0) return false;
    MenuSlot& slot = kat.slots[s];
    if (col == WheelColumn::NewPrice)
        slot.new_price = stepped_price(set_pricing(kat, s).price, step, delta);  // from the price shown
    else if (col == WheelColumn::Discount)
        slot.price = stepped_price(slot.price, step, delta);
    else
        return false;
    return true;
}

int edited_step(int krok, int notch, int delta)
{
    // Only a delta of exactly 120 either way counts; 240 or 60 leaves krok as it was.
    if (delta == 120)
        krok += notch;
    else if (delta == -120)
        krok -= notch;
    return std::max(krok, 0);
}
