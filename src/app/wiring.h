#pragma once
// The application connects the layers: what a lower folder asks of a higher one goes through
// a hook set here, and the main window's own events reach their handlers.

// The hooks of the reader, the list and price editing. Once per program (and per test program).
void podlacz_warstwy();

// The handlers that live above the window: saving's failure messages, price editing and the
// main window's close.
void podlacz_obsluge();
