#pragma once
// The price list through a spreadsheet: "Eksportuj do arkusza" and "Importuj z arkusza" of the
// operations menu.
#include <string>

// Writes `cennik <firma> <kasa> YYYY-MM-DD.csv` to the desktop folder and says where; the
// file's path, or "" when it could not be written (the operator is told why).
std::string eksportuj_do_arkusza();

// Asks for a sheet, reads it, and when it has no problem shows the review of its changes;
// "Zastosuj" takes them into the working files.
void importuj_z_arkusza();
// The same for a chosen file.
void importuj_arkusz(const std::string& path);
