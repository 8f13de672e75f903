#pragma once
// Saving the price list: a failed write is always told, and a damaged catalogue is kept
// aside before the register opens on it.
#include <ctime>
#include <string>
#include <string_view>

struct CatalogueDamage;

// "Nie udało się zapisać cennika: " + file + " (" + reason + ")", and a debug line.
void powiedz_o_bledzie_zapisu(const std::string& file, int error);

// Another local file of the price list, written atomically or its failure told as above
// (the file named without its folder).
bool zapisz_lub_powiedz(const std::string& path, std::string_view bytes);

extern const char* const kPytanieZamknac;

// The name of the copy kept of a damaged file: <name>.uszkodzony-YYYYMMDD-HHMMSS (local time).
std::string nazwa_kopii_uszkodzonego(const std::string& file, std::time_t when);

// The current register's catalogue was read with damage in it: keeps a copy of the damaged
// file beside it, names the file and the problem and asks "Otworzyć mimo to?". Nothing is
// written meanwhile. False for "NIE": the register closed, the catalogue in memory emptied.
bool przyjmij_uszkodzony(const CatalogueDamage& damage);
