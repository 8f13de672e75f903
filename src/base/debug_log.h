#pragma once
#include <string>

// Appends one line to "debug.txt" in the desktop folder (the home folder when there is
// none); the first line of a run empties the file first. Best effort.
void zapisz_debug(const std::string& text);

// While one of these lives, zapisz_debug keeps the log open and writes through one
// buffered stream, so a catalogue read with hundreds of lines opens the file once.
// Nests; the file is flushed and closed when the outermost one ends.
class DebugLogBatch {
public:
    DebugLogBatch();
    ~DebugLogBatch();
    DebugLogBatch(const DebugLogBatch&) = delete;
    DebugLogBatch& operator=(const DebugLogBatch&) = delete;
};

// This run appends to the log from its first line on: the unattended conversion, which may run
// beside an editor whose log it must not empty.
void dopisuj_do_dziennika();

// The start (true) and end (false) of a batch of lines, as DebugLogBatch makes one: the
// catalogue reader's hook.
void debug_log_batch(bool start);

// The folder of debug.txt and cenowka.rtf.
std::string desktop_folder();

// Tests: start a new "run" (the next line empties the file again) and redirect the folder.
void debug_log_reset_for_tests(const std::string& folder);
