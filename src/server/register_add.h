#pragma once
// Adding a register from the server settings window and switching the editor to it.
#include <functional>
#include <string>

// Switches the editor to a register: names, catalogue, list.
void przelacz_kase(int index);

// "+ Dodaj" of the server settings window with the two typed names; `sync` is the server's
// synchronisation (tests pass their own). Returns the entry switched to, or 0.
int dodaj_kase(const std::string& firma, const std::string& kasa, const std::function<void(int&)>& sync);
// Keys of the server settings window: 0 "+ Dodaj", 1 "ANULUJ".
void eserwerkey_Click(int index);
