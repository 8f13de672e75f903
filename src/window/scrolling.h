#pragma once
// Scrolling of the list: the shown page's vertical place, the scroll bar that follows it.

// The lowest offset of a page of `rows` rows of `row_height` pixels in a viewport
// `view_height` pixels tall: its last row at the viewport's bottom (0 when all rows fit).
int lowest_offset(int rows, int row_height, int view_height);
// Page offset after one wheel notch (sign of delta), kept between lowest and 0 (pixels, 0 = top).
int scrolled_offset(int offset, int lowest, int delta);
// The scroll bar's upper end for a page whose lowest offset is `lowest`, and the value that
// shows `offset` (the upper end at the lowest offset).
int bar_maximum(int lowest);
int bar_value(int offset, int lowest);

// Moves the shown page `page` by one wheel notch (sign of delta) and the bar with it.
void przewin_o_krok(int page, int delta);
// The scroll bar moved: the shown page follows.
void przewin_Change();
// Puts the shown page at the top and sets the scroll bar's range for it (category switch).
void przewin_na_gore(int page);
// Scrolls the shown page as little as needed for its pixels y .. y + h to lie inside the
// viewport, and the bar with it.
void przewin_do(int y, int h);
