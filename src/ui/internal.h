#pragma once
// Shared between the ui sources; not for the rest of the program.
#include <QString>
#include <functional>
#include <string>

#include "ui/ui.h"

namespace ui::detail {

// Runs a handler from a Qt event: exceptions are logged instead of crossing Qt.
bool fire_safely(Ev kind, Event& e);

// Modifier bits (1 Shift, 2 Ctrl, 4 Alt) from Qt's modifiers.
int shift_bits(Qt::KeyboardModifiers m);
int button_code(Qt::MouseButton b);
// Key code of a key event (13 Enter, 27 Esc, 37..40 arrows, letters as capitals).
int key_code(int qt_key);
// Character code of a typed key (13 Enter, 8 Backspace, 27 Esc), 0 when none.
int char_code(const QKeyEvent* e);

// What the handlers made of a key: each event they got, and whether one swallowed it (set key to 0).
struct KeyFired {
    bool any = false;        // a KeyDown or KeyPress handler ran
    bool swallowed = false;  // KeyDown or KeyPress left key 0
    int ch = 0;              // the typed character, 0 when none
};
// Fires KeyDown with the key code and shift bits, then KeyPress with the typed character, if any.
// With stop_when_swallowed a KeyDown that swallows the key fires no KeyPress.
KeyFired fire_key(const std::string& name, int index, const QKeyEvent* e, bool stop_when_swallowed);

// Registers a real widget under name+index, replacing (and retiring) any older control.
void register_widget(const std::string& name, int index, QWidget* w);
void forget_widget(const std::string& name, int index, QWidget* w);
// Drops a surface's labels from the registry.
void forget_labels(Surface* s);

// Labels reached by a lookup are compared at the next event-loop turn with how they were
// then; the changed ones repaint their old and new rectangles.
void watch(Label* l);
void unwatch(Label* l);
void unwatch_all();
// Repaints the changed labels now (the event-loop turn does it by itself).
void flush_watched();

// Keeps the overlay of a window above a child just created on it.
void raise_overlay(QWidget* parent);

// True while wait() runs.
bool waiting();

// Caption with CR LF, CR and LF each turned into one line break.
QString display_text(const std::string& caption);

// Frame of a label: draws it and returns the rectangle left inside it.
QRect draw_frame(QPainter& p, QRect r, int border, int edge);

}  // namespace ui::detail
