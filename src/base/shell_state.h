#pragma once
// The program-wide state of a run: how it was started and which register the main loop opens next.
#include <string>

struct ShellState {
    std::string tryb_startu;     // "zatwierdz", "drukowanie" or anything else
    std::string parametr_firma;  // company and register named on the command line
    std::string parametr_kasa;
    int kasa_do_otwarcia = 0;  // register (1..9) the main loop opens next; 0 = none
    int kod_wyjscia = 0;       // exit status when start-up ends the program
};

extern ShellState shell;

// Program title: the main window's caption and the name of the single-instance lock.
extern const char* const kTytulProgramu;

// Back to the state before start-up (tests).
void reset_shell();
