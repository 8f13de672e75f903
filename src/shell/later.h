#pragma once
// Calls of the shell into subsystems that are built elsewhere. Each group is defined by its
// own folder; until that folder defines it, later.cpp holds an empty stand-in. When a folder
// lands its own definition, its stand-in here is deleted.
#include <string>

// src/window: main window build and category switch.
void buduj_okno();
void emeni_Click(int k);
extern int biezaca_kategoria;
// Caption of the register button, element 3 of edata.
void ustaw_przycisk_kasy(const std::string& caption);

// Filters and price groups.
void filtr4_disp(int mode);
void przebuduj_liste();

// Price editing: the view mode switch.
void ustaw_tryb(int mode);

// Price tags: the preview's command routine.
void podglad_polecenie(const std::string& command, const std::string& first, const std::string& second);

// src/server: probe and synchronisation, the settings window, the status report level.
void synchronizuj(int& status);
extern int kasa_potwierdzona;
extern int zadanie_raportu;
void okno_serwera_przelacz(int marks, const std::string& command);
// The two text boxes of the server settings window (company, register).
std::string tekst_okna_serwera(int index);
