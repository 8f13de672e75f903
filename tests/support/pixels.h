#pragma once
// What the operator sees: a window's pixels as the screen holds them, and checks of what is
// drawn in a rectangle.
//
// screen() reads the platform's copy of the window (offscreen: its backing store; under X:
// the window's contents), so a part that was never repainted still shows what was drawn
// there before, and a widget that is hidden, or hidden under another, does not show at all.
// render() paints a widget afresh instead, for widgets that are not on screen.
//
//   okno_glowne()->show();
//   ui::script().popup_answers.push_back(0);
//   ui::click("filtr3", 0, 2);                            // the price-step popup, on the overlay
//   EXPECT_TRUE(pixels::drawn(ui::label("kroklabel")));    // its colour and its text are there
//   ui::click("kroklabel_c");
//   QImage img = pixels::screen(okno_glowne());
//   EXPECT_TRUE(pixels::plain(img, r, ui::rgb(170, 170, 170)));  // nothing left behind
//
// Checks of a label look at the part of it that its surface and the surface's parents let
// show; a label covered by another one on top of it is not told from one that is drawn.
//
// A failed check saves the image it looked at as a PNG in the folder named by
// PIXELS_FAILURES (default: "pixel-failures" in the current folder) and names the file.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <string>

#include "ui/ui.h"

namespace pixels {

// Runs what is pending (queued handlers, mask changes, the platform's update tick) until
// every window has painted what it asked for. Takes no fixed time.
void flush();

// After flush(): the pixels of w's rectangle as its window on screen holds them. Null when
// the window is not on screen.
QImage screen(QWidget* w);
// w with its visible children painted afresh, on screen or not.
QImage render(QWidget* w);

// Where a label or a widget lies in its top-level window.
QRect in_window(const ui::Label& l);
QRect in_window(const QWidget* w);

QColor colour(ui::Rgb c);
// Pixels of r (clipped to the image) within `tolerance` of c in each channel.
int count(const QImage& img, QRect r, QColor c, int tolerance = 8);
// The same as a share of r's pixels (0 for an empty rectangle).
double share(const QImage& img, QRect r, QColor c, int tolerance = 8);
// Pixels of r that are nearer to `ink` than to `paper`, and not within 8 of paper: drawn text
// or lines of that colour over that background, anti-aliased edges included.
int ink(const QImage& img, QRect r, QColor ink, QColor paper);

// A label is on screen as itself: its background fills most of its rectangle (unless it is
// transparent) and, when it has a caption, its text colour is drawn there.
::testing::AssertionResult drawn(const ui::Label& l);
// A label is not on screen: at most a few pixels of its rectangle show its background (or,
// for a transparent one, its text colour).
::testing::AssertionResult not_drawn(const ui::Label& l);
// A real widget is on screen as it paints itself: the screen and a fresh render of it differ
// in at most 2 % of its pixels (rounded corners show what lies below). Fails when it is
// hidden, covered by a sibling or outside its window.
::testing::AssertionResult shown(QWidget* w);
// A label's caption is drawn whole: its rectangle shows what it shows when the label is wide
// enough for any text (nothing cut with "…").
::testing::AssertionResult uncut(ui::Label& l);
// Every pixel of r is c (within tolerance): nothing is drawn or left behind there.
::testing::AssertionResult plain(const QImage& img, QRect r, QColor c, int tolerance = 8);
inline ::testing::AssertionResult plain(const QImage& img, QRect r, ui::Rgb c, int tolerance = 8)
{
    return plain(img, r, colour(c), tolerance);
}
// At least `minimum` pixels of r are c (within tolerance).
::testing::AssertionResult shows(const QImage& img, QRect r, QColor c, int minimum = 1, int tolerance = 8);
inline ::testing::AssertionResult shows(const QImage& img, QRect r, ui::Rgb c, int minimum = 1, int tolerance = 8)
{
    return shows(img, r, colour(c), minimum, tolerance);
}

// Saves img for a failure message; answers the file's path ("" when it cannot be written).
std::string keep(const QImage& img, const std::string& what);

}  // namespace pixels
