/*
 * Holds the run's start-up state and resets it together with registers and catalogue.
 */
#include "base/shell_state.h"

#include "base/history_service.h"
#include "base/registers.h"
#include "catalogue/catalogue.h"

ShellState shell;

const char* const kTytulProgramu = "taryfik";

void reset_shell()
{
    zamknij_historie();
    shell = ShellState{};
    reset_kasy();
    reset_catalogue();
}
