#pragma once
// The side panel below the list (eedit labels) and the switch between editing and
// price-tag printing.

// Click on panel label k.
void eedit_MouseDown(int k, int button, int shift, int x, int y);
// Enable or disable the panel's labels; off also hides the editors eta, etb, etc.
void eedit_on();
void eedit_off();
// Copies the panel's value lines into item n (item pages) or slot n (set page).
void zapisz_pole(int n);
// 0 editing, 1 printing (editing locked), 2 the printing Part's third state.
void ustaw_tryb(int mode);
// "Edytowanie" and "Drukowanie".
void end_druk_Click();
void end_druk2_Click();
