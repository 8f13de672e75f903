#pragma once
// The program-wide state of every layer, reset at once.

// Back to the state before start-up: every control and handler gone and the scripted
// services on (ui::reset_for_tests), the history closed, and the state struct of each
// subsystem at its start values. Every test fixture starts here. The hooks between the
// layers (podlacz_warstwy), the debug log's folder and the test clock stay as they are.
void reset_program_state();
