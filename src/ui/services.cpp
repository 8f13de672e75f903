// Popups, waits, the file dialog, fonts and the other platform services.
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFont>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <map>
#include <tuple>

#include "core/split.h"
#include "ui/internal.h"

namespace ui {

namespace {

// Runs the program's modal moments and hands out its fonts. Popups, waits and the file dialog
// consult one shared State: with scripting on, popups and the file dialog record the request and
// take a queued answer, otherwise they open real Qt menus and dialogs. Waits turn the event loop
// under an event filter on the whole application, installed before the loop and removed after it.
// The state takes its platform defaults at its first use with an application object, so settings
// belong after that object is created.
bool offscreen()
{
    QString p = QGuiApplication::platformName();
    return p == QLatin1String("offscreen") || p == QLatin1String("minimal");
}

struct State {
    bool init = false;
    Script script;
    double wait_scale = 1.0;
    QPointer<QWidget> main_window;
};

// The platform name is known only once the application object exists, so earlier calls return
// plain defaults and leave init false. The first call with qApp then sets script.on and
// wait_scale, replacing values stored before it.
State& state()
{
    static State s;
    if (!s.init && qApp) {
        s.init = true;
        s.script.on = offscreen();
        s.wait_scale = offscreen() ? 0.0 : 1.0;
    }
    return s;
}

// Drops operator input while a wait runs, so no handler starts inside another.
class InputBlocker : public QObject {
public:
    // Installed on qApp, this sees events for every widget before the widget does, and true ends
    // their delivery. Paints and timers fall to the default case, so the screen stays alive during
    // a wait. Close events pass too; Surface::closeEvent refuses them by asking detail::waiting().
    bool eventFilter(QObject*, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: return true;
        default: return false;
        }
    }
};

}  // namespace

Script& script() { return state().script; }
bool scripted() { return state().script.on; }

// At 0, wait() only turns the event loop once, hide_on_input() hides at once and wait_for_input()
// returns without blocking.
void set_wait_scale(double scale) { state().wait_scale = scale < 0 ? 0 : scale; }
double wait_scale() { return state().wait_scale; }

std::vector<std::string> popup_entries(const std::string& text)
{
    std::vector<std::string> out;
    for (std::string_view entry : core::split(text, '|')) out.emplace_back(entry);
    return out;
}

int popup(const std::string& text) { return popup(popup_entries(text)); }

int popup(const std::vector<std::string>& entries)
{
    // An empty answer queue reads as a dismissed menu, -1, so a script without answers never
    // blocks here.
    if (scripted()) {
        script().popups_shown.push_back(entries);
        if (script().popup_answers.empty()) return -1;
        int a = script().popup_answers.front();
        script().popup_answers.pop_front();
        return a;
    }
    QMenu menu(QApplication::activeWindow());
    for (size_t i = 0; i < entries.size(); ++i) {
        // A separator adds no action but still uses up its index: in "A|-|B", choosing B returns
        // 2.
        if (entries[i] == "-") {
            menu.addSeparator();
            continue;
        }
        QString t = QString::fromStdString(entries[i]);
        t.replace(QLatin1Char('&'), QLatin1String("&&"));  // plain text, no accelerators
        // QMenu would show text after a tab in its shortcut column.
        t.replace(QLatin1Char('\t'), QLatin1Char(' '));
        QAction* a = menu.addAction(t);
        a->setData(int(i));
    }
    QAction* chosen = menu.exec(QCursor::pos());
    return chosen ? chosen->data().toInt() : -1;
}

void process_events()
{
    // ExcludeUserInputEvents only postpones window-system input; the filter also drops input
    // events posted inside the application.
    InputBlocker blocker;
    qApp->installEventFilter(&blocker);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    qApp->removeEventFilter(&blocker);
}

namespace {
// A count rather than a flag, because a timer or queued call run by one wait may start another.
// process_events() does not raise it.
int g_waiting = 0;
}

bool detail::waiting() { return g_waiting > 0; }

