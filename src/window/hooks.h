#pragma once
// What the main window and the list ask of the layers above them. app/wiring.cpp sets them;
// one left empty does nothing.
#include <functional>

struct WindowHooks {
    std::function<void(int button)> promotion_button;  // the look of a promotion button (edata 8)
    std::function<void()> server_window;                // the server settings window made anew, hidden
    std::function<void()> link_window;                  // "promd": the current set's link window
    // "Zmiana cen..." and "Cofnij zmianę cen" of the row menu and the group menu; without
    // them the menus leave the entries out.
    std::function<void(int grupa)> bulk_change;  // grupa 1..99: opened from the group menu on that group
    std::function<bool()> bulk_undoable;         // a change of this register can be taken back
    std::function<void()> bulk_undo;
    // The search (Ctrl+F, "Szukaj...") and the list of every item ("Wszystkie pozycje").
    std::function<void()> search;
    std::function<void()> all_items;
};

WindowHooks& window_hooks();
