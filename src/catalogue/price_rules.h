#pragma once
#include <optional>
#include <string>
#include <string_view>

// Price arithmetic of the list: the Ctrl-click step, the wheel steps, the set pricing-kind
// cycle and the scroll position. Functions of their inputs, or of one catalogue entry.

// No pending price goes below 10 grosze.
constexpr int kMinPrice = 10;

// Result of a Ctrl-click step on an item priced p grosze with pending price n (0 = none):
// repeated clicks alternate between p + step and p.
int price_click_step(int p, int n, int step);

// Highest price the operator may type, grosze.
constexpr int kMaxTypedPrice = 9999999;

// A price typed by the operator, in grosze: whole złoty with up to two decimals after "," or
// ".", blanks around it ignored; 0 (no price) or kMinPrice .. kMaxTypedPrice. Nothing for any
// other text.
std::optional<int> typed_price(std::string_view text);
// The message for a text that typed_price refuses.
std::string typed_price_refusal(std::string_view text);

// Set pricing kind after a click on its tag: sum -> discount -> advertised -> sum.
int next_pricing_kind(int kind);

// Wheel step in grosze for the modifier bits (1 Shift, 2 Ctrl, 4 Alt):
// Ctrl+Alt `krok_roznicy`, Shift 1, Ctrl 10; 0 for any other combination.
int wheel_step(int shift, int krok_roznicy);

// start plus step per notch of delta (sign only), never below kMinPrice.
int stepped_price(int start, int step, int delta);

// Cell of the row under the pointer that the modifier wheel changes.
enum class WheelColumn { None, NewPrice, Discount, SaleMode, MaxPrice, MinPrice };
WheelColumn wheel_column(const char* cell, bool set_page);

// Applies one wheel notch (sign of delta) to item i or slot s. Item changes other than a
// new price of an item without a group end with the group update. True when something changed.
bool wheel_item(int i, WheelColumn col, int step, int delta, bool tryb_grup);
bool wheel_slot(int s, WheelColumn col, int step, int delta);

// The price step edited over the popup: delta +-120 adds or subtracts `notch`, never below 0.
int edited_step(int krok, int notch, int delta);
