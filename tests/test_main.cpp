#include <gtest/gtest.h>

#ifdef TARYFIK_NO_GUI
#include <QCoreApplication>
#else
#include <QApplication>
#endif

#ifdef TARYFIK_WIRING
#include "app/wiring.h"
#include "ui/ui.h"
#endif

// Every test program gets one Qt application object: a QApplication (offscreen), so window
// code can run, except in the programs of the folders below the ui layer.
int main(int argc, char** argv)
{
#ifdef TARYFIK_NO_GUI
    QCoreApplication app(argc, argv);
#else
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
#ifdef TARYFIK_WIRING
    // The layers connected as the program connects them.
    podlacz_warstwy();
    // A control looked up by a name that is not there fails the test that did it.
    ui::set_lookup_failure_handler([](const std::string& what) { ADD_FAILURE() << what; });
#endif
    return RUN_ALL_TESTS();
}
