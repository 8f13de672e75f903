/*
 * Creates the Qt application at the first need for a window and gives the start-up code its calls
 * on the main window and the event queue.
 */
#include "app/event_loop.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "base/debug_log.h"
#include "core/platform.h"
#include "base/messages.h"
#include "app/startup.h"
#include "ui/ui.h"
#include "window/build.h"

void zapewnij_aplikacje()
{
    if (QCoreApplication::instance()) return;
    // QApplication keeps a reference to argc and the argv pointers for its whole life, so they are
    // static rather than locals of this call.
    static int argc = 1;
    static char name[] = "taryfik";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    zaladuj_tlumaczenia_qt();
    ui::register_fonts();
    ui::install_help_key();
}

bool zaladuj_tlumaczenia_qt()
{
    // Set only after a successful load: a failed call tries again next time, and a repeated one
    // does not install a second translator.
    static QTranslator* qt = nullptr;
    if (qt) return true;
    auto* t = new QTranslator(qApp);
    QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!t->load(QLocale(QLocale::Polish, QLocale::Poland), "qtbase", "_", folder)) {
        zapisz_debug("Brak polskich tłumaczeń Qt w " + folder.toStdString());
        delete t;
        return false;
    }
    QCoreApplication::installTranslator(t);
    qt = t;
    return true;
}

bool zapytaj_o_kolejna_kopie()
{
    zapewnij_aplikacje();
    // Cleared before the question is shown, so a "yes" left by an earlier question cannot count as
    // the answer.
    komunikaty.odpowiedz_tak = 0;
    buduj_pytanie();
    pytanie(kPytanieKolejnaKopia);
    // "TAK", or the question's window gone, goes on; "NIE" ends the start.
    return czekaj_na_odpowiedz();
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
    // A window not built yet counts as closed, like a hidden one.
    ui::Surface* w = okno_glowne();
    return w && w->isVisible();
}
void czekaj_na_zdarzenie() { QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents); }
void zamknij_okno_druku() {}

std::string sciezka_programu(const char* argv0) { return platform::program_file(argv0); }
