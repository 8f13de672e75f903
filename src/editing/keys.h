#pragma once
// The main window's keys. Up/Down move the current row and Page Up/Down a page of rows,
// scrolled into view; Enter types the current row's price; Escape cancels what is open;
// Alt+1..Alt+7 choose the category pages from the top, Alt+0 the sets; Ctrl+E and Ctrl+D
// the editing and printing modes; Ctrl+F opens the search; Ctrl+P prints the current tag; Alt+S opens the server
// operations; Ctrl+K the register list; Ctrl+Z takes back the last price edit and Ctrl+Y
// (or Ctrl+Shift+Z) makes it again.

// One key of the main window: key code as the ui layer gives it (13 Enter, 27 Escape,
// 33/34 Page Up/Down, 38/40 Up/Down, '0'..'9', 'A'..'Z'), shift bits 1 Shift, 2 Ctrl, 4 Alt.
// True when the key did something here.
bool klawisz_okna(int key, int shift);

// Registers klawisz_okna on the main window, the viewport and the pages.
void podlacz_klawisze();
