#include "updater/run.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>

#include <cmath>
#include <cstdio>

#include "updater/replace.h"
#include "updater/window.h"

namespace odnowik {

namespace {
constexpr int kFirstWait = 1099;
constexpr int kRetryWait = 2747;
constexpr int kErrorWait = 3297;
constexpr int kRestartWait = 2747;
constexpr int kTick = 200;

int scaled(int ms) { return static_cast<int>(std::lround(ms * state().wait_scale)); }
}  // namespace

UpdaterState& state()
{
    static UpdaterState s;
    return s;
}

void reset_state()
{
    UpdaterState& s = state();
    // The window has no parent to delete it, and the assignment below would drop the last pointer
    // to it.
    if (s.okno) delete s.okno.data();
    s = UpdaterState();
}

void komunikat(const std::string& text)
{
    UpdaterState& s = state();
    s.trace.push_back(text);
    if (text == "end") {
        if (s.okno) {
            s.okno->set_text(QString());
            s.okno->close();  // deletes itself
        }
        return;
    }
    if (!s.okno) {
        s.okno = new InfoWindow;
        s.okno->show();
    }
    s.okno->set_text(QString::fromStdString(text));
}

void czekaj(int ms)
{
    state().trace.push_back("czekaj " + std::to_string(ms));
    // A nested loop holds up the caller but still delivers paint and close events, which a plain
    // sleep would block.
    QEventLoop loop;
    QTimer::singleShot(scaled(ms), &loop, &QEventLoop::quit);
    loop.exec();
}

void tim_Timer()
{
    UpdaterState& s = state();
    // Ticks 1 to 100 show 0% to 99%; tick 101 lands here. The timer stops first, because czekaj
    // runs an event loop in which further ticks would enter this function again.
    if (s.licznik >= 100) {
        if (s.tim) s.tim->stop();
        komunikat("Uruchom ponownie program");
        czekaj(kRestartWait);
        komunikat("end");
        return;
    }
    komunikat("Aktualizacja systemu... " + std::to_string(s.licznik) + "%");
    ++s.licznik;
}

void uruchom(const std::string& argument, const std::string& own_path, const std::string& source)
{
    // The waits below run their own loops; the run ends by itself, not on the last window.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    if (clean_argument(argument).empty() || names_self(argument, own_path)) return;

    komunikat("Aktualizacja systemu...");
    czekaj(kFirstWait);
    std::string why;
    if (!replace_file(source, argument, &why)) {
        czekaj(kRetryWait);
        // A second failure overwrites why, so the message printed is that of the last attempt.
        if (!replace_file(source, argument, &why)) {
            std::fprintf(stderr, "odnowik: %s\n", why.c_str());
            komunikat("Błąd aktualizacji");
            czekaj(kErrorWait);
            komunikat("end");
            return;
        }
    }

    UpdaterState& s = state();
    if (!s.okno) return;  // the operator closed the window: no window is left
    QEventLoop loop;
    QTimer tim;
    // No window left: the count stops and the run ends; a late tick must not reopen it.
    QObject::connect(s.okno.data(), &QObject::destroyed, &loop, [&] {
        tim.stop();
        loop.quit();
    });
    tim.setInterval(scaled(kTick));
    QObject::connect(&tim, &QTimer::timeout, &tim_Timer);
    s.tim = &tim;
    s.licznik = 0;
    s.trace.push_back("tim " + std::to_string(kTick));
    tim.start();
    loop.exec();
    // tim lives on this stack frame, so the shared pointer must not outlast it.
    s.tim = nullptr;
}

}  // namespace odnowik
