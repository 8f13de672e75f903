#pragma once
// The application connects the layers: what a lower folder asks of a higher one goes through
// a hook set here, and the main window's own events reach their handlers.

// Every hook of the lower folders: the catalogue's reader and writer, the window and price
// editing. Once per program (and per test program).
void podlacz_warstwy();

// The handlers of price editing's controls and the main window's close.
void podlacz_obsluge();
