#include <gtest/gtest.h>
#include <QApplication>

#ifdef TARYFIK_WIRING
#include "app/wiring.h"
#include "ui/ui.h"
#endif

// Every test program gets one QApplication (offscreen), so window code can run.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
#ifdef TARYFIK_WIRING
    // The layers connected as the program connects them.
    podlacz_warstwy();
    // A control looked up by a name that is not there fails the test that did it.
    ui::set_lookup_failure_handler([](const std::string& what) { ADD_FAILURE() << what; });
#endif
    return RUN_ALL_TESTS();
}
