#include "catalogue/set_pricing.h"

#include <algorithm>
#include <climits>

#include "catalogue/catalogue.h"
#include "core/numbers.h"

namespace {

constexpr int kSetComponents = 8;

bool valid_item(int i) { return i >= 1 && i <= kMaxItem; }

int amount(const CatalogueItem& it) { return it.new_price > 0 ? it.new_price : core::to_grosze(it.price); }

// The set's components: its item list in order up to the first 0 entry or the first item
// that does not exist, removed and impossible entries skipped, at most eight.
int components(const Catalogue& cat, const MenuSlot& slot, int (&out)[kSetComponents])
{
    int n = 0;
    for (int entry : slot.items) {
        if (entry == 0 || n == kSetComponents) break;
        if (!valid_item(entry)) continue;
        if (cat.items[size_t(entry)].name.empty()) break;
        out[n++] = entry;
    }
    return n;
}

// The slot's pricing kind, or the fixed one of the upper menus.
int kind_of(const MenuSlot& slot, int code)
{
    if (code >= 400 && code <= 499) return kSetAdvertised;
    if (code >= 500 && code <= 599) return kSetSum;
    return slot.pricing_kind;
}

}  // namespace

SetPricing set_pricing(const Catalogue& cat, int code)
{
    SetPricing r;
    if (code < 0 || code >= kSlots) return r;
    const MenuSlot& slot = cat.slots[size_t(code)];
    r.kind = kind_of(slot, code);

    int parts[kSetComponents];
    const int n = components(cat, slot, parts);
    r.first = n > 0 ? parts[0] : 0;
    long long sum = 0;
    for (int k = 0; k < n; ++k) sum += amount(cat.items[size_t(parts[k])]);
    r.sum = int(std::clamp<long long>(sum, INT_MIN / 2, INT_MAX / 2));

    r.price = slot.new_price;
    switch (r.kind) {
    case kSetAdvertised:  // advertised price: the set's own, below the sum
        if (slot.new_price != 0) {
            r.price = slot.new_price;
            r.discount = r.sum - slot.new_price;
        } else {
            r.price = r.sum;
        }
        r.valid = r.price <= r.sum;
        break;
    case kSetDiscount:  // a discount off the sum: the slot's price when set, else what the set price gave
        // The slot's price wins whether or not a set price was stored, so a save, which
        // stores the price worked out here, gives the same price when read again.
        if (slot.price > 0)
            r.discount = slot.price;
        else if (slot.new_price != 0)
            r.discount = r.sum - slot.new_price;
        r.price = r.sum - r.discount;
        break;
    case kSetSum:  // the sum; the slot's price is the discount shown
        r.discount = slot.price;
        r.price = r.sum;
        break;
    default: break;
    }
    return r;
}

bool is_listed_set(const MenuSlot& slot)
{
    return (slot.value > 0 && slot.items.size() > 1 && slot.items[1] > 0) || !slot.name.empty();
}

bool set_priced_as_sum(const MenuSlot& s, int code)
{
    const int kind = kind_of(s, code);
    if (s.new_price == 0 || kind == kSetSum) return true;
    if (kind == kSetDiscount) return s.price > 0;
    return kind != kSetAdvertised;
}

bool any_invalid_set_in(const Catalogue& cat)
{
    for (int c = 0; c < kSlots; ++c)
        if (is_listed_set(cat.slots[size_t(c)]) && !set_pricing(cat, c).valid) return true;
    return false;
}

void normalise_sets(Catalogue& cat)
{
    for (int c = 0; c < kSlots; ++c) {
        MenuSlot& slot = cat.slots[size_t(c)];
        if (!is_listed_set(slot)) continue;
        const SetPricing p = set_pricing(cat, c);
        slot.new_price = p.price;
        slot.pricing_kind = p.kind;
        if (p.first) cat.items[size_t(p.first)].discount = p.discount / 100.0;
    }
}
