// The command executor, the probe and the synchronisation against a real FTP server
// started on a free loopback port over a temporary root.
#include <gtest/gtest.h>

#include "app/program_state.h"
#include "catalogue/catalogue.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <tuple>

using namespace std::string_literals;

#include "core/files.h"
#include "support/files.h"
#include "support/ftp_server.h"
#include "server/executor.h"
#include "server/ftp.h"
#include "server/markers.h"
#include "server/sync.h"
#include "base/debug_log.h"
#include "base/messages.h"
#include "base/registers.h"

namespace fs = std::filesystem;

namespace {

// A listening loopback socket; with accept_none it never greets (the kernel completes the
// connection, nobody answers).
int listen_socket(int& port)
{
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back in network byte
    // order.
    a.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    ::listen(fd, 4);
    // The caller owns the descriptor and has to close it.
    return fd;
}

using testftp::free_port;

using testfiles::read;
using testfiles::write;

// These bytes are not valid UTF-8, so a transfer that converted text or line ends would not give
// back the same content.
const std::string kProdukty = "~Zupa \xBF"
                              "urek#~12.50#\r\n\x8C\x9C\xA5\xB9\r\n";
// The s suffix keeps the zero byte and the 0xFF after it. Built from a plain literal the string
// would end at the zero, and the comparison would miss a transfer that stops there.
const std::string kMenu = "~Menu g\xB3\xF3wne#\r\n\0\xFF"s;
const std::string kCs = "~" + std::to_string(kZnacznikFirmy) + "#\r\n";
const std::string kDs = "~" + std::to_string(kZnacznikKasy) + "#\r\n";

}  // namespace

// Runs the executor, the probe and the synchronisation against one server shared by the whole
// suite. The program folder is new for each test, but the server's root, its faults and the
// program state outlive a test, so SetUp clears the root and the state, and TearDown closes the
// session and clears the faults.
class Exchange : public ::testing::Test {
protected:
    Sesja s;  // the session of the steps a test runs itself
    static inline testftp::Server* server = nullptr;
    static inline int port = 0;

    static inline bool server_up = false;

    // A server that does not start fails each test in SetUp, never has them skipped.
    static void SetUpTestSuite()
    {
        // The result is only stored here; SetUp asserts it, together with the server's own account
        // of the failure.
        server = new testftp::Server;
        server_up = server->start("demo", "tajne-haslo");
        port = server->port;
    }

    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }

    QTemporaryDir program;
    fs::path root;
    fs::path prog;

    void SetUp() override
    {
        ASSERT_TRUE(server_up) << server->failure;
        root = server->path();
        prog = program.path().toStdString();
        // The server goes on serving the same root, so its content is removed and the folder
        // itself stays.
        for (auto& e : fs::directory_iterator(root)) fs::remove_all(e.path());
        reset_program_state();
        srv.folder_programu = prog.string();
        debug_log_reset_for_tests(prog.string());
        // The login data is read from serwer.log in the program folder, so the file has to be
        // there before the first "open" or probe.
        settings(port, "demo", "tajne-haslo");
        // Register 1 of the company Smakosz corresponds to the folder Smakosz/Kasa1 on the server.
        ks.kasy[1] = {"Smakosz", "Kasa1"};
        kat_ctx.biezaca_kasa = 1;
    }

    void TearDown() override
    {
        // Closing here also covers a test that stopped at a failed ASSERT with its session open.
        // Without a session the command does nothing.
        doftp(s, "close", "", "");
        server->set_faults("");
    }

    void settings(int p, const std::string& user, const std::string& password)
    {
        // The fourth line is host:port, the fifth the user and the sixth the password.
        write(prog / "serwer.log", "serwer testowy\r\nserwer\r\n0\r\n127.0.0.1:" + std::to_string(p) + "\r\n" + user +
                                       "\r\n" + password + "\r\n1\r\n");
    }

    // The demo tree: company folder with its marker, register folder with its marker and catalogue.
    void demo_tree()
    {
        write(root / "Smakosz" / "cs.s", kCs);
        write(root / "Smakosz" / "Kasa1" / "ds.x", kDs);
        write(root / "Smakosz" / "Kasa1" / "produkty.baz", kProdukty);
        write(root / "Smakosz" / "Kasa1" / "menu.baz", kMenu);
    }

    bool shown(const std::string& text)
    {
        for (const auto& m : shown_messages())
            if (m.text == text) return true;
        return false;
    }
};

