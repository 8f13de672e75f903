#pragma once
// The operator's message windows. All single-instance and above the program's windows.
#include <functional>
#include <string>
#include <vector>

class QWidget;

// Information window for a progress note; returns after its 1099 ms wait and closes.
void komunikat(const std::string& text);
// The same window for a failure or the result of what the operator asked for: it stays until
// a key or a mouse button is pressed (the window waits for it).
void komunikat_wynik(const std::string& text);
// Persistent window; "end" closes it; a second call replaces the text.
void komunikat_staly(const std::string& text);
// Strip on a window at x, y, w, h (pixels of that window); "end" removes it.
// parent null: the main window. It lies above the window's child windows.
void komunikat_xy(const std::string& text, int x, int y, int w, int h, QWidget* parent = nullptr);
// Yes/no question: builds the hidden window, shows a question, and the two answers.
void buduj_pytanie();
void pytanie(const std::string& text);
void ptak_Click();
void pnie_Click();

// State of the yes/no question.
struct KomunikatyState {
    int odpowiedz_tak = 0;         // 1 once "TAK" answered the question
    bool koniec_zadany = false;    // "NIE" asked for the end of the program
    bool tylko_odpowiedz = false;  // while an ordinary question is open, "NIE" only answers it
};
extern KomunikatyState komunikaty;

// Back to the start values, the record of shown messages emptied (tests).
void reset_komunikatow();

// Runs window events until the question is answered or its window is gone. False when the
// answer was "NIE" (the end-of-program hook has then run). Scripted: takes the next queued
// answer of ui::script().question_answers; none queued counts as the window being gone.
bool czekaj_na_odpowiedz();

// An ordinary question: shows it and waits; true for "TAK". "NIE", or the window gone without
// an answer, is false and ends nothing.
bool zapytaj(const std::string& text);

// "NIE" ends the program: it quits the application (nothing when scripted). Tests may put
// another end in its place. end_requested() tells whether it was asked for.
void set_program_end_for_tests(std::function<void()> end);
bool end_requested();

// The question text as shown: CR LF in front below 48 characters, another below 24
// (CR LF counts as two characters).
std::string tekst_pytania(const std::string& text);
// Width of the information window for a text: 18 per character + 50, at least 400.
int szerokosc_komunikatu(const std::string& text);

// Every message shown, for tests: kind is "komunikat", "staly", "xy" or "pytanie";
// w, h the window's (or strip's) size, x, y the strip's place.
struct ShownMessage {
    std::string kind;
    std::string text;
    int x = 0, y = 0, w = 0, h = 0;
    bool stays = false;  // "komunikat" kept until a key or a click
};
std::vector<ShownMessage>& shown_messages();
