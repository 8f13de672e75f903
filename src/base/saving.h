#pragma once
// Saving the price list: a failed write is always told, and a damaged catalogue is kept
// aside before the register opens on it.
#include <ctime>
#include <string>
#include <string_view>

#include "catalogue/writer.h"
#include "core/result.h"

struct CatalogueDamage;

// A failed write of the price list: "Nie udało się zapisać cennika: " + file + " (" + reason + ")".
core::Result blad_zapisu(const std::string& file, int error);
// Tells the operator a failed result once: its reason in the message, its detail in the
// debug log (the reason when it has none).
void powiedz(const core::Result& r);
// blad_zapisu, told.
void powiedz_o_bledzie_zapisu(const std::string& file, int error);
// A save's result, told as an operation that saves tells it: a file that could not be
// written as powiedz_o_bledzie_zapisu; a good or refused save says nothing. Hands it back.
SaveResult powiedz_o_zapisie(SaveResult r);

// Another local file of the price list, written atomically; failed as blad_zapisu (the file
// named without its folder), for the caller to tell.
core::Result zapisz_plik(const std::string& path, std::string_view bytes);

extern const char* const kPytanieZamknac;

// The name of the copy kept of a damaged file: <name>.uszkodzony-YYYYMMDD-HHMMSS (local time).
std::string nazwa_kopii_uszkodzonego(const std::string& file, std::time_t when);

// The current register's catalogue was read with damage in it: keeps a copy of the damaged
// file beside it, names the file and the problem and asks "Otworzyć mimo to?". Nothing is
// written meanwhile. False for "NIE": the register closed, the catalogue in memory emptied.
bool przyjmij_uszkodzony(const CatalogueDamage& damage);
