#pragma once
// What the modal change windows share: the look of their keys, their place over the main
// window, the scripted answer a test queued, and the wait until the operator closes them.
#include <string>
#include <vector>

#include "ui/ui.h"

class QWidget;

namespace changes {

// The colours the change windows share.
namespace palette {
constexpr ui::Rgb kBack = ui::rgb(170, 170, 170);   // a window's ground
constexpr ui::Rgb kRed = ui::rgb(200, 0, 0);        // what is refused or wrong
constexpr ui::Rgb kOrange = ui::rgb(215, 110, 0);   // what wants a look
constexpr ui::Rgb kGrey = ui::rgb(110, 110, 110);   // what is not taken
constexpr ui::Rgb kCaptions = ui::rgb(90, 90, 90);  // column captions in a tree
}  // namespace palette

// A key of a change window: centred bold text with a frame; the main key green, a disabled
// one grey. The caller repaints it when it changes a label already shown. The window of a
// main key closes with Escape (unless it handles Escape itself) and presses that key with
// Enter while it is enabled.
void key_look(ui::Label& l, bool enabled, bool main);

// A row of enabled keys `name` 0, 1, ... from (x, y), `gap` apart, each as wide as its width;
// the first is the main key.
void key_row(ui::Surface* s, const char* name, int x, int y, int height, int gap,
             const std::vector<std::string>& captions, const std::vector<int>& widths);

// Puts the window over the middle of the main window when that one is shown, frame included
// wholly inside it (as far as the window's size allows) and on its screen.
void centre_on_main(QWidget* w);

// The key the test script presses next in a window that waits; -1 when none is queued.
int next_window_answer();

// A window of fixed size `w` x `h` above the main window, which waits while it is open (message
// windows stay usable), placed over its middle, wholly on its screen.
ui::Surface* window_over_main(const char* name, const std::string& title, int w, int h, ui::Rgb back);

// Shows the window over the main window and runs events until `done` is set or the window
// is closed; then hides it.
void show_and_wait(ui::Surface* s, const bool& done);

}  // namespace changes
