/*
 * Writes debug lines to a text file in the first usable folder: the override, the desktop, the
 * home folder, then the current one.
 */
#include "shell/debug_log.h"

#include <QDir>
#include <QStandardPaths>

#include "core/files.h"
#include "core/text.h"

namespace {
bool g_started = false;
std::string g_folder_override;
}

std::string desktop_folder()
{
    if (!g_folder_override.empty()) return g_folder_override;
    QString desk = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desk.isEmpty() && QDir(desk).exists()) return desk.toStdString();
    QString home = QDir::homePath();
    if (!home.isEmpty() && home != "/" && QDir(home).exists()) return home.toStdString();
    return QDir::currentPath().toStdString();
}

void zapisz_debug(const std::string& text)
{
    std::string path = desktop_folder() + "/debug.txt";
    std::string line = core::to_cp1250(text) + "\r\n";
    if (!g_started) {
        // Set before the write, so even if that write fails, later lines are appended and do not
        // replace the file.
        g_started = true;
        core::write_file_atomic(path, line);
        return;
    }
    core::append_file(path, line);
}

void debug_log_reset_for_tests(const std::string& folder)
{
    // Both values are reset together, so the next line starts a fresh file in the new folder.
    g_started = false;
    g_folder_override = folder;
}
