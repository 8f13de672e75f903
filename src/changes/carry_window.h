#pragma once
// "Przenieś zmiany do innych kas...": the current register's changes since its last export,
// the other registers to carry them to, what to carry, a preview per register, and
// "Zastosuj" that writes each register's working files.
#include <string>
#include <vector>

namespace changes {

// The outcome of "Zastosuj" for one register.
struct PrzeniesienieKasy {
    std::string firma, kasa;
    bool zapisano = false;  // its working files were replaced
    std::string opis;       // "zmieniono 3 pozycje, pominięto 1 pozycję", or why nothing was written
};

// Builds the window for the current register (its catalogue saved first) and waits for the
// operator. Scripted (tests): the next entry of ui::script().window_answers presses a button
// (0 "Zastosuj", 1 "Anuluj"; none: Escape). What "Zastosuj" did, per register ticked.
std::vector<PrzeniesienieKasy> przenies_zmiany();

// The parts, for tests: the window built and not shown (false when there is no current
// register); then the boxes and keys are clicked by name:
//   eprzenies_kasa (index: the register's entry 1..9), eprzenies_co (0..3), eprzenieskey (0, 1).
bool przeniesienie_buduj();
// The lines of the changes list and of the preview ("group" unindented, rows indented by two
// blanks, cells joined by " | "), and the line above the changes.
std::vector<std::string> wiersze_zmian_do_przeniesienia();
std::vector<std::string> wiersze_podgladu_przeniesienia();
std::string opis_przeniesienia();
// What the last "Zastosuj" did.
const std::vector<PrzeniesienieKasy>& wynik_przeniesienia();

// The window closed and forgotten, as at the start.
void reset_carry_window();

}  // namespace changes
