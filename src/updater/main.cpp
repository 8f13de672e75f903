// odnowik: replaces the file named on the command line by "akt.akt" from the current folder.
#include <QApplication>

#include <cstdlib>
#include <string>

#include "updater/run.h"

int main(int argc, char** argv)
{
    // Taken before QApplication, which removes the options it knows from argv.
    std::string argument = argc > 1 ? argv[1] : "";
    QApplication app(argc, argv);
    // The smoke test runs the real program without the fixed delays.
    if (const char* scale = std::getenv("ODNOWIK_WAIT_SCALE")) odnowik::state().wait_scale = std::atof(scale);
    odnowik::uruchom(argument, QCoreApplication::applicationFilePath().toStdString());
    return 0;
}
