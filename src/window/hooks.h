#pragma once
// What the main window and the list ask of the layers above them. app/wiring.cpp sets them;
// one left empty does nothing.
#include <functional>
#include <vector>

struct WindowHooks {
    std::function<void(int button)> promotion_button;  // the look of a promotion button (edata 8)
    std::function<void()> server_window;               // the server settings window made anew, hidden
    std::function<void()> link_window;                 // "promd": the current set's link window
    // "Zmiana cen..." and "Cofnij zmianę cen" of the row menu and the group menu; without
    // them the menus leave the entries out.
    std::function<void(int grupa)> bulk_change;  // grupa 1..99: opened from the group menu on that group
    std::function<bool()> bulk_undoable;         // a change of this register can be taken back
    std::function<void()> bulk_undo;
    // The search (Ctrl+F, "Szukaj...") and the list of every item ("Wszystkie pozycje").
    std::function<void()> search;
    std::function<void()> all_items;
    // A panel drawn over the main window (the register add, the promotion editor, a set's link
    // window). While one shows, Escape closes it as its close key does and Enter takes its main
    // key; the last one listed that is open takes the key.
    struct Panel {
        std::function<bool()> open;
        std::function<void()> close;
        std::function<void()> enter;  // empty: Enter goes on to the list
    };
    std::vector<Panel> panels;
};

WindowHooks& window_hooks();
