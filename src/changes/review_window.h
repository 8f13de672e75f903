#pragma once
// The review window: refusals in red, warnings in orange, then the changes by group, and a
// row of buttons that the caller chooses. It waits for the operator's answer.
#include <string>
#include <vector>

#include "history/review.h"

namespace changes {

enum class Wynik { Wyslij, Zastosuj, Pomin, Anuluj, AnulujWszystko };

struct Przycisk {
    std::string napis;
    Wynik wynik = Wynik::Anuluj;
    bool wstrzymany_przez_odmowe = false;  // disabled while a refusal stands
};

// "Wyślij do kasy" (held back by refusals) and "Anuluj".
std::vector<Przycisk> przyciski_wysylki();

// Shows the review and waits: the answer is the chosen button's result, `po_escape` for
// Escape. Scripted (tests): the window is built but not shown, and the next entry of
// ui::script().window_answers presses that button (a disabled one, -1 or none: Escape).
Wynik pokaz_przeglad(const std::string& tytul, const std::string& opis, const history::Review& r,
                     const std::vector<Przycisk>& przyciski, Wynik po_escape = Wynik::Anuluj);

// The window's list, for tests: every line as its cells joined by " | ", groups unindented,
// their rows indented by two blanks; colours of the group lines by name.
std::vector<std::string> wiersze_przegladu();

// The window closed and forgotten, as at the start.
void reset_review_window();

}  // namespace changes
