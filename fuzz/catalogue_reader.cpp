// The catalogue reader on arbitrary bytes: the input is split at the first NUL into the
// products and the menu file. No crash, every number that addresses storage in range,
// and what was read writes out and reads back without trouble.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"

namespace {

void check(const Catalogue& k)
{
    if (k.group_count < 0 || k.group_count > kMaxGroup) std::abort();
    if (k.highest_item < 0 || k.highest_item > kMaxItem) std::abort();
    for (const auto& it : k.items) {
        if (it.group < 0 || it.group > kMaxGroup) std::abort();
        if (it.menu_slot < 0 || it.menu_slot >= kSlots) std::abort();
        for (int n : it.linked_items)
            if (n < 0 || n > kMaxItem) std::abort();
    }
    for (const auto& s : k.slots)
        for (int n : s.items)
            if (n < 0 || n > kMaxItem) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static auto k = std::make_unique<Catalogue>();
    std::string_view all(reinterpret_cast<const char*>(data), size);
    size_t cut = all.find('\0');
    std::string_view products = all.substr(0, cut);
    std::string_view menu = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);

    for (bool groups : {false, true}) {
        ReadEnv env;
        env.tryb_grup = groups;
        read_catalogue(&products, cut == std::string_view::npos ? nullptr : &menu, *k, env);
        check(*k);
    }
    std::string p = products_bytes(*k, WriteMode::Edit);
    std::string m = menu_bytes(*k, WriteMode::Edit);
    std::string_view pv(p), mv(m);
    read_catalogue(&pv, &mv, *k, ReadEnv{});
    check(*k);
    products_bytes(*k, WriteMode::Fix);
    return 0;
}
