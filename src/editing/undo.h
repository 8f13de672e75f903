#pragma once
// Taking back price edits. Each edit (a step, a wheel notch, a typed price, a bulk change)
// records the price fields of what it may touch before and after; Ctrl+Z puts back the
// fields it changed, Ctrl+Y makes the change again. Entries are named by item number, group
// number and slot code, so they outlive a category switch and the read-back after it.
//
//   undo::przed_zmiana_pozycji(i);   // before the change
//   kat.items[i].new_price = 1300;
//   undo::po_zmianie();              // recorded when anything changed
#include <cstddef>

namespace undo {

// Starts an edit of item i with its group and the group's members, of set slot s, or of the
// whole catalogue. An edit left open is recorded first.
void przed_zmiana_pozycji(int i);
void przed_zmiana_zestawu(int s);
void przed_zmiana_wszystkiego();
// Records the open edit when it changed anything; a new edit drops what Ctrl+Y could redo.
void po_zmianie();

// Takes back the last edit / makes the last taken-back edit again, redraws the list and saves
// as an edit saves. False when there is nothing to do.
bool cofnij();
bool ponow();

std::size_t do_cofniecia();
std::size_t do_ponowienia();

// Forgets every edit (a register opened anew, tests).
void reset_cofania();

}  // namespace undo
