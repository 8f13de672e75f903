#pragma once
// Category switch, list reset and the in-place text box.

// The category (page) last chosen, 1..8; other handlers pass it back to emeni_Click to
// redraw the current page.
extern int biezaca_kategoria;

// Connects the main window's own events (category buttons, background click, close,
// in-place text box) to their handlers. Run once per main window.
void podlacz_zdarzenia_okna();

void etc_LostFocus();
void etc_KeyPress(int key);
