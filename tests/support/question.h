#pragma once
// Where the yes/no question draws its text: the window rendered with the text and without it,
// the pixels that differ bounded. Shows the question (the main window shown first, when
// there is one, as it bounds the question's width).
#include <QImage>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <string>

#include "base/messages.h"
#include "ui/ui.h"

inline QRect question_text_rect(const std::string& text)
{
    if (QWidget* main = ui::main_window()) main->show();
    pytanie(text);
    ui::Surface& s = ui::surface("frm16");
    const QImage with = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ui::Label& t = ui::label("ptekst");
    const std::string caption = t.caption;
    t.caption.clear();
    const QImage without = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
    t.caption = caption;
    s.hide();
    int left = with.width(), right = -1, top = with.height(), bottom = -1;
    for (int y = 0; y < with.height() && with.size() == without.size(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (with.pixel(x, y) != without.pixel(x, y)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The text lies inside the window's frame and above its keys.
inline ::testing::AssertionResult question_drawn_inside(const std::string& text)
{
    const QRect r = question_text_rect(text);
    const ui::Surface& s = ui::surface("frm16");
    const QRect room(5, 5, s.width() - 10, ui::label("ptak").y - 5);
    if (r.isEmpty()) return ::testing::AssertionFailure() << "no text drawn";
    if (room.contains(r) && ui::label("pnie").x + ui::label("pnie").w <= s.width())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "text at " << r.left() << ".." << r.right() << " x " << r.top() << ".."
                                         << r.bottom() << ", room " << room.left() << ".." << room.right() << " x "
                                         << room.top() << ".." << room.bottom();
}
