/*
 * Edits the components of a set in a fixed work list, moves them to and from a menu slot, and adds
 * price groups. In Components, element 0 holds the slot code and the components follow from
 * element 1, ended by the first 0 or by the full length. sklad_z_zestawu fills the list,
 * wstaw_skladnik and usun_skladnik change it without leaving gaps, and zapisz_sklad writes it back
 * to the slot named in element 0.
 */
#include "sets/composition.h"

#include "catalogue/catalogue.h"
#include "core/numbers.h"
#include "window/rows.h"

SetsState zestawy;

void reset_sets()
{
    zestawy = SetsState{};
    lista.sklad.fill(0);
    lista.tryb_wyboru = Pick::None;
}

namespace {

bool valid_item_number(int v) { return v >= 1 && v <= kMaxItem; }

}  // namespace

bool jest_zestawem(const MenuSlot& s) { return s.items.size() > 1 && s.items[1] > 0; }

std::vector<int> pozycje_zestawu(const MenuSlot& s, int limit)
{
    std::vector<int> out;
    for (int v : s.items) {
        // A 0 ends the list, while other invalid numbers are skipped: 5, -3, 7, 0, 9 gives 5 and
        // 7.
        if (v == 0 || static_cast<int>(out.size()) >= limit) break;
        if (valid_item_number(v)) out.push_back(v);
    }
    return out;
}

std::string nazwa_zestawu(const MenuSlot& s)
{
    if (!s.name.empty()) return "Zestaw " + s.name;
    auto items = pozycje_zestawu(s, 1);
    return "Zestaw " + (items.empty() ? std::string() : kat.items[items[0]].name);
}

int liczba_skladnikow(const Components& c)
{
    int n = 0;
    while (n < kSetComponents && c[n + 1] != 0) ++n;
    return n;
}

bool sklad_pelny(const Components& c) { return liczba_skladnikow(c) >= kSetComponents; }

void wstaw_skladnik(Components& c, int pos, int item)
{
    // No gap may open before the new component: a 0 ends the list.
    int n = liczba_skladnikow(c);
    // With 5 and 7 in the list, inserting 9 at position 6 puts it at 3, and at position 1 the
    // result is 9, 5, 7. In a full list the last component is pushed out.
    if (pos > n + 1) pos = n + 1;
    if (pos < 1 || pos > kSetComponents) return;
    for (int k = kSetComponents; k > pos; --k) c[k] = c[k - 1];
    c[pos] = item;
}

bool usun_skladnik(Components& c, int pos)
{
    int n = liczba_skladnikow(c);
    // The only component left cannot be removed, so a filled list never becomes empty here.
    if (n < 2 || pos < 1 || pos > n) return false;
    for (int k = pos; k < kSetComponents; ++k) c[k] = c[k + 1];
    c[kSetComponents] = 0;
    return true;
}

Components sklad_z_zestawu(int slot_code)
{
    Components c{};
    c[0] = slot_code;
    if (slot_code < 0 || slot_code >= kSlots) return c;
    auto items = pozycje_zestawu(kat.slots[slot_code], kSetComponents);
    for (size_t k = 0; k < items.size(); ++k) c[k + 1] = items[k];
    return c;
}

void zapisz_sklad(const Components& c)
{
    int code = c[0];
    if (code < 0 || code >= kSlots) return;
    auto& items = kat.slots[code].items;
    // Removed entries go first (the writer drops them anyway), so that the eight positions
    // written here are the ones the components were read from.
    size_t out = 0, k = 0;
    // Valid numbers move forward over the invalid ones: 5, -3, 7 becomes 5, 7, and the place left
    // over is set to 0 below.
    for (; k < items.size() && items[k] != 0; ++k)
        if (valid_item_number(items[k])) items[out++] = items[k];
    for (; out < k; ++out) items[out] = 0;
    for (int p = 1; p <= kSetComponents; ++p) items[p - 1] = c[p];
}

int wolny_numer_grupy()
{
    std::array<bool, kMaxGroup + 1> used{};
    for (int g = 1; g <= kat.group_count && g <= kMaxGroup; ++g) {
        int n = kat.groups[g].group_number;
        // A group without a name does not hold its number, so that number can be given out again.
        if (n >= 1 && n <= kMaxGroup && !kat.groups[g].name.empty()) used[n] = true;
    }
    for (int n = 1; n <= kMaxGroup; ++n)
        if (!used[n]) return n;
    return 0;
}

int wstaw_grupe(const std::string& name)
{
    int number = wolny_numer_grupy();
    if (number == 0 || kat.group_count >= kMaxGroup) return 0;
    // Index and group number are separate: after two named groups numbered 1 and 3, the new one
    // gets index 3 and number 2. Items refer to the index.
    int index = kat.group_count + 1;
    PriceGroup& g = kat.groups[index];
    g = PriceGroup{};
    g.name = name;
    g.group_number = number;
    g.weight = core::num_text(0);
    kat.group_count = index;
    // Items still pointing at this index belonged to a group that is gone.
    for (int i = 1; i <= kMaxItem; ++i)
        if (kat.items[i].group == index) kat.items[i].group = 0;
    return index;
}

std::string nazwa_pliku(const std::string& path)
{
    // Whichever slash comes last counts, and a path that ends in one gives an empty name.
    size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? path : path.substr(p + 1);
}
