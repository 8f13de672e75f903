/*
 * Writes the run's debug log as cp1250 lines ending in CR LF. Outside a batch zapisz_debug opens
 * the file anew for each line; inside one the lines share a stream that the end of the outermost
 * batch closes. Both paths share g_started, which decides whether a line empties the file or is
 * added to it.
 */
#include "base/debug_log.h"

#include <QDir>
#include <QStandardPaths>

#include <cstdio>

#include "core/files.h"
#include "core/text.h"

namespace {
bool g_started = false;
std::string g_folder_override;
int g_batch_depth = 0;
std::FILE* g_batch_file = nullptr;  // open while a batch lives and a line was written

std::string log_path()
{
    std::string folder = desktop_folder();
    return folder.empty() ? std::string("/debug.txt") : folder + "/debug.txt";
}
}  // namespace

std::string desktop_folder()
{
    if (!g_folder_override.empty()) return g_folder_override;
    QString desk = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desk.isEmpty() && QDir(desk).exists()) return desk.toStdString();
    QString home = QDir::homePath();
    // QDir::homePath() gives the root folder when no home is known; that is refused here and the
    // current folder used.
    if (!home.isEmpty() && home != "/" && QDir(home).exists()) return home.toStdString();
    return QDir::currentPath().toStdString();
}

void zapisz_debug(const std::string& text)
{
    std::string line = core::to_cp1250(text) + "\r\n";
    if (g_batch_depth > 0) {
        // Opened at the first line, so a batch that writes nothing leaves the file untouched.
        if (!g_batch_file) {
            // The first line of a run empties the file.
            g_batch_file = std::fopen(log_path().c_str(), g_started ? "ab" : "wb");
            g_started = true;
            if (!g_batch_file) return;
        }
        std::fwrite(line.data(), 1, line.size(), g_batch_file);
        return;
    }
    std::string path = log_path();
    if (!g_started) {
        // A log needs no sync to the disk: the start does not wait for one.
        g_started = true;
        core::write_file_atomic_unsynced(path, line);
        return;
    }
    core::append_file(path, line);
}

namespace {
void begin_batch() { ++g_batch_depth; }
void end_batch()
{
    if (--g_batch_depth == 0 && g_batch_file) {
        std::fclose(g_batch_file);
        g_batch_file = nullptr;
    }
}
}  // namespace

DebugLogBatch::DebugLogBatch() { begin_batch(); }
DebugLogBatch::~DebugLogBatch() { end_batch(); }

// With the flag already set, the first line takes the appending path in both modes.
void dopisuj_do_dziennika() { g_started = true; }

void debug_log_batch(bool start) { start ? begin_batch() : end_batch(); }

void debug_log_reset_for_tests(const std::string& folder)
{
    // The nesting depth is kept: a batch still alive reopens the log in the new folder at its next
    // line.
    if (g_batch_file) {
        std::fclose(g_batch_file);
        g_batch_file = nullptr;
    }
    g_started = false;
    g_folder_override = folder;
}
