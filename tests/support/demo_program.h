#pragma once
// The editor's folder for a test against a started FTP server: the demo register copied into
// an emptied temporary folder, made the current one, with the program state reset.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>

#include "app/program_state.h"
#include "base/debug_log.h"
#include "core/dates.h"
#include "support/real_ftp.h"

namespace demoprog {

// Fills prog and old_dir; call it under ASSERT_NO_FATAL_FAILURE.
inline void enter(const QTemporaryDir& program, std::filesystem::path& prog, QString& old_dir)
{
    namespace fs = std::filesystem;
    prog = program.path().toStdString();
    for (auto& e : fs::directory_iterator(prog)) fs::remove_all(e.path());
    old_dir = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(program.path()));
    reset_program_state();
    debug_log_reset_for_tests(prog.string());
    core::set_today_for_tests(core::make_day(2027, 1, 27));
    fs::path demo = fs::path(SOURCE_DIR) / "examples" / "demo";
    for (const char* f : {"einit.inf", "produkty Smakosz_Kasa1.baz", "menu Smakosz_Kasa1.baz"})
        fs::copy_file(demo / f, prog / f);
}

// The demo's server tree on a started server; returns the till's folder on it.
inline std::filesystem::path serve_demo_tree(realftp::Server& server)
{
    namespace fs = std::filesystem;
    fs::copy(fs::path(SOURCE_DIR) / "examples" / "demo" / "serwer", server.root(), fs::copy_options::recursive);
    fs::path kasa_dir = server.root() / "Smakosz" / "Kasa1";
    server.own_tree();
    return kasa_dir;
}

}  // namespace demoprog
