#pragma once
#include "core/result.h"

// Probe of the server for the current register, and synchronisation of its catalogue.

// Level reached: 0 no login, 1 logged in, 2 company folder, 3 company marker,
// 4 register folder, 5 register marker. In: -1 leaves the session open. The session starts
// anew in `s`, for the steps that follow on it.
struct Sesja;
void sprawdz_serwer(Sesja& s, int& status);

// Level reached: 0..3 as above, 4 register marker, 5 "produkty.new" and "menu.new" sent.
// Failed: its first failed step, for the caller to tell (okno_bledu, powod_odmowy).
core::Result synchronizuj(int& status);

// Repaints and activates the main window after a synchronisation; the window code
// installs the routine that does it.
void odswiez_okno_glowne();
void ustaw_odswiez_okno_glowne(void (*routine)());
