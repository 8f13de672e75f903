#include "changes/modal.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>

namespace changes {

namespace {

// The frame around a window's contents: its own once shown, else the main window's, as the
// same window manager draws both.
QMargins frame_of(const QWidget* w, const QWidget* main)
{
    const QWidget* f = w->isVisible() ? w : main;
    const QRect outer = f->frameGeometry(), inner = f->geometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// Over the middle of the main window and, frame included, wholly inside it and on its screen.
void place_over(QWidget* w, QWidget* main)
{
    QRect area = main->frameGeometry();
    if (QScreen* screen = main->screen()) area = area.intersected(screen->availableGeometry());
    const QMargins m = frame_of(w, main);
    const QSize frame = w->size().grownBy(m);
    QPoint at = area.center() - QPoint(frame.width() / 2, frame.height() / 2);
    at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - frame.width())));
    at.setY(std::clamp(at.y(), area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())));
    // move() places a window by its frame.
    w->move(at);
}

}  // namespace

void key_look(ui::Label& l, bool enabled, bool main)
{
    l.align = ui::Align::Center;
    l.font = "arial";
    l.font_size = 12;
    l.bold = true;
    l.border = 1;
    l.edge = 1;
    l.enabled = enabled;
    l.back = !enabled ? ui::rgb(200, 200, 200) : main ? ui::rgb(100, 255, 100) : ui::rgb(240, 240, 240);
    l.fore = enabled ? ui::rgb(0, 0, 0) : ui::rgb(140, 140, 140);
}

void centre_on_main(QWidget* w)
{
    QWidget* m = ui::main_window();
    if (!m || !m->isVisible()) return;
    place_over(w, m);
}

ui::Surface* window_over_main(const char* name, const std::string& title, int w, int h, ui::Rgb back)
{
    ui::Surface* s = ui::create_window(name, 0, title, 0, 0, w, h, back);
    s->setFixedSize(w, h);
    if (QWidget* main = ui::main_window()) {
        s->setParent(main, Qt::Dialog);
        s->setWindowModality(Qt::WindowModal);
        place_over(s, main);
    }
    s->setWindowTitle(QString::fromStdString(title));
    return s;
}

int next_window_answer()
{
    auto& q = ui::script().window_answers;
    if (q.empty()) return -1;
    int k = q.front();
    q.pop_front();
    return k;
}

void show_and_wait(ui::Surface* s, const bool& done)
{
    centre_on_main(s);
    s->show();
    ui::bring_to_front(s);
    QPointer<ui::Surface> alive = s;
    while (!done && alive && alive->isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (alive) alive->hide();
}

}  // namespace changes
