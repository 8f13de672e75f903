#pragma once
// The shell's side of the window system: the Qt application on demand, the second-copy
// question, the main window's presence and the one-event wait of the main loop.
#include <string>

// Creates the Qt application when none exists yet (only when a window is needed).
void zapewnij_aplikacje();
// Qt's own Polish texts for the standard dialogs and buttons. False when they are not installed.
bool zaladuj_tlumaczenia_qt();
// Asks whether to start another copy. True: go on ("TAK", or no window left).
bool zapytaj_o_kolejna_kopie();
void pokaz_okno_glowne();
bool okno_glowne_otwarte();
// One blocking wait that returns after events were dispatched.
void czekaj_na_zdarzenie();
// Closes the hidden print window of the price tags, when there is one.
void zamknij_okno_druku();
// Full path of the running executable.
std::string sciezka_programu(const char* argv0);
