/*
 * Gives the change windows their shared behaviour: look of the keys, placing over the main window,
 * Escape and Enter, and waiting for a reply. window_over_main creates and places a window,
 * key_look or key_row dress its keys, and the main key among them installs one key filter on the
 * window. show_and_wait then runs the event loop until the caller's flag is set or the window goes
 * away.
 */
#include "changes/modal.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>

#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace changes {

namespace {

// Escape closes a change window as its close box does, Enter presses its main key. A window
// that handles its own keys keeps its Escape.
class WindowKeys : public QObject {
public:
    // The window is the filter's parent, so the filter is destroyed with it and window_ does not
    // outlive its target.
    explicit WindowKeys(ui::Surface* s) : QObject(s), window_(s) {}
    std::string key_name;
    int key_index = 0;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != window_ || e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        // Returning false hands the event on to the window; true ends it here.
        if (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        if (k->key() == Qt::Key_Escape) {
            if (ui::has_handler(window_->control_name(), ui::Ev::KeyDown)) return false;
            ui::Event ev;
            ev.name = window_->control_name();
            ev.index = window_->control_index();
            // Close handlers run before the hiding and may set cancel, which keeps the window
            // open. The key counts as handled either way.
            ui::fire(ui::Ev::Close, ev);
            if (!ev.cancel) window_->hide();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            ui::Label* key = ui::try_label(key_name, key_index);
            // The label is looked up by name at each press, so it may be gone, belong to another
            // window, or be hidden or disabled by now; Enter then passes on unused.
            if (!key || key->surface != window_ || !key->visible || !key->enabled) return false;
            ui::click(key_name, key_index);
            return true;
        }
        return false;
    }

private:
    ui::Surface* window_;
};

// The keys of the window that `main_key` lies on, put there once.
void watch_keys(const ui::Label& main_key)
{
    ui::Surface* s = main_key.surface;
    if (!s || !s->isWindow()) return;
    // An existing filter is reused, since a second one would act on the same keys. The last main
    // key dressed is the one Enter presses.
    WindowKeys* keys = nullptr;
    for (QObject* o : s->children())
        if (auto* k = dynamic_cast<WindowKeys*>(o)) keys = k;
    if (!keys) {
        keys = new WindowKeys(s);
        s->installEventFilter(keys);
    }
    keys->key_name = main_key.name;
    keys->key_index = main_key.index;
}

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
    // QRect's right() is left + width - 1, hence the + 1: an area from 0 with width 1000 and a
    // frame of 900 allow x up to 100. The inner max keeps the limits in order when the frame is
    // larger than the area; the window then sits at the left edge.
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
    // Disabled wins over main: such a key is grey, yet it is still registered for Enter and works
    // once enabled.
    l.back = !enabled ? ui::rgb(200, 200, 200) : main ? ui::rgb(100, 255, 100) : ui::rgb(240, 240, 240);
    l.fore = enabled ? ui::rgb(0, 0, 0) : ui::rgb(140, 140, 140);
    if (main) watch_keys(l);
}

void key_row(ui::Surface* s, const char* name, int x, int y, int height, int gap,
             const std::vector<std::string>& captions, const std::vector<int>& widths)
{
    // widths needs at least as many entries as captions. The first key is the main one, which
    // Enter presses.
    for (size_t i = 0; i < captions.size(); ++i) {
        ui::Label& k = ui::create_label(s, name, int(i), x, y, widths[i], height, captions[i]);
        key_look(k, true, i == 0);
        x += widths[i] + gap;
    }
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
        // setParent leaves the widget hidden, so the caller still has to show it. Without a main
        // window it stays a separate window at 0, 0.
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
    // -1 tells the caller that the script holds no further reply.
    if (q.empty()) return -1;
    int k = q.front();
    q.pop_front();
    return k;
}

// done is a reference because the handlers set it while events are processed here; a copy would
// never change. The guarded pointer turns null if the window is destroyed meanwhile, which ends
// the loop and skips the final hide.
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
