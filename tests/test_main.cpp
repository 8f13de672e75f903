#include <gtest/gtest.h>
#include <QApplication>

#ifdef TARYFIK_WIRING
#include "app/wiring.h"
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
#endif
    return RUN_ALL_TESTS();
}
