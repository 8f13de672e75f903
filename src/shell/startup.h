#pragma once
// Start-up of the editor, the restart point and the main loop.
#include <array>
#include <string>
#include <vector>

struct ShellState {
    std::string tryb_startu;      // "zatwierdz", "drukowanie" or anything else
    std::string parametr_firma;   // company and register named on the command line
    std::string parametr_kasa;
    int kasa_do_otwarcia = 0;     // register (1..9) the main loop opens next; 0 = none
    std::array<bool, 100> grupa_wypisana{};  // per-group marks of the page builder
};

extern ShellState shell;

// Program title: the main window's caption and the name of the single-instance lock.
extern const char* const kTytulProgramu;
extern const char* const kPytanieKolejnaKopia;

// Back to the state before start-up (tests).
void reset_shell();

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

// Single instance: a lock on a per-user lock file, held until the program ends.
// True when this copy holds it; false when another copy does.
std::string plik_blokady();
// Tests: use this lock file instead (empty: the per-user one).
void plik_blokady_dla_testow(const std::string& path);
bool zajmij_blokade(const std::string& path);
void zwolnij_blokade();

void inicjuj_dane();

// The unattended "zatwierdz" mode: converts parametr_firma/parametr_kasa's catalogue.
// True when both export files were written.
bool zatwierdz();

// Steps 1..8 of start-up and the first pass through the restart point. False when the
// program is to end now ("NIE", the unattended mode).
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