TEST_F(Exchange, ProbeLevels)
{
    // The level is the furthest step reached: 1 logged in, 2 company folder, 3 company marker, 4
    // register folder, 5 register marker. It is not a count of successes: with a wrong company
    // marker and a right register marker the result is still 5.
    struct Case {
        const char* what;
        bool company;
        std::string cs;  // empty: no marker file
        bool reg;
        std::string ds;
        bool register_in_start_folder;
        int level;
    };
    const Case cases[] = {
        {"everything", true, kCs, true, kDs, false, 5},
        {"no register marker", true, kCs, true, "", false, 4},
        {"wrong register marker", true, kCs, true, "~74#", false, 4},
        {"no register folder", true, kCs, false, "", false, 3},
        {"wrong company marker", true, "~41528#", false, "", false, 2},
        {"later success after a failed company marker", true, "~1#", true, kDs, false, 5},
        {"no company folder, register in the start folder", false, "", false, "", true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& e : fs::directory_iterator(root)) fs::remove_all(e.path());
        // serwer.log stays, because it is written once in SetUp and each case needs it to log in.
        for (auto& e : fs::directory_iterator(prog))
            if (e.path().filename() != "serwer.log") fs::remove_all(e.path());
        if (c.company) fs::create_directories(root / "Smakosz");
        if (!c.cs.empty()) write(root / "Smakosz" / "cs.s", c.cs);
        if (c.reg) fs::create_directories(root / "Smakosz" / "Kasa1");
        if (!c.ds.empty()) write(root / "Smakosz" / "Kasa1" / "ds.x", c.ds);
        if (c.register_in_start_folder) write(root / "Kasa1" / "ds.x", kDs);
        write(prog / "ds.x", kDs);  // a stale local copy never counts
        srv.kasa_potwierdzona = 0;
        // The value passed in matters. From 0 the probe closes its session at the end, even at
        // level 5; from -1, as in the tests that go on with doftp, a successful probe leaves it
        // open.
        int status = 0;
        sprawdz_serwer(s, status);
        EXPECT_EQ(status, c.level);
        EXPECT_EQ(srv.kasa_potwierdzona, c.level == 5 ? 1 : 0);
        EXPECT_FALSE(ftp::has_session());
        // The marker files are fetched into the program folder, so their local copies show how far
        // the probe got. The stale ds.x has to be gone when the server has none, or its valid
        // marker would confirm the register.
        EXPECT_EQ(read(prog / "cs.s"), c.cs.empty() ? "<missing>" : c.cs);
        EXPECT_EQ(read(prog / "ds.x"), c.ds.empty() ? "<missing>" : c.ds);
    }
}

TEST_F(Exchange, DemoTreeReachesTheTopLevel)
{
    // The demo is copied, so the test changes nothing in the source tree and can compare the
    // results with it.
    fs::copy(fs::path(SOURCE_DIR) / "examples" / "demo" / "serwer", root, fs::copy_options::recursive);
    std::string log = read(fs::path(SOURCE_DIR) / "examples" / "demo" / "serwer.log");
    size_t at = log.find("127.0.0.1:2121");
    ASSERT_NE(at, std::string::npos);
    log.replace(at, 14, "127.0.0.1:" + std::to_string(port));
    // The suite's server has its own password.
    at = log.find("\r\ndemo\r\ndemo\r\n");
    ASSERT_NE(at, std::string::npos);
    log.replace(at, 14, "\r\ndemo\r\ntajne-haslo\r\n");
    write(prog / "serwer.log", log);
    int status = 0;
    sprawdz_serwer(s, status);
    EXPECT_EQ(status, 5);
    synchronizuj(status);
    // The status drops from 5 to 4 because the synchronisation sets a level of its own, and
    // without produkty.new and menu.new there is nothing to upload.
    EXPECT_EQ(status, 4);
    fs::path kasa = fs::path(SOURCE_DIR) / "examples" / "demo" / "serwer" / "Smakosz" / "Kasa1";
    EXPECT_EQ(read(prog / "aprodukty.baz"), read(kasa / "produkty.baz"));
    EXPECT_EQ(read(prog / "amenu.baz"), read(kasa / "menu.baz"));
    // The size check keeps the comparisons above honest: two missing files would both read
    // "<missing>" and count as equal.
    EXPECT_GT(fs::file_size(prog / "aprodukty.baz"), 1000u);
}

