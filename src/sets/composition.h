#pragma once
// Sets: the state of the detail fields and of the composition editor, and the rules on a
// set's item list and on the price-group table.
#include <array>
#include <string>
#include <vector>

struct MenuSlot;

constexpr int kSetComponents = 8;  // components a set keeps (items positions 0..7)
constexpr int kSetShown = 9;       // items of a set shown in the link window

// The selected field and component row (pole_biezace, skladnik_biezacy) are the price
// editing's (editing/editing.h).
struct SetsState {
    int pozycja_wyboru = 0;       // the position the pick applies to
    int filtr_przed_wyborem = 0;  // the operator's list filter while a change picks
};

extern SetsState zestawy;

void reset_sets();

// ---- A set's item list ----

// A slot counts as a set when the second entry of its list is above 0.
bool jest_zestawem(const MenuSlot& s);
// The slot's items in order up to the first 0 entry, at most `limit`; removed entries (9999)
// and numbers outside 1..999 are skipped.
std::vector<int> pozycje_zestawu(const MenuSlot& s, int limit = kSetShown);
// "Zestaw " + the slot's name, or + the name of its first item when the slot has none.
std::string nazwa_zestawu(const MenuSlot& s);

// ---- The component list `lista.sklad` (positions 1..8) ----

using Components = std::array<int, 10>;

// Components listed from position 1 up to the first empty one.
int liczba_skladnikow(const Components& c);
// True when positions 1..8 are all used.
bool sklad_pelny(const Components& c);
// Inserts item at pos (1..8); the components from pos on move one place down, the eighth drops.
void wstaw_skladnik(Components& c, int pos, int item);
// Removes the component at pos, the later ones move up. False (nothing changes) when fewer
// than two components are listed or pos is not a listed one.
bool usun_skladnik(Components& c, int pos);
// The set's components from its slot (items positions 0..7, empty positions as 0).
Components sklad_z_zestawu(int slot_code);
// Writes positions 1..8 into the slot's items 0..7.
void zapisz_sklad(const Components& c);

// ---- Price groups ----

// Lowest group number 1..99 that no group uses; 0 when all are used.
int wolny_numer_grupy();
// Appends a group named `name` with the lowest free number; items that pointed at the new
// entry's index leave it. Returns the new entry's index, or 0 when there is no room.
int wstaw_grupe(const std::string& name);

// ---- Photo links ----

// The file name of a chosen path: the text after the last "/" or "\".
std::string nazwa_pliku(const std::string& path);
