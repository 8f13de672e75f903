#pragma once
#include <string>

// Appends one line to "debug.txt" in the desktop folder (the home folder when there is
// none); the first line of a run empties the file first. Best effort.
void zapisz_debug(const std::string& text);

// The folder of debug.txt and cenowka.rtf.
std::string desktop_folder();

// Tests: start a new "run" (the next line empties the file again) and redirect the folder.
void debug_log_reset_for_tests(const std::string& folder);
