#pragma once
// Scrolling of the list: the shown page's vertical place, the scroll bar that follows it.

// Page offset after one wheel notch on a page of `rows` rows (pixels, 0 = top).
int scrolled_offset(int offset, int rows, int delta);
// Scroll-bar value that shows the offset, and the lowest offset a page of `rows` allows.
int bar_value(int offset);
int lowest_offset(int rows);

// Moves the shown page `page` by one wheel notch (sign of delta) and the bar with it.
void przewin_o_krok(int page, int delta);
// The scroll bar moved: the shown page follows.
void przewin_Change();
// Puts the shown page at the top and sets the scroll bar's range for it (category switch).
void przewin_na_gore(int page);
