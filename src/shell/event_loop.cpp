/*
 * Wraps the Qt side of running the program: creating the application object on demand, asking
 * about another copy, showing the main window, waiting for events and finding the executable's
 * path.
 */
#include "shell/event_loop.h"

#include <QApplication>
#include <QFont>

#include <climits>
#include <unistd.h>

#include "shell/messages.h"
#include "shell/startup.h"
#include "window/build.h"

void zapewnij_aplikacje()
{
    if (QCoreApplication::instance()) return;
    // QApplication keeps references to argc and argv, so they must outlive this call.
    static int argc = 1;
    static char name[] = "taryfik";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QFont::insertSubstitution("comic sans ms", "Comic Neue");
    QFont::insertSubstitution("arial", "Liberation Sans");
    QFont::insertSubstitution("Arno pro", "Liberation Serif");
}

bool zapytaj_o_kolejna_kopie()
{
    zapewnij_aplikacje();
    // Cleared first, so an earlier yes cannot count as the answer to this question.
    odpowiedz_tak = 0;
    buduj_pytanie();
    pytanie(kPytanieKolejnaKopia);
    return odpowiedz_tak == 1;
}

void pokaz_okno_glowne()
{
    if (ui::Surface* w = okno_glowne()) {
        w->show();
        w->raise();
    }
}

// The program ends when the main window closes, whatever other windows are left.
bool okno_glowne_otwarte()
{
    ui::Surface* w = okno_glowne();
    return w && w->isVisible();
}
void czekaj_na_zdarzenie() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }
void zamknij_okno_druku() {}

std::string sciezka_programu(const char* argv0)
{
    char buf[PATH_MAX];
    // readlink adds no terminating zero, so the string is built from the returned length.
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n > 0) return std::string(buf, static_cast<size_t>(n));
    return argv0 ? argv0 : "";
}
