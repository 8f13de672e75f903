/*
 * Folds catalogue names to plain lower-case letters once, then matches typed words against them
 * and supplies the column texts for what was found. Indeks::buduj must run before znajdz, and
 * again after names change, because the index holds copies of them. nazwa, cena and the other
 * column functions read the catalogue they are given at call time, so they show current values
 * even for an old result. bez_wiersza instead reads the global kat, the menu filter and the row
 * table, and so describes the last page build.
 */
#include "window/item_search.h"

#include <algorithm>

#include "catalogue/set_pricing.h"
#include "core/numbers.h"
#include "history/diff.h"
#include "window/build.h"
#include "window/filters.h"
#include "window/rows.h"

namespace szukanie {

namespace {

// The ASCII letter of a Polish letter's code point, or 0.
char bez_znaku(unsigned cp)
{
    switch (cp) {
    case 0x104:
    case 0x105: return 'a';
    case 0x106:
    case 0x107: return 'c';
    case 0x118:
    case 0x119: return 'e';
    case 0x141:
    case 0x142: return 'l';
    case 0x143:
    case 0x144: return 'n';
    case 0xD3:
    case 0xF3: return 'o';
    case 0x15A:
    case 0x15B: return 's';
    case 0x179:
    case 0x17A:
    case 0x17B:
    case 0x17C: return 'z';
    default: return 0;
    }
}

// At most four digits keep std::stoi within int; a longer run of digits is still searched as text.
bool cyfry(std::string_view s)
{
    return !s.empty() && s.size() <= 4 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::vector<std::string> slowa(std::string_view tekst)
{
    std::vector<std::string> out;
    std::string f = bez_znakow(tekst);
    size_t i = 0;
    while (i < f.size()) {
        while (i < f.size() && f[i] == ' ') ++i;
        size_t j = i;
        while (j < f.size() && f[j] != ' ') ++j;
        if (j > i) out.emplace_back(f.substr(i, j - i));
        i = j;
    }
    return out;
}

bool slot_is_set(const MenuSlot& s) { return (s.value > 0 && s.items[1] > 0) || !s.name.empty(); }

// The first key of the menu grid whose list names item v, as the status search finds it.
int key_of(const Catalogue& k, int v)
{
    // Menus go first, then rows, then columns, so an item on several keys gets the first in that
    // order.
    for (int a = 0; a <= k.max_menu; ++a)
        for (int b = 0; b <= k.max_row; ++b)
            for (int c = 0; c <= k.max_col; ++c) {
                const auto& items = k.slots[size_t(slot_code(a, b, c))].items;
                for (int e = 0; e <= 7 && e < int(items.size()); ++e)
                    if (items[size_t(e)] == v) return slot_code(a, b, c);
            }
    return -1;
}

std::string key_text(int code)
{
    if (code < 0) return "";
    return std::to_string(code / 100) + "." + std::to_string(code / 10 % 10) + "." + std::to_string(code % 10);
}

}  // namespace

std::string bez_znakow(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out.push_back(c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c));
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0 && i + 1 < s.size()) {
            // Ż is the bytes C5 BB: 5 shifted left by six is 0x140, and 0x3B added to it gives
            // 0x17B, which bez_znaku turns into 'z'.
            const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
            if (char a = bez_znaku(cp)) {
                out.push_back(a);
                i += 2;
                continue;
            }
        }
        // Other characters pass through byte by byte, so é stays whole, and a lead byte at the
        // very end is copied without reading past the text.
        out.push_back(char(c));
        ++i;
    }
    return out;
}

void Indeks::buduj(const Catalogue& k)
{
    pozycje_.clear();
    teksty_.clear();
    auto add = [&](Pozycja p, std::string text) {
        pozycje_.push_back(p);
        teksty_.push_back(std::move(text));
    };
    for (int i = 1; i <= kMaxItem; ++i) {
        const CatalogueItem& it = k.items[size_t(i)];
        if (it.name.empty()) continue;
        // The line breaks keep a word from matching across the end of one name and the start of
        // the next. The number is not in this text; znajdz compares it separately.
        add({false, i}, bez_znakow(it.name + "\n" + it.receipt_name + "\n" + it.tag_name));
    }
    for (int c = 0; c < kSlots; ++c) {
        const MenuSlot& s = k.slots[size_t(c)];
        if (!slot_is_set(s)) continue;
        add({true, c}, bez_znakow(s.name + "\n" + s.tag_name));
    }
}

