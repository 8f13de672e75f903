#pragma once
// The side panel below the list (eedit labels) and the switch between editing and
// price-tag printing.
#include "catalogue/catalogue.h"

// Click on panel label k.
void eedit_MouseDown(int k, int button, int shift, int x, int y);
// Enable or disable the panel's labels; off also hides the editors eta, etb, etc.
void eedit_on();
void eedit_off();
// Copies the panel's value lines into item n (item pages) or slot n (set page).
void zapisz_pole(int n);
// Applies a view mode: editing shows the panel and "Serwer", printing locks editing and shows
// "Drukuj" and the price-tag panel; Other is only stored.
void ustaw_tryb(ViewMode mode);
// "Edytowanie" and "Drukowanie".
void end_druk_Click();
void end_druk2_Click();
