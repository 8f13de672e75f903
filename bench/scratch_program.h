#pragma once
// The start of a benchmark program that drives the window: the offscreen platform, the layers
// connected as the program connects them, and a scratch folder as the working folder that
// also takes the debug log, so that nothing lands in the home folder.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "app/wiring.h"
#include "base/debug_log.h"
#include "ui/ui.h"

namespace bench {

class ScratchProgram {
public:
    ScratchProgram(int& argc, char** argv) : app_(offscreen(argc), argv)
    {
        podlacz_warstwy();
        QDir::setCurrent(dir_.path());
        debug_log_reset_for_tests(dir_.path().toStdString());
        ui::reset_for_tests();
    }
    ~ScratchProgram() { ui::reset_for_tests(); }

private:
    static int& offscreen(int& argc)
    {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }
    QApplication app_;
    QTemporaryDir dir_;
};

}  // namespace bench