std::vector<Pozycja> Indeks::znajdz(std::string_view tekst) const
{
    std::vector<Pozycja> out;
    const std::vector<std::string> w = slowa(tekst);
    if (w.empty()) return out;
    // -1 marks a word that is not a number; entries are numbered from 0 up, so it equals none of
    // them.
    std::vector<int> numbers(w.size(), -1);
    for (size_t j = 0; j < w.size(); ++j)
        if (cyfry(w[j])) numbers[j] = std::stoi(w[j]);
    for (size_t e = 0; e < pozycje_.size(); ++e) {
        bool all = true;
        // A word matches by whole number or as part of the text: "12" finds item 12 and names
        // holding "12", but not item 120 by its number.
        for (size_t j = 0; j < w.size() && all; ++j)
            all = pozycje_[e].numer == numbers[j] || teksty_[e].find(w[j]) != std::string::npos;
        if (all) out.push_back(pozycje_[e]);
    }
    return out;
}

std::string nazwa(const Catalogue& k, Pozycja p)
{
    if (p.numer < 0 || p.numer > kMaxItem) return "";
    return p.zestaw ? k.slots[size_t(p.numer)].name : k.items[size_t(p.numer)].name;
}

std::string kategoria(const Catalogue& k, Pozycja p)
{
    if (p.zestaw) return ::kategoria(1).nazwa;
    if (p.numer < 1 || p.numer > kMaxItem) return "";
    const int c = k.items[size_t(p.numer)].category;
    // Categories 0..6 lie on pages 2..8, so the last valid one is kListPages - 2.
    if (c < 0 || c > kListPages - 2) return "?";
    return ::kategoria(c + 2).nazwa;
}

std::string klawisz(const Catalogue& k, Pozycja p)
{
    if (p.numer < 0 || p.numer > kMaxItem) return "";
    return key_text(p.zestaw ? p.numer : key_of(k, p.numer));
}

int cena_grosze(const Catalogue& k, Pozycja p)
{
    if (p.numer < 0 || p.numer > kMaxItem) return 0;
    // A set as its row shows it: the sum of its components, and its own price beside it.
    return p.zestaw ? set_pricing(k, p.numer).sum : int(core::to_grosze(k.items[size_t(p.numer)].price));
}

int nowa_grosze(const Catalogue& k, Pozycja p)
{
    if (p.numer < 0 || p.numer > kMaxItem) return 0;
    // new_price is already in grosze, while price is in zloty and is converted in cena_grosze.
    return p.zestaw ? set_pricing(k, p.numer).price : k.items[size_t(p.numer)].new_price;
}

std::string cena(const Catalogue& k, Pozycja p) { return history::price_text(cena_grosze(k, p)); }

std::string nowa_cena(const Catalogue& k, Pozycja p)
{
    const int n = nowa_grosze(k, p);
    return n > 0 ? history::price_text(n) : "";
}

std::string bez_wiersza(int i)
{
    if (!item_exists(i)) return "nie ma takiej pozycji";
    if (item_position(i) > 0) return "";
    const CatalogueItem& it = kat.items[size_t(i)];
    if (it.category < 0 || it.category > kListPages - 2) return "kategoria spoza stron";
    const int s = status_pozycji(i);
    const int f = filtry.filtr_menu;
    // As the page builder decides, then the group row that stands for it.
    const bool main_menus = (f == 0 || f == 1) && s >= 1 && s <= 3;
    const bool upper = ((f == 0 || f == 2) && s == 4) || ((f == 0 || f == 3) && s == 5);
    if (main_menus || upper) {
        // In group mode the group's row stands for its members, so a member without a row of its
        // own needs no reason.
        if (kat_ctx.tryb_grup && it.group > 0 && it.group <= kMaxGroup) return "";
        return "ukryta przez filtr menu";
    }
    if (s == -1) return "pozycja złożona";
    // Status 0 covers two cases that the key search tells apart: without a key that is the reason,
    // with one it is the receipt name.
    if (s == -2 || (s == 0 && key_of(kat, i) < 0)) return "nie ma jej na żadnym klawiszu menu";
    if (s == 0) return "brak nazwy na paragonie";
    return "ukryta przez filtr menu";
}

}  // namespace szukanie
