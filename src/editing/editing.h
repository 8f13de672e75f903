#pragma once
// State of price editing: the side-panel field being edited and the wheel steps.
#include <functional>

struct EditingState {
    int ostatni_krok = 0;      // filtry.krok_ceny when a row was last clicked
    int pole_biezace = 0;      // side-panel field selected (panel::field_of), 0 none
    int skladnik_biezacy = 0;  // component row selected (1..9), 0 none
    int krok_roznicy = 10;     // wheel step with Ctrl+Alt, grosze
    int krok_edycji = -1;      // step edited over the price-step popup; -1 before first use
    int pozycja_maksimum = 0;  // item whose maximum price the box etc edits
};

extern EditingState edycja;

// Back to the start values (tests).
void reset_edycji();

// Steps of the set composition editor (sklad_zmien). The starts take a component row of the
// panel, the finishes the control of the list row clicked meanwhile.
enum class CompositionStep { ChangeStart = 1, ChangeFinish = 2, AddStart = 3, AddFinish = 4, Remove = 5 };

// What price editing asks of the layers above it; app/wiring.cpp sets them.
struct EditingHooks {
    std::function<void(CompositionStep step, int position)> change_component;  // the set editor
    // The in-place editor's event (etb_MouseDown); button 2 opens its menu.
    std::function<void(int button, int shift, int x, int y)> field_event;
    // What "Historia ceny" opens for a product (false, item number) or a set (true, slot
    // code); without it the row menu leaves the entry out.
    std::function<void(bool set, int number)> price_history;
    // "Nowy zestaw..." of the set page's row menu: a new set on menu 0..3; without it the
    // menu leaves the entry out.
    std::function<void(int menu)> new_set;
};
EditingHooks& editing_hooks();

// Registers the handlers of the list cells, the side panel, the pages, the viewport, the
// scroll bar, the up-down control and the mode labels.
void podlacz_edycje();
