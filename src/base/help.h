#pragma once
// The operator's manual ("Podręcznik operatora") in a window of the program, and the
// tooltips of the window's controls.
#include <string>
#include <vector>

#include "ui/ui.h"

// The manual's main file: in $TARYFIK_PODRECZNIK, beside the program (a build), else in the
// installed documentation; empty when none is there.
std::string plik_podrecznika();

// Opens (or raises) the manual's window at a section ("" for the beginning). Without the
// manual it says where it was looked for.
void pokaz_pomoc(const std::string& rozdzial = "");

// The section of the manual that explains a control, or the window it is on (l null).
std::string rozdzial_pomocy(const ui::Surface& s, const ui::Label* l);

// What a click, a right click and the wheel do on a control; null for a label that is no control.
const char* podpowiedz(const ui::Label& l);

// Every section a control or a window points at.
std::vector<std::string> rozdzialy_pomocy();

// For tests: the manual's window when open, the section it was last asked for.
QWidget* okno_pomocy();
const std::string& ostatni_rozdzial_pomocy();
