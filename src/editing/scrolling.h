#pragma once
// The wheel over the list pages, wheel editing of the current row, the
// price-step popup's wheel, Enter on a page, clicks beside the rows and the up-down control.

// page: the page's index; x, y twips relative to the page; delta 120 per notch.
void ww_MouseWheel(int page, int shift, int delta, int x, int y);
// x, y twips relative to the viewport.
void efrm3_MouseWheel(int shift, int delta, int x, int y);
// x, y twips relative to the main window.
void efrm1_MouseWheel(int shift, int delta, int x, int y);
void ww_KeyPress(int page, int key);
void ww_Click(int page);
void upa_UpClick();
void upa_DownClick();
