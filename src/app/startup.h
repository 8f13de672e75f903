#pragma once
// Start-up of the editor, the restart point and the main loop.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "base/shell_state.h"

extern const char* const kPytanieKolejnaKopia;

// The program's arguments joined by single blanks.
std::string linia_polecen(const std::vector<std::string>& args);

struct Parametry {
    std::string firma;
    std::string kasa;
    std::string tryb;
};
// Fields at "@"; field 2 split at "/": item 1 company, 2 register, 3 start mode.
// A line of 3 characters or fewer is not read at all.
Parametry rozbierz_parametry(const std::string& linia);
void czytaj_parametry(const std::string& linia);

// The launch record line for the executable at `exe`, CR LF included, cp1250.
std::string rekord_uruchomienia(const std::string& exe);

// Single instance, two locks held until the program ends:
// - the data folder's lock file, shared by every copy on that folder whatever its session or
//   user; a lock file that cannot be opened or locked counts as held;
// - the session's lock file, whose holder makes a start on another folder ask first.
extern const char* const kFolderZajety;
extern const char* const kPlikBlokadyFolderu;
std::string plik_blokady();
// Tests: use this session lock file instead (empty: the per-user one).
void plik_blokady_dla_testow(const std::string& path);
// True when this copy now holds the lock at `path`.
bool zajmij_blokade_folderu(const std::string& path);
bool zajmij_blokade(const std::string& path);
// Releases both locks.
void zwolnij_blokade();

void inicjuj_dane();

// The program's own temporary files: a write's "<file>.tmpXXXXXX" and a fetch's
// "<file>.part", for the kinds of file it writes and fetches.
bool plik_tymczasowy_programu(const std::string& name);
// Those of them in `folder` and its register folders that are older than `wiek`, removed
// (a debug line each). Returns how many.
constexpr std::chrono::seconds kWiekPlikuTymczasowego{600};
int usun_stare_pliki_tymczasowe(const std::string& folder, std::chrono::seconds wiek);
// The settings file holds the password: only its owner reads it. Wider rights are narrowed
// to 0600 with a debug line.
void zawez_prawa_pliku_hasla(const std::string& path);
// Tests: the start-up server check instead of synchronizuj (empty: synchronizuj).
void sprawdzenie_serwera_dla_testow(std::function<void(int&)> f);

// The unattended "zatwierdz" mode: converts parametr_firma/parametr_kasa's catalogue.
// Empty when both export files were written, otherwise why not.
std::string zatwierdz();
// True when the command line asks for the unattended mode.
bool tryb_bez_okna(const std::string& linia);
// The whole unattended run: no Qt application, no window, no lock. Exit status 0 only when
// both files were written; otherwise one line on standard error and in the debug log.
int przebieg_zatwierdz(const std::string& linia, const std::string& exe);

// Start-up (state, single instance, launch record, command line, register table, window)
// and the first pass through the restart point. False when the program is to end now
// ("NIE", the folder in use, the unattended mode); shell.kod_wyjscia then holds its exit
// status.
bool start_programu(const std::string& linia, const std::string& exe);
void punkt_restartu();
// Waits for events one at a time, going back to the restart point on request, until the
// main window is closed.
void petla_glowna();
// The main window's close: saves the working catalogue. False when the save failed and the
// operator chose to stay.
bool efrm1_Close();

// The whole program.
int uruchom(int argc, char** argv);
