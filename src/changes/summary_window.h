#pragma once
// A window of result lines (one per register, its cells in columns) with "Zamknij".
#include <string>
#include <vector>

namespace changes {

// Shows the lines and waits for "Zamknij" or Escape. Scripted (tests): built, not shown, and
// no answer is taken.
void pokaz_podsumowanie(const std::string& tytul, const std::string& opis,
                        const std::vector<std::vector<std::string>>& wiersze);

// The lines last shown, cells joined by " | " (tests).
std::vector<std::string> wiersze_podsumowania();

// The window closed and forgotten, as at the start.
void reset_summary_window();

}  // namespace changes
