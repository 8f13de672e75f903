#pragma once
// Category switch and list reset.

struct ReadBack;

// Shows list page k (1..8) with its headers, from its top, with no row current or selected;
// then saves the catalogue, reads it back and redraws the list. With `read`, the save and read
// just made: a save that gives the same bytes takes the tables read from them (moved out of
// `read`) instead of reading the files again.
void emeni_Click(int k, ReadBack* read = nullptr);
// Clears every row selection and redraws the whole list.
void reset_listy();
// A click on the main window's background.
void efrm1_Click();

// Connects the main window's own events (category buttons, background click, close) to
// their handlers. Run once per main window.
void podlacz_zdarzenia_okna();
