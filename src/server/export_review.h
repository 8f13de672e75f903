#pragma once
// The review before "Zapisz i eksportuj ceny do kasy": what is about to be sent against the
// version last sent to the register (the history's, else the server's copy).
#include <string>
#include <string_view>

#include "history/review.h"

struct Catalogue;

// The comparison the review uses; `before_ok` false when there is none.
struct ExportComparison {
    bool before_ok = false;
    history::Snapshot before;
    bool opisy = false;  // `before` carries the descriptions of its version: compare them too
    std::string opis;    // the window's line above the list
};

// What the current register last received: the history's last sent version; without one the
// server's copy of the working files (read, not a hand-over); else none.
ExportComparison porownanie_eksportu();

// The review of the catalogue `k` as it would be saved now, against `c`.
history::Review przeglad_eksportu(const Catalogue& k, const ExportComparison& c);

// Shows the review of the current register; true when the operator chose "Wyślij do kasy".
bool przejrzyj_przed_wyslaniem();
