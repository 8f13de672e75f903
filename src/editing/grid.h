#pragma once
// The page builder: the grid rows of the eight list pages.
#include "window/rows.h"

// buduj_wiersze is declared in window/rows.h.
