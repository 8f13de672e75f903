// The page builder: the grid rows of the eight list pages.
#include "editing/grid.h"

void buduj_wiersze() {}
