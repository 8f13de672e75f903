// The hand-over of the demo against FTP servers configured as hosting providers configure
// them: vsftpd and pure-ftpd, each started by the test. Every case checks the server's files
// byte for byte after the operation and what the operator was told.
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "app/program_state.h"
#include "base/debug_log.h"
#include "base/messages.h"
#include "base/registers.h"
#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "core/dates.h"
#include "core/text.h"
#include "server/executor.h"
#include "server/ftp.h"
#include "server/operations.h"
#include "server/send_all.h"
#include "catalogue/writer.h"
#include "base/history_service.h"
#include "support/demo_program.h"
#include "support/files.h"
#include "support/real_ftp.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"

namespace fs = std::filesystem;
using testfiles::read;
using testfiles::write;
using Strings = std::vector<std::string>;

namespace {

const std::string kProdukty = "produkty Smakosz_Kasa1.baz";
const std::string kMenu = "menu Smakosz_Kasa1.baz";
const std::string kProduktyFix = "produkty Smakosz_Kasa1.fix";
const std::string kMenuFix = "menu Smakosz_Kasa1.fix";
const std::string kNoRename =
    "Serwer nie pozwala bezpiecznie zastąpić plików (nie zmienia ich nazw), pliki na serwerze bez zmian";

std::map<std::string, std::string> tree(const fs::path& root)
{
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = read(e.path());
    return out;
}

// Kills the server's session processes (its children) once a file whose name starts with
// `prefix` appears below root: the connection is cut in the middle of that upload.
void cut_sessions_at(const realftp::Server& server, std::string prefix, std::atomic<bool>& stop)
{
    const fs::path root = server.root();
    const qint64 parent = server.process.processId();
    while (!stop) {
        for (const auto& e : fs::recursive_directory_iterator(root)) {
            if (e.path().filename().string().rfind(prefix, 0) != 0) continue;
            for (const auto& p : fs::directory_iterator("/proc")) {
                std::ifstream st(p.path() / "stat");
                std::string pid, name, state;
                long ppid = 0;
                if (st >> pid >> name >> state >> ppid && ppid == parent) ::kill(std::stoi(pid), SIGKILL);
            }
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

class RealServers : public ::testing::Test {
public:
    std::unique_ptr<realftp::Server> server;
    QTemporaryDir program;
    QString old_dir;
    fs::path prog, kasa_dir;

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(demoprog::enter(program, prog, old_dir));
    }

    void TearDown() override
    {
        // What the editor logged, to see why a case went wrong.
        if (HasFailure()) std::printf("debug.txt:\n%s\n", read(prog / "debug.txt").c_str());
        zamknij_sesje();
        core::set_today_for_tests(0);
        reset_program_state();
        QDir::setCurrent(old_dir);
    }

    // The demo's server tree on a freshly started server, and the editor on the demo register.
    // conf: configuration lines for vsftpd or proftpd; pure_args: options of pure-ftpd.
    void serve(realftp::Server::Kind kind, const std::string& conf = "", const QStringList& pure_args = {})
    {
        server = std::make_unique<realftp::Server>();
        bool up = kind == realftp::Server::Vsftpd    ? server->start_vsftpd(conf)
                  : kind == realftp::Server::Proftpd ? server->start_proftpd(conf)
                                                     : server->start_pure(pure_args);
        ASSERT_TRUE(up) << server->failure;
        kasa_dir = demoprog::serve_demo_tree(*server);
        settings("127.0.0.1:" + std::to_string(server->port), server->user, server->password);
        czytaj_kasy();
        ustaw_kase(1);
        buduj_okno();
        wczytaj_katalog();
        ks.zaladowana_kasa = 1;
        ks.zaladowana = ks.kasy[1];
    }

    void settings(const std::string& host, const std::string& user, const std::string& password)
    {
        write(prog / "serwer.log",
              "serwer testowy\r\nserwer\r\n0\r\n" + host + "\r\n" + user + "\r\n" + password + "\r\n1\r\n");
    }

    Strings of_kind(const char* kind)
    {
        Strings out;
        for (const auto& m : shown_messages())
            if (m.kind == kind) out.push_back(m.text);
        return out;
    }
    Strings strips() { return of_kind("xy"); }
    Strings windows() { return of_kind("komunikat"); }

    // An operation of the "Serwer" menu, from a clean record of messages; the export's review
    // answers "Wyślij do kasy".
    void pick(int entry)
    {
        shown_messages().clear();
        if (entry == 2) ui::script().window_answers.push_back(0);
        ui::script().popup_answers.push_back(entry);
        edata_Click(header::kServer);
    }

    // The register's files on the server are the working files, byte for byte.
    void expect_sent(std::initializer_list<std::string> names)
    {
        for (const auto& n : names) EXPECT_TRUE(read(kasa_dir / n) == read(prog / n)) << n;
    }
};

// The whole hand-over: on default servers, on ones that refuse SIZE (the login and the
// downloads never need it) and on one that refuses to rename over an existing file (the old
// file goes only once the new one stands under a free name).
TEST_F(RealServers, HandOverOfTheDemo)
{
    struct Case {
        const char* what;
        realftp::Server::Kind kind;
        const char* conf;
    };
    const Case cases[] = {
        {"vsftpd", realftp::Server::Vsftpd, ""},
        {"vsftpd, SIZE denied", realftp::Server::Vsftpd, "cmds_denied=SIZE"},
        {"proftpd, SIZE denied", realftp::Server::Proftpd, "<Limit SIZE>\n  DenyAll\n</Limit>"},
        {"proftpd without AllowOverwrite", realftp::Server::Proftpd, "AllowOverwrite off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(serve(c.kind, c.conf));

        kat.items[2].new_price = 2390;
        pick(0);
        EXPECT_EQ(strips(), (Strings{"Dane zostały zapisane", "end"}));
        expect_sent({kProdukty, kMenu});
        EXPECT_NE(read(kasa_dir / kProdukty).find("* 2390="), std::string::npos);

        write(kasa_dir / kMenu, read(kasa_dir / kMenu) + "\r\n");
        pick(1);
        EXPECT_EQ(strips(), (Strings{"Odczyt z serwer...", "Odczyt udany", "end"}));
        expect_sent({kProdukty, kMenu});

        wczytaj_katalog();
        kat.new_prices_date = core::make_day(2027, 2, 1);
        pick(2);
        EXPECT_EQ(strips().back(), "end");
        EXPECT_EQ(strips()[strips().size() - 2], "Rozi zostały wysłane.");
        expect_sent({kProdukty, kMenu, kProduktyFix, kMenuFix, "aktualizacja.baz"});
        EXPECT_TRUE(testfiles::temporaries(server->root()).empty());
    }
}

// A server that renames nothing keeps every file of the register: nothing is deleted first.
TEST_F(RealServers, ServerThatRefusesRenamesKeepsItsFiles)
{
    struct Case {
        const char* what;
        realftp::Server::Kind kind;
        const char* conf;
        QStringList args;
    };
    const Case cases[] = {
        {"vsftpd, RNFR and RNTO denied", realftp::Server::Vsftpd, "cmds_denied=RNFR,RNTO", {}},
        {"pure-ftpd -G", realftp::Server::PureFtpd, "", {"-G"}},
        {"proftpd, RNFR and RNTO denied", realftp::Server::Proftpd, "<Limit RNFR RNTO>\n  DenyAll\n</Limit>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        ASSERT_NO_FATAL_FAILURE(serve(c.kind, c.conf, c.args));
        write(kasa_dir / "aktualizacja.baz", "~1#\r\n");  // the register took the last export
        server->own_tree();
        const auto before = tree(server->root());
        kat.items[2].new_price = 2390;
        kat.new_prices_date = core::make_day(2027, 2, 1);
        for (int entry : {0, 2}) {
            SCOPED_TRACE(entry);
            pick(entry);
            EXPECT_EQ(windows(), Strings{kNoRename});
            EXPECT_EQ(strips()[strips().size() - 2], "Zapis nieudany");
            EXPECT_TRUE(tree(server->root()) == before)
                << testing::PrintToString(testfiles::temporaries(server->root()));
        }
    }
}

// "Wyślij do wszystkich kas" on a server that renames nothing: every register keeps its files
// and its status, and each one's row says why.
TEST_F(RealServers, SendToAllOnAServerThatRefusesRenames)
{
    ASSERT_NO_FATAL_FAILURE(serve(realftp::Server::Vsftpd, "cmds_denied=RNFR,RNTO"));
    fs::copy(kasa_dir, server->root() / "Smakosz" / "Kasa2");
    for (const char* k : {"Kasa1", "Kasa2"}) write(server->root() / "Smakosz" / k / "aktualizacja.baz", "~1#\r\n");
    server->own_tree();
    write(prog / "einit.inf", "~Smakosz=Kasa1#\r\n~Smakosz=Kasa2#\r\n");
    for (const char* f : {"produkty", "menu"})
        fs::copy_file(prog / (std::string(f) + " Smakosz_Kasa1.baz"), prog / (std::string(f) + " Smakosz_Kasa2.baz"));
    otworz_historie();
    czytaj_kasy();
    ustaw_kase(1);
    wczytaj_katalog();
    kat.new_prices_date = core::make_day(2027, 2, 1);
    zapisz_katalog(WriteMode::Edit);
    const auto before = tree(server->root());

    ui::script().window_answers = {0, 0};
    auto out = wyslij_do_wszystkich_kas();
    ASSERT_EQ(out.size(), 2u);
    for (const auto& row : out) {
        EXPECT_EQ(row.wynik, "blad") << row.kasa;
        EXPECT_EQ(row.opis, kNoRename) << row.kasa;
    }
    EXPECT_TRUE(tree(server->root()) == before);
}

// An auto-renaming server with a temporary file left by an earlier upload of the same size:
// the upload's own temporary name is not taken, and the file under the name is what was sent.
TEST_F(RealServers, AutoRenamingServerWithAStaleTemporaryFile)
{
    ASSERT_NO_FATAL_FAILURE(serve(realftp::Server::PureFtpd, "", {"-r"}));
    write(kasa_dir / (kProdukty + ".part"), std::string(read(prog / kProdukty).size(), 'x'));
    server->own_tree();
    pick(0);
    EXPECT_EQ(strips(), (Strings{"Dane zostały zapisane", "end"}));
    EXPECT_TRUE(windows().empty());
    expect_sent({kProdukty, kMenu});
    EXPECT_TRUE(testfiles::temporaries(server->root()).empty());
}

// A register folder the server's user cannot write: the server's refusal with its answer;
// nothing changes and no empty temporary file stays.
TEST_F(RealServers, ReadOnlyRegisterFolder)
{
    ASSERT_NO_FATAL_FAILURE(serve(realftp::Server::Vsftpd));
    ::chmod(kasa_dir.c_str(), 0555);
    const auto before = tree(server->root());
    kat.items[2].new_price = 2390;
    pick(0);
    EXPECT_EQ(windows().size(), 1u);
    EXPECT_EQ(windows()[0].rfind("Serwer nie przyjął pliku: " + kProdukty + " (553 ", 0), 0u) << windows()[0];
    EXPECT_EQ(strips(), (Strings{"Zapis nieudany", "end"}));
    EXPECT_TRUE(tree(server->root()) == before) << testing::PrintToString(testfiles::temporaries(server->root()));
    ::chmod(kasa_dir.c_str(), 0755);
}

// The connection cut in the middle of the menu's upload, after the products file arrived:
// the pair stays as it was on the server, for the save and for the export.
TEST_F(RealServers, CutUploadOfTheSecondFileKeepsThePair)
{
    struct Case {
        int entry;
        std::string cut_at;
    };
    const Case cases[] = {{0, kMenu + "."}, {2, kMenuFix + "."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        TearDown();
        SetUp();
        // Slow enough that the cut comes while the file is on its way.
        ASSERT_NO_FATAL_FAILURE(serve(realftp::Server::Vsftpd, "anon_max_rate=16000"));
        const auto before = tree(server->root());
        kat.items[2].new_price = 2390;
        kat.new_prices_date = core::make_day(2027, 2, 1);
        std::atomic<bool> stop{false};
        std::thread cutter(cut_sessions_at, std::cref(*server), c.cut_at, std::ref(stop));
        pick(c.entry);
        stop = true;
        cutter.join();
        ASSERT_EQ(windows().size(), 1u);
        EXPECT_EQ(windows()[0].rfind("Przerwane połączenie z serwerem: ", 0), 0u) << windows()[0];
        EXPECT_EQ(strips()[strips().size() - 2], "Zapis nieudany");
        EXPECT_TRUE(tree(server->root()) == before) << testing::PrintToString(testfiles::temporaries(server->root()));
    }
}

// What the operator reads when the session gets no further than the login.
TEST_F(RealServers, LoginFailuresSayWhatHappened)
{
    ASSERT_NO_FATAL_FAILURE(serve(realftp::Server::PureFtpd));
    // pure-ftpd answers a wrong password only after a pause of its own.
    ftp::limits().connect_timeout_ms = 30000;
    const std::string host = "127.0.0.1:" + std::to_string(server->port);
    struct Case {
        std::string host, password, said;
    };
    const Case cases[] = {
        {host, "złe hasło", "Serwer odrzucił logowanie użytkownika kasy (530 Login authentication failed)"},
        {host + " ", server->password,
         "Wiersz 4 pliku serwer.log nie jest poprawnym adresem serwera: \"" + host + " \""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.said);
        settings(c.host, server->user, core::to_cp1250(c.password));
        pick(0);
        EXPECT_EQ(strips(), (Strings{c.said, "end"}));
    }
}