void wait(int ms)
{
    // The script gets the unscaled time, even when the wait itself is cut to nothing.
    if (scripted()) script().waits.push_back(ms);
    // Rounds to the nearest millisecond: 25 ms at scale 0.5 gives 12.5 + 0.5, so 13.
    int scaled = int(ms * wait_scale() + 0.5);
    if (!qApp) return;
    // The destructor lowers the count on leaving the function, also when an exception passes
    // through.
    struct Depth {
        Depth() { ++g_waiting; }
        ~Depth() { --g_waiting; }
    } depth;
    InputBlocker blocker;
    qApp->installEventFilter(&blocker);
    if (scaled <= 0) {
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    } else {
        QEventLoop loop;
        QTimer::singleShot(scaled, &loop, &QEventLoop::quit);
        loop.exec();
    }
    qApp->removeEventFilter(&blocker);
}

namespace {

class HideOnInput : public QObject {
public:
    explicit HideOnInput(QWidget* w) : w_(w) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // The press that hides the widget is swallowed, so it does not also act on what lies
        // below. Once the widget is hidden or gone, presses pass through.
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::MouseButtonPress) return false;
        if (!w_ || !w_->isVisible()) return false;
        w_->hide();
        return true;
    }

private:
    QPointer<QWidget> w_;
};

}  // namespace

void hide_on_input(QWidget* w)
{
    if (!qApp || !w) return;
    if (wait_scale() <= 0) {
        w->hide();
        return;
    }
    HideOnInput filter(w);
    qApp->installEventFilter(&filter);
    // Handlers run inside the loop and may delete the widget; the guarded pointer then turns null
    // and ends the loop.
    QPointer<QWidget> alive = w;
    while (alive && alive->isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qApp->removeEventFilter(&filter);
}

namespace {

class AnyInput : public QObject {
public:
    bool pressed = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress && e->type() != QEvent::MouseButtonPress) return false;
        pressed = true;
        return true;
    }
};

}  // namespace

void wait_for_input()
{
    if (scripted()) script().waits.push_back(kUntilInput);
    if (!qApp || wait_scale() <= 0) return;
    AnyInput filter;
    qApp->installEventFilter(&filter);
    // With no top-level widget left no press could arrive, so the loop ends then too.
    while (!filter.pressed && !QApplication::topLevelWidgets().isEmpty())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    qApp->removeEventFilter(&filter);
}

std::string open_file_dialog(const std::string& title, const std::string& folder, const std::string& filter,
                             const std::string& proposed)
{
    if (scripted()) {
        script().file_dialogs_shown.push_back(title);
        // An empty string means cancelled, as it does for the real dialog below.
        if (script().file_answers.empty()) return "";
        std::string a = script().file_answers.front();
        script().file_answers.pop_front();
        return a;
    }
    std::unique_ptr<QFileDialog> d = make_open_file_dialog(title, folder, filter, proposed);
    if (d->exec() != QDialog::Accepted || d->selectedFiles().isEmpty()) return "";
    return d->selectedFiles().first().toStdString();
}

namespace {

// The dialog's "Rodzaj" column: without a MIME database every file would be "unknown".
class FileKinds : public QFileIconProvider {
public:
    QString type(const QFileInfo& info) const override
    {
        if (info.isDir()) return QStringLiteral("Folder");
        const QString suffix = info.suffix().toUpper();
        // Only the last extension counts: "a.tar.gz" gives "Plik GZ".
        return suffix.isEmpty() ? QStringLiteral("Plik") : QStringLiteral("Plik ") + suffix;
    }
};

}  // namespace

std::unique_ptr<QFileDialog> make_open_file_dialog(const std::string& title, const std::string& folder,
                                                   const std::string& filter, const std::string& proposed)
{
    // The dialog does not own its icon provider, so this one is static to outlive the dialogs
    // handed to callers.
    static FileKinds kinds;
    QString f = QString::fromStdString(filter);
    // As a wildcard, "*.*" would leave out names without a dot.
    if (f.isEmpty() || f == QLatin1String("*.*")) f = QStringLiteral("*");
    // Climbs from a missing folder to the nearest existing one: for /a/b/c with only /a present,
    // it starts in /a. The root check ends the climb.
    QString start = QDir(QString::fromStdString(folder)).absolutePath();
    while (!QFileInfo(start).isDir() && !QDir(start).isRoot()) start = QFileInfo(start).absolutePath();
    auto d = std::make_unique<QFileDialog>(main_window(), QString::fromStdString(title), start, f);
    // The platform's own dialog would not use the icon provider set next.
    d->setOption(QFileDialog::DontUseNativeDialog);
    d->setIconProvider(&kinds);
    d->setFileMode(QFileDialog::ExistingFile);
    d->setAcceptMode(QFileDialog::AcceptOpen);
    d->setDirectory(start);
    if (!proposed.empty()) d->selectFile(QString::fromStdString(proposed));
    return d;
}

