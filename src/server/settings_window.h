#pragma once
// The server settings window efrm4: company and register names, their check against the
// server, and the colour of the main window's register button.
#include <string>

// "set" creates the window (hidden, red) or, when it exists, hides it and resets its look;
// "red" and "green" rebuild the contents and show it; "off" hides it.
// marks: 0 none, 1 company "Ok", 2 register "Ok", 3 both.
void okno_serwera_przelacz(int marks, const std::string& command);
// Creates or places every control and refills the texts from the current register entry.
void okno_serwera(int marks);
// Enter in a text box: check the typed names against the server and show the result.
void eserwertekstB_KeyDown(int index, int key);
// Checks the typed names against the server and shows the result.
void sprawdz_w_oknie_serwera();
// A key of "Szyfrowanie:": 0 none, 1 TLS, 2 TLS on its own port; kept for the data folder.
void eserwerszyfr_Click(int index);
// "Zaufaj nowemu kluczowi": the kept key of the host is forgotten and the server checked, so
// that its certificate is shown and asked about.
void eserwerklucz_Click();
// Colours the register button: loaded 1 when both catalogue files were read.
void pokaz_polaczenie(int loaded);
// The text of box 0 (company) or 1 (register).
std::string tekst_okna_serwera(int index);
// Empties both text boxes.
void wyczysc_okno_serwera();
// The window shows.
bool okno_serwera_otwarte();
