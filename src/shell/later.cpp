// Empty stand-ins for routines of subsystems not yet built; see later.h.
#include "shell/later.h"

// src/window

