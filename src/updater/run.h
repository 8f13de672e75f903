#pragma once
// The updater's run: argument checks, the replacement with one retry, and the display.
#include <string>
#include <vector>

#include <QPointer>

class QTimer;

namespace odnowik {

class InfoWindow;

struct UpdaterState {
    double wait_scale = 1.0;         // tests set 0: waits and the timer then take no time
    int licznik = 0;                 // progress counter, kept across timer ticks
    std::vector<std::string> trace;  // texts shown, "end", "czekaj <ms>", "tim <ms>"; in order
    QPointer<InfoWindow> okno;       // the message window while it is open
    QTimer* tim = nullptr;           // the 200 ms timer while counting
};

UpdaterState& state();
void reset_state();  // for tests; closes a window left open

// Shows the text in the message window, creating the window when needed; "end" closes it.
void komunikat(const std::string& text);

// Waits ms milliseconds (times the wait scale) while the window stays alive.
void czekaj(int ms);

// One tick of the 200 ms timer.
void tim_Timer();

// The whole run. argument is the path to replace, own_path the program's own file,
// source the delivered copy. Returns when no window is left.
void uruchom(const std::string& argument, const std::string& own_path, const std::string& source = "akt.akt");

}  // namespace odnowik
