// The catalogue reader on arbitrary bytes: the input is split at the first NUL into the
// products and the menu file, and odd-sized inputs are read in group mode. No crash, every
// number that addresses storage in range, and what was read writes out and reads back
// without trouble; outside group mode, when every text read is one the fields can hold,
// it reads back to the same catalogue, so writing it again gives the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/field_check.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"

namespace {

// A million slot entries per call, all within their vectors: kept out of the coverage
// feedback and the sanitizers, which would make it the slowest part of every run.
__attribute__((no_sanitize("coverage", "address", "undefined"))) void check(const Catalogue& k)
{
    if (k.group_count < 0 || k.group_count > kMaxGroup) std::abort();
    if (k.highest_item < 0 || k.highest_item > kMaxItem) std::abort();
    for (const auto& it : k.items) {
        if (it.group < 0 || it.group > kMaxGroup) std::abort();
        if (it.menu_slot < 0 || it.menu_slot >= kSlots) std::abort();
        for (int n : it.linked_items)
            if (n < 0 || n > kMaxItem) std::abort();
    }
    if (k.slots.size() != static_cast<size_t>(kSlots)) std::abort();
    for (const auto& s : k.slots) {
        if (s.items.size() < static_cast<size_t>(kSlotHead) || s.items.size() > static_cast<size_t>(kSlotItems))
            std::abort();
        const int* n = s.items.data();
        for (size_t i = 0; i < s.items.size(); ++i)
            if (static_cast<unsigned>(n[i]) > static_cast<unsigned>(kMaxItem)) std::abort();
    }
}

// Whether every text of the catalogue is one the operator could have typed into its field,
// the promotion block keeps clear of the marks that start the later sections, and every
// mirror copies an item that exists and mirrors nothing (a mirror of a missing item reads
// back empty, and a chain of mirrors depends on the order of the pass).
bool can_hold(const Catalogue& k)
{
    auto ok = [](const std::string& t, FieldKind kind) { return t.empty() || field_problem(t, kind).empty(); };
    for (int i = 1; i <= kMaxItem; ++i) {
        const CatalogueItem& it = k.items[i];
        if (it.name.empty()) continue;
        int p = it.promo_source;
        if (p > 1 && p <= kMaxItem && p != i && (k.items[p].name.empty() || k.items[p].promo_source > 1)) return false;
        for (const std::string* t :
             {&it.name, &it.photo_link, &it.option_key, &it.receipt_name, &it.tag_name, &it.weight, &it.promo_text})
            if (!ok(*t, FieldKind::Text)) return false;
        if (!ok(it.vat, FieldKind::Vat)) return false;
    }
    for (int g = 1; g <= k.group_count; ++g)
        if (!ok(k.groups[g].name, FieldKind::GroupName) || !ok(k.groups[g].weight, FieldKind::Text)) return false;
    for (const auto& s : k.slots)
        for (const std::string* t : {&s.name, &s.photo_link, &s.tag_name})
            if (!ok(*t, FieldKind::SlotText)) return false;
    for (const auto& n : k.menu_names)
        if (!ok(n, FieldKind::GroupName)) return false;
    std::string_view block(k.promo_block);
    if (block.size() >= 2) block = block.substr(1, block.size() - 2);
    return block.find_first_of("~@<>") == std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // One catalogue for the whole run: its tables are large, and the reader keeps storage.
    static auto k = std::make_unique<Catalogue>();
    static std::string p, m;
    std::string_view all(reinterpret_cast<const char*>(data), size);
    size_t cut = all.find('\0');
    std::string_view products = all.substr(0, cut);
    std::string_view menu = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);

    ReadEnv env;
    env.tryb_grup = size % 2 == 1;
    read_catalogue(&products, cut == std::string_view::npos ? nullptr : &menu, *k, env);
    check(*k);

    // The writer puts the option's extra value where no reader takes it: 0 after a read.
    bool holdable = !env.tryb_grup && can_hold(*k);
    if (holdable)
        for (auto& it : k->items) it.option_extra = 0;
    p = products_bytes(*k, WriteMode::Edit);
    m = menu_bytes(*k, WriteMode::Edit);
    std::string_view pv(p), mv(m);
    read_catalogue(&pv, &mv, *k, env);
    check(*k);
    if (holdable && (products_bytes(*k, WriteMode::Edit) != p || menu_bytes(*k, WriteMode::Edit) != m)) std::abort();
    products_bytes(*k, WriteMode::Fix);
    return 0;
}