void bring_to_front(QWidget* w)
{
    if (!w) return;
    w->show();
    w->raise();
    w->activateWindow();
}

int shift_state()
{
    // A scripted value of 0 or more wins over the keyboard, even when scripting is off.
    if (script().shift >= 0) return script().shift;
    if (!qApp) return 0;
    return detail::shift_bits(QGuiApplication::queryKeyboardModifiers());
}

void set_main_window(QWidget* w) { state().main_window = w; }

QWidget* main_window()
{
    // The guarded pointer turns null when the window is destroyed, and the lookup by name takes
    // over.
    if (state().main_window) return state().main_window.data();
    return try_surface("efrm1", 0);
}

// ---- fonts ----------------------------------------------------------------------------

namespace {

// Matching ignores case and outer blanks; an unlisted name is returned exactly as given.
QString family_for(const std::string& name)
{
    QString n = QString::fromStdString(name).trimmed().toLower();
    if (n.isEmpty() || n == QLatin1String("arial") || n == QLatin1String("ms sans serif"))
        return QStringLiteral("Liberation Sans");
    if (n == QLatin1String("comic sans ms")) return QStringLiteral("Comic Neue");
    if (n == QLatin1String("arno pro")) return QStringLiteral("Liberation Serif");
    return QString::fromStdString(name);
}

}  // namespace

void register_fonts()
{
    // Fonts from font_for() already carry the mapped family; these entries serve fonts created
    // directly under the old names.
    QFont::insertSubstitution(QStringLiteral("comic sans ms"), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue"));
    QFont::insertSubstitution(QStringLiteral("arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Arno pro"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("arno pro"), QStringLiteral("Liberation Serif"));
    // Controls that name no font (menus, message and table windows, text boxes before their
    // look is set) take the main window's default font too, and no other font is loaded for them.
    QApplication::setFont(font_for("", 0, false));
}

QFont font_for(const std::string& name, int points, bool bold)
{
    // Default font of controls that name none: 8 points.
    static std::map<std::tuple<std::string, int, bool>, QFont> cache;
    // The key holds the arguments as given, so sizes 0 and 8 get separate entries for equal fonts.
    auto key = std::make_tuple(name, points, bold);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    QFont f(family_for(name));
    int pt = points > 0 ? points : 8;
    // Adding 36, half of 72, rounds to nearest: 8 points give 804 / 72 = 11 pixels.
    // Surface::paintEvent reads pixelSize() to shrink text, which needs a size set in pixels.
    f.setPixelSize((pt * 96 + 36) / 72);  // points at 96 dpi, as the layout assumes
    f.setBold(bold);
    cache.emplace(key, f);
    return f;
}

namespace {
class AfterPaint : public QObject {
public:
    AfterPaint(QObject* parent, std::function<void()> then) : QObject(parent), then_(std::move(then)) {}

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The filter sees the event before the widget paints, so the callback goes through a zero
        // timer to run after it. Removing the filter first makes this happen once. The filter is
        // the timer's context and the widget's child, so if the widget dies early the callback is
        // dropped.
        if (e->type() == QEvent::Paint) {
            o->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                then_();
                deleteLater();
            });
        }
        return false;
    }

private:
    std::function<void()> then_;
};
}  // namespace

bool after_paint(QWidget* w, std::function<void()> then, const char* name)
{
    if (!w) return false;
    // A name allows one pending callback per widget; a second request is refused and its callback
    // discarded. The name stays taken while the callback runs, since the filter is deleted only
    // afterwards. Without a name, each call adds its own.
    if (name && w->findChild<QObject*>(QString::fromUtf8(name), Qt::FindDirectChildrenOnly)) return false;
    auto* wait = new AfterPaint(w, std::move(then));
    if (name) wait->setObjectName(QString::fromUtf8(name));
    w->installEventFilter(wait);
    return true;
}

}  // namespace ui
