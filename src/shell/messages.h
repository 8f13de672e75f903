#pragma once
// The operator's message windows. All single-instance and above the program's windows.
#include <string>
#include <vector>

class QWidget;

// Information window; returns after its 1099 ms wait.
void komunikat(const std::string& text);
// Persistent window; "end" closes it.
void komunikat_staly(const std::string& text);
// Strip on a window at x, y, w, h (pixels of that window); "end" removes it.
// parent null: the main window.
void komunikat_xy(const std::string& text, int x, int y, int w, int h, QWidget* parent = nullptr);
// Yes/no question: true on "TAK". "NIE" ends the program where the caller says so.
void buduj_pytanie();
void pytanie(const std::string& text);
void ptak_Click();
void pnie_Click();
extern int odpowiedz_tak;

// Every message shown, for tests: kind is "komunikat", "staly", "xy" or "pytanie".
struct ShownMessage {
    std::string kind;
    std::string text;
};
std::vector<ShownMessage>& shown_messages();
