#pragma once
// What the main window and the list ask of the layers above them. The application connects
// them at start-up; one left empty does nothing.
#include <functional>

struct WindowHooks {
    std::function<void(int button)> promotion_button;  // the look of a promotion button (edata 8)
    std::function<void()> server_window;                // the server settings window made anew, hidden
    std::function<void()> link_window;                  // "promd": the current set's link window
};

WindowHooks& window_hooks();
