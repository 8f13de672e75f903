#pragma once
// State of price editing: the side-panel field being edited, the wheel steps and the
// list's scroll position.

struct EditingState {
    int ostatni_krok = 0;           // krok_ceny when a row was last clicked
    int pole_biezace = 0;           // side-panel field selected (panel index - 20), 0 none
    int skladnik_biezacy = 0;       // component row selected (1..9), 0 none
    int krok_roznicy = 10;          // wheel step with Ctrl+Alt, grosze
    int krok_edycji = -1;           // step edited over the price-step popup; -1 before first use
    int przesuniecie_listy = 0;     // vertical place of the shown page, pixels (0 top, < 0 up)
    int reszta_kolka = 0;           // wheel delta short of a whole notch
    int pozycja_maksimum = 0;       // item whose maximum price the box etc edits
};

extern EditingState edycja;

// Back to the start values (tests).
void reset_edycji();

// Registers the handlers of the list cells, the side panel, the pages, the viewport, the
// scroll bar, the up-down control and the mode labels.
void podlacz_edycje();
