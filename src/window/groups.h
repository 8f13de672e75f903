#pragma once
// Price groups from the "Grupa" button's menu: adding (through the name box eta) and deleting.
#include <functional>
#include <string>
#include <vector>

// Entries of the group menu: "- " + name per group, then " + dodaj nową grupę", " - usuń grupę".
std::vector<std::string> pozycje_menu_grup();
// Entries of the deletion popup: the title, then " - " + name per group.
std::vector<std::string> pozycje_usuwania_grup();

// Opens the name box at x, y (pixels of the main window) for a new group; with 99 groups
// it says so and opens nothing.
void otworz_nowa_grupe(int x, int y);

// Deletes the group at position g (1..group_count): its members leave it, later groups'
// members follow their group down one place; rebuild, write, re-read, redraw.
void usun_grupe(int g);