TEST_F(Exchange, ProbeKeepsOneSessionOpenInTheRegisterFolder)
{
    demo_tree();
    write(prog / "produkty Smakosz_Kasa1.fix", kProdukty);
    // The counter runs on across tests, so only the difference from here says anything.
    int before = ftp::control_connections();
    // Starting from -1 is what keeps the session open for the commands below.
    int status = -1;
    sprawdz_serwer(s, status);
    ASSERT_EQ(status, 5);
    ASSERT_TRUE(ftp::has_session());
    // "wr" takes the local name first and the remote one second; "rd" takes the remote name first.
    // The remote names need no folder, as the probe ended inside Smakosz/Kasa1.
    doftp(s, "wr", "produkty Smakosz_Kasa1.fix", "produkty Smakosz_Kasa1.fix");
    doftp(s, "rd", "menu.baz", "menu kopia.baz");
    EXPECT_EQ(s.bledy, 0);
    doftp(s, "close", "", "");
    EXPECT_FALSE(ftp::has_session());
    EXPECT_EQ(read(root / "Smakosz" / "Kasa1" / "produkty Smakosz_Kasa1.fix"), kProdukty);
    EXPECT_EQ(read(prog / "menu kopia.baz"), kMenu);
    EXPECT_EQ(ftp::control_connections() - before, 1);  // every step reused the login
    EXPECT_TRUE(shown("end"));
}

TEST_F(Exchange, ProbeWithoutRegisterNameOpensNothing)
{
    // With no register name the probe returns before it touches the status or the network, so -1
    // comes back unchanged.
    ks.kasy[1].kasa = "";
    int before = ftp::control_connections();
    int status = -1;
    sprawdz_serwer(s, status);
    EXPECT_EQ(status, -1);
    EXPECT_FALSE(ftp::has_session());
    EXPECT_EQ(ftp::control_connections(), before);
}

