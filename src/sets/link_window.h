#pragma once
// The window that links the price of a set to another set (control array `powiazanie`).
//
// The link lives in the set's slot: pricing_flags[0] is the switch, pricing_flags[1] the slot
// code of the source set (0 = none).
#include <string>
#include <vector>

// Builds and shows the window for the set on the list's current line.
void powiazanie_buduj();
// The same for a given set; the window keeps acting on that slot.
void powiazanie_buduj(int slot_code);
// Event of every element of the window.
void powiazanie_Click(int index);
// Restyles the link button, the background, the arrow and `promd` from the link switch.
void powiazanie_disp();
// Hides the window without changing anything (the restart point).
void powiazanie_ukryj();
// The window shows.
bool powiazanie_otwarte();

// The slot the window was opened for; -1 before the first build.
int powiazanie_zestaw();
// Window height for source and current sets of the given item counts.
int wysokosc_powiazania(int source_items, int current_items);
// The source menu: "brak", then "|" + the name of every set of slot codes 1..399 in code
// order; `codes` receives the slot code of each listed set.
std::string menu_zrodel(std::vector<int>& codes);
