#pragma once
// "Drukuj zmienione": the tags of every product and set whose price changed since the version
// last sent to the register (or since a chosen day), listed with their count, printed as one
// job or saved as one RTF file on the Desktop.
#include <string>
#include <vector>

#include "history/changed_tags.h"
#include "core/dates.h"

// Opens the window on the changes since the version last sent.
void drukuj_zmienione();
// The same since the start of `day` (the date chooser's pick).
void zmienione_od(core::Day day);
// Buttons of the window: 0 "Drukuj", 1 "Zapisz", 2 "Zmienione od ...", 3 "Zamknij",
// 4 "Odznacz wszystkie" / "Zaznacz wszystkie", 5 "Dodaj pozycję..." (the search picks one).
// Each entry of the list has a tick, all ticked at first; only the ticked ones are printed or saved.
void ezmienionekey_Click(int index);

// The tags listed now.
const std::vector<history::ChangedTag>& zmienione_cenowki();
// "cenowki-zmienione-YYYY-MM-DD.rtf" in the desktop folder.
std::string plik_zmienionych(core::Day day);

// The window closed and forgotten, as at the start.
void reset_tags_window();
