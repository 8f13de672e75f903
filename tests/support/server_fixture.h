#pragma once
// Tests of the server operations: one test FTP server for the suite, and for each test an
// empty server root, an empty program folder made current, the program's state reset and
// the day fixed.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <string>

#include "app/program_state.h"
#include "base/debug_log.h"
#include "core/dates.h"
#include "server/executor.h"
#include "support/files.h"
#include "support/ftp_server.h"

class ServerTest : public ::testing::Test {
public:
    static inline testftp::Server* server = nullptr;

    // A server that does not start fails every test of the suite (a failure in
    // SetUpTestSuite would only have them reported as skipped).
    static inline bool server_up = false;

    static void SetUpTestSuite()
    {
        server = new testftp::Server;
        server_up = server->start("demo", "demo");
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    QTemporaryDir program;
    QString old_dir;
    std::filesystem::path root, prog;  // the server's root, the program folder

    void SetUp() override
    {
        ASSERT_TRUE(server_up) << server->failure;
        namespace fs = std::filesystem;
        root = server->path();
        prog = program.path().toStdString();
        for (auto& e : fs::directory_iterator(root)) fs::remove_all(e.path());
        for (auto& e : fs::directory_iterator(prog)) fs::remove_all(e.path());
        old_dir = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(program.path()));

        reset_program_state();
        debug_log_reset_for_tests(prog.string());
        core::set_today_for_tests(core::make_day(2027, 1, 27));
    }

    void TearDown() override
    {
        zamknij_sesje();
        server->set_faults("");
        core::set_today_for_tests(0);
        reset_program_state();
        QDir::setCurrent(old_dir);
    }

    // The server settings file naming the test server on `port`.
    void settings(int port)
    {
        testfiles::write(prog / "serwer.log", "serwer testowy\r\nserwer\r\n0\r\n127.0.0.1:" + std::to_string(port) +
                                                  "\r\ndemo\r\ndemo\r\n1\r\n");
    }
};
