#pragma once
// Calls of the shell into subsystems that are built elsewhere. Each group is defined by its
// own folder; until that folder defines it, later.cpp holds an empty stand-in. When a folder
// lands its own definition, its stand-in here is deleted.
#include <array>
#include <string>

// src/window: main window build and category switch.
#include "window/build.h"
#include "window/category.h"
#include "window/rows.h"

// Promotions: the panel and the look of the main window's promotion button.
#include "promotions/editor.h"

// Filters and price groups.
#include "window/filters.h"
#include "window/groups.h"

// Sets: the pick mode of the set composition, its editor and the side panel's overlay;
// the set-price link window.
#include "sets/details.h"
#include "sets/link_window.h"
#include "sets/composition.h"

// Price tags: the preview's command routine, and the one for both documents.
void podglad_polecenie(const std::string& command, const std::string& first, const std::string& second);
void cenowka_polecenie(const std::string& command, const std::string& first, const std::string& second);

// Used by the row renderer and the page builder.
// Price editing: empties the side panel (editing/side_panel.h).
void wyczysc_panel();
// Set composition: the open set's component list ([0] slot code, [1..8] items).
#include "sets/composition.h"

// src/server defines these; included here for the callers that reach them through this file.
#include "server/operations.h"
#include "server/settings_window.h"
#include "server/status_report.h"
#include "server/sync.h"
