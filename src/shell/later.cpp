// Empty stand-ins for routines of subsystems not yet built; see later.h.
#include "shell/later.h"

// src/window
void buduj_okno() {}
void emeni_Click(int) {}
int biezaca_kategoria = 1;
void ustaw_przycisk_kasy(const std::string&) {}

// filters and price groups
void filtr4_disp(int) {}
void przebuduj_liste() {}

// price editing
void ustaw_tryb(int) {}

// src/server
int zadanie_raportu = 0;
void okno_serwera_przelacz(int, const std::string&) {}
std::string tekst_okna_serwera(int) { return {}; }