TEST_F(Exchange, SynchronisationLevels)
{
    // Level 3 means the register marker or the catalogue was not obtained, 4 that both were, and 5
    // that both new files were uploaded as well. In the marker case "~0#~#" puts a zero and an
    // empty field in front, which the search has to pass over.
    struct Case {
        const char* what;
        std::string ds;
        bool produkty_on_server;
        bool produkty_new, menu_new;
        bool menu_new_blocked;  // a folder of that name on the server makes the upload fail
        int level;
    };
    const Case cases[] = {
        {"everything, both new files", kDs, true, true, true, false, 5},
        {"menu.new missing", kDs, true, true, false, false, 4},
        {"second upload fails", kDs, true, true, true, true, 4},
        {"marker after empty fields", "~0#~#~" + std::to_string(kZnacznikKasy) + "#", true, false, false, false, 4},
        {"no register marker", "", true, true, true, false, 3},
        {"no catalogue on the server", kDs, false, true, true, false, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (auto& e : fs::directory_iterator(root)) fs::remove_all(e.path());
        for (auto& e : fs::directory_iterator(prog))
            if (e.path().filename() != "serwer.log") fs::remove_all(e.path());
        demo_tree();
        if (c.ds.empty())
            fs::remove(root / "Smakosz" / "Kasa1" / "ds.x");
        else
            write(root / "Smakosz" / "Kasa1" / "ds.x", c.ds);
        if (!c.produkty_on_server) fs::remove(root / "Smakosz" / "Kasa1" / "produkty.baz");
        // The inner folder x also keeps menu.new from being an empty folder.
        if (c.menu_new_blocked) fs::create_directories(root / "Smakosz" / "Kasa1" / "menu.new" / "x");
        if (c.produkty_new) write(prog / "produkty.new", kProdukty + "new");
        if (c.menu_new) write(prog / "menu.new", kMenu + "new");
        // Old local copies must not pass for fetched ones: where the server has no produkty.baz,
        // both are expected to be gone, amenu.baz too, although menu.baz is still on the server.
        write(prog / "aprodukty.baz", "stale");
        write(prog / "amenu.baz", "stale");
        // Starting from confirmed shows that a level below 4 takes the confirmation away.
        srv.kasa_potwierdzona = 1;

        int status = 0;
        synchronizuj(status);
        EXPECT_EQ(status, c.level);
        EXPECT_EQ(srv.kasa_potwierdzona, c.level >= 4 ? 1 : 0);
        EXPECT_FALSE(ftp::has_session());
        // The catalogue is fetched even when the register marker is missing; only the level and
        // the confirmation tell that case apart.
        EXPECT_EQ(read(prog / "aprodukty.baz"), c.produkty_on_server ? kProdukty : "<missing>");
        EXPECT_EQ(read(prog / "amenu.baz"), c.produkty_on_server ? kMenu : "<missing>");
        // The upload starts only with both new files present: without menu.new, produkty.new is
        // not sent either. Once started it is not undone, so a failed second upload leaves
        // produkty.new on the server.
        bool uploaded = c.produkty_new && c.menu_new && c.level >= 4;
        EXPECT_EQ(read(root / "Smakosz" / "Kasa1" / "produkty.new"), uploaded ? kProdukty + "new" : "<missing>");
        if (!c.menu_new_blocked) {
            EXPECT_EQ(read(root / "Smakosz" / "Kasa1" / "menu.new"), uploaded ? kMenu + "new" : "<missing>");
        }
        EXPECT_EQ(fs::exists(prog / "produkty.new"), c.produkty_new);  // uploads stay on the disk
    }
}

TEST_F(Exchange, SynchronisationWithoutRegister)
{
    demo_tree();
    bool refreshed = false;
    static bool* flag = &refreshed;
    ustaw_odswiez_okno_glowne([] { *flag = true; });
    // Register 0 stands for none chosen: the call ends at level 1 without a session, yet still
    // refreshes the main window.
    kat_ctx.biezaca_kasa = 0;  // no register
    int status = 0;
    synchronizuj(status);
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(refreshed);
    EXPECT_FALSE(ftp::has_session());

    kat_ctx.biezaca_kasa = 1;  // company only: the register is not looked for
    ks.kasy[1].kasa = "";
    synchronizuj(status);
    // The company alone gives level 3, and no catalogue is fetched because there is no register
    // folder to fetch from.
    EXPECT_EQ(status, 3);
    EXPECT_FALSE(fs::exists(prog / "aprodukty.baz"));
    // The handler writes to a local variable of this test, so it is removed before that variable
    // goes away.
    ustaw_odswiez_okno_glowne(nullptr);
}

TEST_F(Exchange, FailuresEndAtLevelZero)
{
    demo_tree();
    int silent_port = 0;
    int silent = listen_socket(silent_port);
    struct Case {
        const char* what;
        int port;
        const char* password;
    };
    const Case cases[] = {
        {"wrong password", port, "zle-haslo-12"},
        {"stopped server", free_port(), "tajne-haslo"},
        {"server that never greets", silent_port, "tajne-haslo"},
    };
    // The silent server accepts the connection and then sends nothing, so only this timeout ends
    // the wait and keeps the case within the bound checked below.
    ftp::limits().connect_timeout_ms = 1500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        settings(c.port, "demo", c.password);
        QElapsedTimer t;
        t.start();
        int status = 0;
        sprawdz_serwer(s, status);
        EXPECT_EQ(status, 0);
        // The synchronisation is run after the failed probe with the same settings, so each
        // failure goes through both entry points.
        const core::Result r = synchronizuj(status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(srv.kasa_potwierdzona, 0);
        // The session's failure comes back for the caller to tell.
        EXPECT_FALSE(r.ok);
        // For these failures the text passed in comes back as the reason, and there is no window
        // title.
        EXPECT_EQ(powod_odmowy(r, "Nie jesteś zalogowany"), "Nie jesteś zalogowany");
        EXPECT_EQ(okno_bledu(r), "");
        EXPECT_LT(t.elapsed(), 30000);  // bounded, not hanging
    }
    ::close(silent);
    // No password reaches the debug log, the trace or a message.
    std::string log = read(prog / "debug.txt");
    // Finding the login line first proves that the log was written; the searches for the passwords
    // would also succeed on an empty one.
    EXPECT_NE(log.find("Serwer: logowanie"), std::string::npos);
    for (const char* secret : {"zle-haslo-12", "tajne-haslo"}) {
        EXPECT_EQ(log.find(secret), std::string::npos);
        for (const auto& l : trace_lines()) EXPECT_EQ(l.find(secret), std::string::npos);
        for (const auto& m : shown_messages()) EXPECT_EQ(m.text.find(secret), std::string::npos);
    }
}

// ---- Transfers the server cuts ------------------------------------------------------------

TEST_F(Exchange, UploadReplacesTheServersFileOnlyWhenWhole)
{
    demo_tree();
    const fs::path target = root / "Smakosz" / "Kasa1" / "produkty.baz";
    // At least 8001 bytes, so that the cuts at 2048 and 3000 bytes both fall inside the file.
    std::string fresh;
    while (fresh.size() < 8001) fresh += kProdukty;
    write(prog / "produkty.baz", fresh);
    struct Case {
        const char* what;
        std::string faults;
        bool sent;
        bool server_dies;
        std::string reason;
    };
    // The upload goes to a temporary name and is renamed over the target at the end. The cases
    // break each half in turn: the cuts leave the temporary file short, and the ignored rename
    // leaves the old target in place although the server reported success.
    const Case cases[] = {
        {"closed after 2048 bytes and answered as complete", "upload-cut 2048", false, false,
         "Niepełny plik: produkty.baz"},
        {"the same on a server without SIZE: the listing tells", "upload-cut 2048\nno-size", false, false,
         "Niepełny plik: produkty.baz"},
        {"server killed after 3000 bytes", "upload-kill 3000", false, true,
         "Przerwane połączenie z serwerem: produkty.baz"},
        {"server that renames over no file", "no-overwrite", true, false, ""},
        {"server without SIZE", "no-size", true, false, ""},
        {"server that answers a rename it did not do: the file read back tells", "rename-ignored 0 produkty.baz", false,
         false, "Plik na serwerze różni się od wysłanego: produkty.baz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(target, kProdukty);
        // The faults are set before the probe, so the session meets them from its login on.
        server->set_faults(c.faults);
        int status = -1;
        sprawdz_serwer(s, status);
        ASSERT_EQ(status, 5);
        doftp(s, "wr", "produkty.baz", "produkty.baz");
        EXPECT_EQ(s.bledy, c.sent ? 0 : 1);
        EXPECT_EQ(s.blad.reason, c.reason);
        doftp(s, "close", "", "");
        server->set_faults("");
        // Listed after the close, so that whatever the client removes itself is already gone.
        auto left = testfiles::temporaries(root);
        if (c.server_dies) {
            // The following cases need a running server again. The one file left behind has
            // exactly the 3000 bytes that arrived; it is removed by hand and the list emptied, so
            // the common check below holds here too.
            ASSERT_TRUE(server->restart());
            // Nobody was there to remove the temporary file.
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(fs::file_size(root / left[0]), 3000u);
            fs::remove(root / left[0]);
            left.clear();
        }
        // A failed upload must leave the earlier content whole, neither cut nor missing.
        EXPECT_EQ(read(target), c.sent ? fresh : kProdukty);
        EXPECT_TRUE(left.empty());
    }
}

TEST_F(Exchange, FetchTakesOnlyAWholeFile)
{
    demo_tree();
    // The stalled case ends by this limit, so one second keeps it short.
    ftp::limits().low_speed_time_s = 1;
    struct Case {
        const char* what;
        std::string faults;
        bool fetched;
        std::string reason;
        long long size = 0;  // the server's file padded to this size
    };
    // The size limit is inclusive: kMaxDownload bytes are fetched, one more is refused. Without
    // SIZE the length is not known beforehand, so the refusal has to come during the transfer.
    const Case cases[] = {
        {"cut after 10 bytes and answered as complete", "download-cut 10 produkty", false,
         "Niepełny plik: produkty.baz"},
        {"the same on a server without SIZE: the listing tells", "download-cut 10 produkty\nno-size", false,
         "Niepełny plik: produkty.baz"},
        {"stalled", "hang 0 produkty", false, "Przerwane połączenie z serwerem: produkty.baz"},
        {"server without SIZE", "no-size", true, ""},
        {"larger than a catalogue can be", "", false, "Plik na serwerze jest za duży: produkty.baz",
         ftp::kMaxDownload + 1},
        {"the same without SIZE: the transfer stops at the limit", "no-size", false,
         "Plik na serwerze jest za duży: produkty.baz", ftp::kMaxDownload + 1},
        {"as large as one can be", "no-size", true, "", ftp::kMaxDownload},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        write(prog / "cel.baz", "old");
        // The padding follows kProdukty and brings the file to exactly c.size; a size of 0 leaves
        // it as it is.
        const std::string file = c.size ? kProdukty + std::string(c.size - kProdukty.size(), 'x') : kProdukty;
        write(root / "Smakosz" / "Kasa1" / "produkty.baz", file);
        server->set_faults(c.faults);
        int status = -1;
        sprawdz_serwer(s, status);
        ASSERT_EQ(status, 5);
        doftp(s, "rd", "produkty.baz", "cel.baz");
        EXPECT_EQ(s.bledy, c.fetched ? 0 : 1);
        EXPECT_EQ(s.blad.reason, c.reason);
        doftp(s, "close", "", "");
        // The data is collected in cel.baz.part, so a failed fetch leaves "old" in the target and
        // no partial file beside it.
        EXPECT_EQ(read(prog / "cel.baz"), c.fetched ? file : "old");
        EXPECT_FALSE(fs::exists(prog / "cel.baz.part"));
    }
}

TEST_F(Exchange, MissingOrBrokenSettingsFailWithoutNetwork)
{
    std::string p = std::to_string(port);
    // Each host line points at the running server, so a line taken wrongly would log in.
    const std::string hosts[] = {"",
                                 "127.0.0.1:" + p + ":1",
                                 "127.0.0.1:" + p + "/x",
                                 "u:p@127.0.0.1:" + p,
                                 "127.0.0.1:" + p + " ",
                                 "[127.0.0.1:" + p};
    for (const auto& host : hosts) {
        // An empty host stands for no settings file at all.
        if (host.empty()) {
            fs::remove(prog / "serwer.log");
        } else {
            write(prog / "serwer.log", "x\r\nserwer\r\n0\r\n" + host + "\r\ndemo\r\ntajne-haslo\r\n1\r\n");
        }
        int before = ftp::control_connections();
        int status = 0;
        sprawdz_serwer(s, status);
        EXPECT_EQ(status, 0) << host;
        // An unchanged count shows that the line was refused before any connection, not by a
        // failed login.
        EXPECT_EQ(ftp::control_connections(), before) << host;
    }
    // The same file with a good host line logs in.
    write(prog / "serwer.log", "x\r\nserwer\r\n0\r\n127.0.0.1:" + p + "\r\ndemo\r\ntajne-haslo\r\n1\r\n");
    int status = 0;
    sprawdz_serwer(s, status);
    // Level 1 is the login alone: the root is empty here, so no company folder is found.
    EXPECT_EQ(status, 1);
}

TEST_F(Exchange, Commands)
{
    demo_tree();
    fs::create_directories(root / "Bar Żak" / "Kasa 2");
    doftp(s, "open", "", "");
    ASSERT_EQ(s.bledy, 0);

    // Folder lookups fold case; a file is not a folder.
    s.znaleziono = 0;
    // The last argument is the kind looked for, 1 for a file and 2 for a folder, and znaleziono
    // takes that number on a match or 0 otherwise.
    doftp(s, "exist", "SMAKOSZ", "2");
    EXPECT_EQ(s.znaleziono, 2);
    doftp(s, "exist", "Smakosz", "1");
    EXPECT_EQ(s.znaleziono, 0);
    EXPECT_EQ(trace_lines().back(), "======== Smakosz  1   ========");

    // A folder part lists that folder and stays where the session was.
    doftp(s, "exist", "Smakosz/Kasa1/ds.x", "1");
    EXPECT_EQ(s.znaleziono, 1);
    EXPECT_EQ(trace_lines().back(), "======== ds.x  1  Smakosz/Kasa1/ ========");
    // Smakosz is visible only from the start folder, so finding it shows that the listing above
    // did not move the session.
    doftp(s, "exist", "Smakosz", "2");
    EXPECT_EQ(s.znaleziono, 2);
    EXPECT_EQ(s.bledy, 0);

    // A missing folder is the session's failure, for the operation to tell; nothing is shown here.
    shown_messages().clear();
    doftp(s, "exist", "Brak/cs.s", "1");
    EXPECT_EQ(s.bledy, 1);
    EXPECT_EQ(okno_bledu(s.blad), "Brak folderu");
    EXPECT_TRUE(shown_messages().empty());

    // An empty folder name counts an error; the session goes on.
    s.bledy = 0;
    doftp(s, "dir", "", "");
    EXPECT_EQ(s.bledy, 1);

    // Names with blanks and Polish letters, two levels down.
    s.bledy = 0;
    doftp(s, "dir", "Bar Żak", "");
    // "dir" is relative to the folder the session is in, so this one goes down from Bar Żak.
    doftp(s, "dir", "Kasa 2", "");
    EXPECT_EQ(s.bledy, 0);
    write(prog / "produkty Bar Żak_Kasa 2.fix", kProdukty);
    doftp(s, "wr", "produkty Bar Żak_Kasa 2.fix", "produkty Bar Żak_Kasa 2.fix");
    EXPECT_EQ(s.bledy, 0);
    EXPECT_EQ(read(root / "Bar Żak" / "Kasa 2" / "produkty Bar Żak_Kasa 2.fix"), kProdukty);

    // A missing folder, a missing remote file, a missing local file: one error each,
    // and a failed fetch leaves the local target as it was.
    write(prog / "cel.baz", "old");
    for (auto [cmd, a, b] : {std::tuple{"dir", "Nie ma", ""}, std::tuple{"rd", "nie-ma.baz", "cel.baz"},
                             std::tuple{"wr", "nie-ma-lokalnie", "x"}}) {
        // The counter adds up over commands and is not cleared by a success, so it starts from 0
        // for each one.
        s.bledy = 0;
        doftp(s, cmd, a, b);
        EXPECT_EQ(s.bledy, 1) << cmd;
    }
    EXPECT_EQ(read(prog / "cel.baz"), "old");
    EXPECT_FALSE(fs::exists(prog / "cel.baz.part"));

    // Names that would change the URL are refused before it is built; the login survives.
    int before = ftp::control_connections();
    for (const char* bad : {"a\r\nDELE x", "..", "a\nb"}) {
        s.bledy = 0;
        doftp(s, "rd", bad, "x");
        doftp(s, "dir", bad, "");
        // Two errors, one each for "rd" and "dir": both commands refuse the name.
        EXPECT_EQ(s.bledy, 2) << bad;
    }
    s.bledy = 0;
    // The fetch names no folder, so it also shows that the session is still in Kasa 2 after the
    // refusals.
    doftp(s, "rd", "produkty Bar Żak_Kasa 2.fix", "back.fix");
    EXPECT_EQ(s.bledy, 0);
    EXPECT_EQ(read(prog / "back.fix"), kProdukty);
    EXPECT_EQ(ftp::control_connections(), before);

    // An unknown command does nothing; "open" again drops the old session quietly.
    doftp(s, "OPEN", "", "");
    doftp(s, "open", "", "");
    EXPECT_EQ(s.bledy, 0);
    doftp(s, "exist", "Smakosz", "2");
    EXPECT_EQ(s.znaleziono, 2);  // back in the start folder
    doftp(s, "close", "", "");
    EXPECT_FALSE(ftp::has_session());

    // "close" without a session does nothing.
    shown_messages().clear();
    doftp(s, "close", "", "");
    EXPECT_EQ(s.bledy, 0);
    EXPECT_TRUE(shown_messages().empty());
}
