#pragma once
// The fields both computers changed, one window per field: what it was, this computer's
// value and the other computer's, and which one stays.
#include <optional>
#include <vector>

#include "history/merge.h"

namespace changes {

// For each conflict in turn: true when the other computer's value is taken. nullopt when
// the operator cancelled. Scripted (tests): each window takes the next entry of
// ui::script().window_answers (0 "Zostaw moją", 1 "Weź z serwera", 2 "Anuluj"; none: Escape).
std::optional<std::vector<bool>> wybierz_w_konfliktach(const std::vector<history::Conflict>& konflikty);

// The last window's lines ("group" unindented, rows indented, cells joined by " | ").
std::vector<std::string> wiersze_konfliktu();

// The window closed and forgotten, as at the start.
void reset_conflict_window();

}  // namespace changes
