#pragma once
#include <string>

// Writes both catalogue files in mode "edit", "fix" or "fixex".
// False when the writer refuses or a file cannot be written; nothing half-written is left.
bool zapisz_katalog(const std::string& mode);

void rodzaj_na_opcje(int item, int sale_mode);
int opcja_na_rodzaj(int item);
