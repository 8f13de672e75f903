// Start-up: command line, launch record, single instance, the restart point.
#include "support/workdir.h"

#include "catalogue/reader.h"
#include "core/dates.h"
#include "app/event_loop.h"
#include "base/registers.h"
#include "window/category.h"
#include "ui/ui.h"
#include "server/register_add.h"
#include "history/store.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <chrono>
#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>

using Startup = WorkDir;

TEST(CommandLine, FieldsAndItems)
{
    struct Case {
        const char* line;
        const char* firma;
        const char* kasa;
        const char* tryb;
    } cases[] = {
        {"@@z/F1/K2/zatwierdz", "F1", "K2", "zatwierdz"},
        {"a@b@z/F1/K2/drukowanie/x@d@e", "F1", "K2", "drukowanie"},
        {"@@z/F", "F", "", ""},
        {"@@z", "", "", ""},
        {"@@/F/K", "F", "K", ""},
        {"x@y", "", "", ""},
        {"@@/", "", "", ""},    // 3 characters: not read
        {"@@/F", "F", "", ""},  // 4 characters
        {"", "", "", ""},
        {"@@z/F/K/ zatwierdz", "F", "K", " zatwierdz"},
    };
    for (auto& c : cases) {
        Parametry p = rozbierz_parametry(c.line);
        EXPECT_EQ(p.firma, c.firma) << c.line;
        EXPECT_EQ(p.kasa, c.kasa) << c.line;
        EXPECT_EQ(p.tryb, c.tryb) << c.line;
    }
    EXPECT_EQ(linia_polecen({"@@z/Bar", "Ząb/K1"}), "@@z/Bar Ząb/K1");
    EXPECT_EQ(rozbierz_parametry(linia_polecen({"@@z/Bar", "Ząb/K1"})).firma, "Bar Ząb");
}

TEST(LaunchRecord, NamesTheExecutable)
{
    EXPECT_EQ(rekord_uruchomienia("/a/b/taryfik"), "@/a/b/taryfik@@@@@\r\n");
    EXPECT_EQ(rekord_uruchomienia("/a/łukasz/taryfik"), "@/a/\xb3ukasz/taryfik@@@@@\r\n");
}

TEST_F(Startup, SecondLockIsRefusedUntilReleased)
{
    std::string lock = path() + "/t.lock";
    EXPECT_TRUE(zajmij_blokade(lock));
    // A second open file description conflicts as a second process would.
    int fd = ::open(lock.c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0);
    zwolnij_blokade();
    EXPECT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

// Another copy of this session on another folder: the question waits for its answer.
TEST_F(Startup, SecondCopyOnAnotherFolderAsksAndWaits)
{
    int other = ::open((path() + "/taryfik.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);

    ui::script().question_answers = {false};
    EXPECT_FALSE(start_programu("", "/x/taryfik"));
    EXPECT_EQ(shell.kod_wyjscia, 0);
    EXPECT_EQ(texts(), std::vector<std::string>({kPytanieKolejnaKopia}));
    EXPECT_FALSE(core::file_exists("einit.e"));

    shown_messages().clear();
    ui::script().question_answers = {true};
    EXPECT_TRUE(start_programu("", "/x/taryfik"));
    ASSERT_FALSE(texts().empty());
    EXPECT_EQ(texts().front(), kPytanieKolejnaKopia);
    EXPECT_EQ(get("einit.e"), "@/x/taryfik@@@@@\r\n");
    ::close(other);
}

// One copy per data folder, whatever the session or user: no question, a message, nothing written.
TEST_F(Startup, DataFolderInUseIsRefused)
{
    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    struct stat st {};
    ASSERT_EQ(::stat(kPlikBlokadyFolderu, &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u);  // every sharer of the folder can open it
    zwolnij_blokade();
    core::remove_file("einit.e");

    int other = ::open(kPlikBlokadyFolderu, O_RDWR);
    ASSERT_GE(other, 0);
    ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    plik_blokady_dla_testow(path() + "/inna-sesja.lock");
    shown_messages().clear();
    ui::script().question_answers = {true};
    EXPECT_FALSE(start_programu("", "/x/taryfik"));
    EXPECT_EQ(shell.kod_wyjscia, 1);
    EXPECT_EQ(texts(), std::vector<std::string>({kFolderZajety}));
    EXPECT_FALSE(core::file_exists("einit.e"));
    ::close(other);

    // A lock file that cannot be opened counts as held.
    ASSERT_TRUE(core::remove_file(kPlikBlokadyFolderu));
    ASSERT_TRUE(QDir().mkdir(kPlikBlokadyFolderu));
    shown_messages().clear();
    EXPECT_FALSE(start_programu("", "/x/taryfik"));
    EXPECT_EQ(texts(), std::vector<std::string>({kFolderZajety}));
    EXPECT_FALSE(core::file_exists("einit.e"));
    ui::script().question_answers.clear();
}

TEST_F(Startup, MissingTableStartsOnTheEmptyEntry)
{
    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    EXPECT_EQ(kat_ctx.biezaca_kasa, 0);
    EXPECT_EQ(kat_ctx.tryb_widoku, ViewMode::Editing);
    EXPECT_TRUE(kat_ctx.tryb_grup);
    EXPECT_EQ(kat_ctx.plik_produkty, "produkty _.baz");
    EXPECT_EQ(get("einit.e"), "@/x/taryfik@@@@@\r\n");
    // No register: the server is probed once, and here it does not answer. The session's
    // close ends the persistent message first.
    EXPECT_EQ(texts(), std::vector<std::string>({"end", "Serwer niedostępny", "end"}));
}

// A host line the editor cannot take is told as such, not as a server that does not answer.
TEST_F(Startup, InvalidAddressLineIsToldAsSuch)
{
    put("serwer.log", "serwer\r\nserwer\r\n0\r\n127.0.0.1:2541 \r\ndemo\r\ndemo\r\n1\r\n");
    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    EXPECT_EQ(texts(),
              std::vector<std::string>(
                  {"end", "Wiersz 4 pliku serwer.log nie jest poprawnym adresem serwera: \"127.0.0.1:2541 \"", "end"}));
}

TEST_F(Startup, CommandLineRegisterOpensInPrintingMode)
{
    put("einit.inf", "~A=1#\r\n~Bar Ząb=K2#\r\n");
    ASSERT_TRUE(start_programu("@@z/Bar Ząb/K2", "/x/taryfik"));
    EXPECT_EQ(kat_ctx.biezaca_kasa, 2);
    EXPECT_EQ(kat_ctx.tryb_widoku, ViewMode::Printing);
    EXPECT_FALSE(kat_ctx.tryb_grup);
    EXPECT_EQ(kat_ctx.plik_produkty, "produkty Bar Ząb_K2.baz");
    EXPECT_EQ(ks.zaladowana_kasa, 2);
    EXPECT_NE(get("debug.txt").find(core::to_cp1250("======== Bar Ząb K2 ========")), std::string::npos);

    // A register that is not configured: a normal start on the empty entry.
    ASSERT_TRUE(start_programu("@@z/Bar Ząb/K3", "/x/taryfik"));
    EXPECT_EQ(kat_ctx.biezaca_kasa, 0);
    EXPECT_EQ(kat_ctx.tryb_widoku, ViewMode::Editing);
}

// The same register opened again after its files changed (a fetch, a confirmation): the header
// shows the dates of the files just read, not those of the catalogue before.
TEST_F(Startup, ReopeningARegisterShowsTheDatesOfItsFilesRead)
{
    copy_demo_catalogue();
    put("einit.inf", "~Smakosz=Kasa1#\r\n");
    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    shell.kasa_do_otwarcia = 1;
    punkt_restartu();
    ASSERT_EQ(ui::label("edata", 2).caption, "2026-12-01");

    std::string bytes = get(kDemoProdukty);
    ASSERT_EQ(bytes.substr(4, 10), "2026-12-01");
    bytes.replace(4, 10, "2026-12-09");
    ASSERT_TRUE(core::write_file_atomic(kDemoProdukty, bytes));
    shell.kasa_do_otwarcia = 1;
    punkt_restartu();
    EXPECT_EQ(kat.last_sent, core::make_day(2026, 12, 9));
    EXPECT_EQ(ui::label("edata", 2).caption, "2026-12-09");
}

TEST_F(Startup, RestartOpensTheRequestedRegister)
{
    put("einit.inf", "~A=1#\r\n~B=2#\r\n");
    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    shell.kasa_do_otwarcia = 2;
    punkt_restartu();
    EXPECT_EQ(shell.kasa_do_otwarcia, 0);
    EXPECT_EQ(kat_ctx.biezaca_kasa, 2);
    EXPECT_EQ(kat_ctx.plik_menu, "menu B_2.baz");
}

TEST_F(Startup, PrintingModeTakesOverDeliveredFiles)
{
    put("einit.inf", "~F=K#\r\n");
    put("produkty F_K.baz", "old");
    put("produkty F_K.baza", "new");
    put("menu F_K.fixa", "menu fix");
    put("menu F_K.baz", "menu old");
    ASSERT_TRUE(start_programu("@@z/F/K/drukowanie", "/x/taryfik"));
    EXPECT_EQ(get("produkty F_K.baz"), "new");
    EXPECT_FALSE(core::file_exists("produkty F_K.baza"));
    EXPECT_EQ(get("menu F_K.fix"), "menu fix");
    EXPECT_EQ(get("menu F_K.baz"), "menu old");
    EXPECT_FALSE(core::file_exists("produkty F_K.fix"));

    // Any other mode leaves delivered files alone.
    put("produkty F_K.baza", "newer");
    ASSERT_TRUE(start_programu("@@z/F/K", "/x/taryfik"));
    EXPECT_EQ(get("produkty F_K.baz"), "new");
}

namespace {
// The demo register's working files, copied into the current directory under other names.
void copy_demo(const std::string& products, const std::string& menu)
{
    std::string demo = std::string(SOURCE_DIR) + "/examples/demo/";
    ASSERT_TRUE(core::write_file_atomic(products, core::read_file(demo + "produkty Smakosz_Kasa1.baz").value()));
    ASSERT_TRUE(core::write_file_atomic(menu, core::read_file(demo + "menu Smakosz_Kasa1.baz").value()));
}
}  // namespace

TEST_F(Startup, UnattendedModeWritesTheExportCopyAndEnds)
{
    QDir().mkpath("F1/K2");
    copy_demo("F1/K2/produkty.baz", "F1/K2/menu.baz");
    EXPECT_FALSE(start_programu("@@z/F1/K2/zatwierdz", "/x/taryfik"));
    std::string products = get("F1/K2/produkty F1_K2.baz");
    EXPECT_EQ(products.substr(0, 4), "/\xb3/|");
    EXPECT_TRUE(core::file_exists("F1/K2/menu F1_K2.baz"));
    EXPECT_FALSE(core::file_exists("produkty F1_K2.baz"));

    // A register folder that does not exist: nothing is written, the program still ends.
    EXPECT_FALSE(start_programu("@@z/F1/K3/zatwierdz", "/x/taryfik"));
    EXPECT_FALSE(core::file_exists("F1/K3"));
    // Names that would leave the folder are refused.
    EXPECT_FALSE(start_programu("@@z/../K2/zatwierdz", "/x/taryfik"));
    EXPECT_FALSE(core::file_exists("../K2/produkty .._K2.baz"));
}

// The real program in the unattended mode: no display at all, an editor holding both locks,
// and an exit status that tells whether both files were written.
TEST_F(Startup, UnattendedProgramNeedsNoDisplayNorLock)
{
    QDir().mkpath("F1/K2");
    copy_demo("F1/K2/produkty.baz", "F1/K2/menu.baz");
    ASSERT_TRUE(zajmij_blokade_folderu(kPlikBlokadyFolderu));
    ASSERT_TRUE(zajmij_blokade(path() + "/taryfik.lock"));

    auto run = [&](const QString& line, QString* err) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(v);
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(path()));
        env.insert("HOME", QString::fromStdString(path()));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QString::fromStdString(path()));
        p.start(QStringLiteral(BINARY_DIR "/taryfik"), {line});
        EXPECT_TRUE(p.waitForFinished(60000));
        *err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    // The editor's log (its home has no desktop folder) is appended to, not emptied.
    const std::string editor_line = "z edytora\r\n";
    ASSERT_TRUE(core::write_file_atomic(path() + "/debug.txt", editor_line));
    QString err;
    EXPECT_EQ(run("@@z/F1/K2/zatwierdz", &err), 0) << err.toStdString();
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    EXPECT_TRUE(core::file_exists("F1/K2/produkty F1_K2.baz"));
    EXPECT_TRUE(core::file_exists("F1/K2/menu F1_K2.baz"));
    const std::string log = get(path() + "/debug.txt");
    EXPECT_EQ(log.rfind(editor_line, 0), 0u) << log;
    EXPECT_NE(log.find(core::to_cp1250("Błąd -> link Kotlet schabowy")), std::string::npos) << log;  // its own line

    struct Case {
        const char* line;
        const char* reason;
    } cases[] = {
        {"@@z/F1/K3/zatwierdz", "brak pliku F1/K3/produkty.baz"},
        {"@@z/F1//zatwierdz", "brak firmy lub kasy"},
        {"@@z/../K2/zatwierdz", "Niedozwolona nazwa: .."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.line, &err), 1) << c.line;
        EXPECT_EQ(err.count('\n'), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(QString::fromUtf8(c.reason))) << err.toStdString();
    }
    // A menu file alone is not enough: nothing is written.
    core::remove_file("F1/K2/produkty.baz");
    core::remove_file("F1/K2/produkty F1_K2.baz");
    EXPECT_EQ(run("@@z/F1/K2/zatwierdz", &err), 1);
    EXPECT_FALSE(core::file_exists("F1/K2/produkty F1_K2.baz"));
}

TEST_F(Startup, ClosingSavesTheWorkingCatalogue)
{
    put("einit.inf", "~Smakosz=Kasa1#\r\n");
    copy_demo("produkty Smakosz_Kasa1.baz", "menu Smakosz_Kasa1.baz");
    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    shell.kasa_do_otwarcia = 1;
    punkt_restartu();
    int item = 0;
    for (int i = 1; i <= kMaxItem && !item; ++i)
        if (item_exists(i) && kat.items[i].new_price == 0) item = i;
    ASSERT_NE(item, 0);
    kat.items[item].new_price = 1234;
    efrm1_Close();
    reset_catalogue();
    ustaw_kase(1);
    wczytaj_katalog();
    EXPECT_EQ(kat.items[item].new_price, 1234);
}

TEST_F(Startup, ClosingInPrintingModeWritesNothing)
{
    put("einit.inf", "~Smakosz=Kasa1#\r\n");
    copy_demo("produkty Smakosz_Kasa1.baz", "menu Smakosz_Kasa1.baz");
    std::string before = get("produkty Smakosz_Kasa1.baz");
    ASSERT_TRUE(start_programu("@@z/Smakosz/Kasa1", "/x/taryfik"));
    ASSERT_EQ(kat_ctx.tryb_widoku, ViewMode::Printing);
    for (auto& it : kat.items) it.new_price = 0;
    efrm1_Close();
    EXPECT_EQ(get("produkty Smakosz_Kasa1.baz"), before);

    // No register: nothing is written either.
    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    efrm1_Close();
    EXPECT_FALSE(core::file_exists("produkty _.baz"));
}

// Temporary files of an interrupted run: only the program's own, only old ones, also in the
// register folders; never any other file.
TEST_F(Startup, OldTemporaryFilesOfTheProgramAreRemovedAtStart)
{
    QDir().mkpath("F/K/Potrawy");
    auto old = [](const std::string& name) {
        ASSERT_TRUE(core::write_file_atomic(name, "x"));
        std::filesystem::last_write_time(name,
                                         std::filesystem::file_time_type::clock::now() - std::chrono::minutes(11));
    };
    const char* removed[] = {"produkty F_K.baz.tmpAb12Cd", "menu F_K.fix.tmpZZZZZZ",
                             "einit.e.tmp0aB9xY",          "pobrane produkty F_K.baz.part",
                             "aprodukty.baz.part",         "F/K/produkty F_K.baz.tmpq1w2e3",
                             "F/K/menu F_K.baz.tmpQWERTY"};
    const char* kept[] = {"produkty F_K.baz", "notatki.doc.tmpAb12Cd", "produkty F_K.baz.tmpAb12", "zdjecie.jpg.part",
                          ".baz.part",        "F/K/Potrawy/zupa.jpg",  "produkty.baz.tmp1234567",  "serwer.log"};
    for (const char* f : removed) old(f);
    for (const char* f : kept) old(f);
    put("menu F_K.baz.tmpYoung1", "a write going on now");
    put("pobrane menu F_K.baz.part", "a fetch going on now");

    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    for (const char* f : removed) EXPECT_FALSE(QFileInfo::exists(f)) << f;
    for (const char* f : kept) EXPECT_TRUE(QFileInfo::exists(f)) << f;
    EXPECT_TRUE(core::file_exists("menu F_K.baz.tmpYoung1"));
    EXPECT_TRUE(core::file_exists("pobrane menu F_K.baz.part"));
    EXPECT_NE(get("debug.txt").find("F/K/menu F_K.baz.tmpQWERTY"), std::string::npos);
}

// serwer.log holds the password: a file others can read is narrowed at start.
TEST_F(Startup, PasswordFileIsNarrowedToItsOwner)
{
    put("serwer.log", "\r\nserwer\r\n0\r\n127.0.0.1\r\nu\r\ntajne\r\n1\r\n");
    ASSERT_EQ(::chmod("serwer.log", 0644), 0);
    sprawdzenie_serwera_dla_testow([](int& status) { status = 1; });
    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    sprawdzenie_serwera_dla_testow(nullptr);
    struct stat st {};
    ASSERT_EQ(::stat("serwer.log", &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_NE(get("debug.txt").find(core::to_cp1250("serwer.log: prawa zawężone z 0644 do 0600")), std::string::npos);
    EXPECT_EQ(get("debug.txt").find("tajne"), std::string::npos);
}

// The start-up server check may wait seconds for a silent server: the window shows first.
TEST_F(Startup, WindowIsPaintedBeforeTheServerCheckWaits)
{
    bool visible = false;
    sprawdzenie_serwera_dla_testow([&](int& status) {
        visible = okno_glowne() && okno_glowne()->isVisible();
        status = 1;
    });
    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    sprawdzenie_serwera_dla_testow(nullptr);
    EXPECT_TRUE(visible);
}

// A register whose files are not there: red button, a message, and no empty files made by
// the first category switch.
TEST_F(Startup, RegisterWithoutFilesSaysSoAndWritesNothing)
{
    put("einit.inf", "~F=K#\r\n");
    sprawdzenie_serwera_dla_testow([](int& status) { status = 1; });
    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    sprawdzenie_serwera_dla_testow(nullptr);
    shown_messages().clear();
    shell.kasa_do_otwarcia = 1;
    punkt_restartu();
    EXPECT_EQ(texts().front(), "Brak plików cennika: produkty F_K.baz, menu F_K.baz");
    EXPECT_EQ(ui::label("edata", 3).back, ui::rgb(255, 100, 100));
    emeni_Click(3);
    efrm1_Close();
    EXPECT_FALSE(core::file_exists("produkty F_K.baz"));
    EXPECT_FALSE(core::file_exists("menu F_K.baz"));

    // One file missing is named alone, through the register switch too.
    put("produkty F_K.baz", "");
    shown_messages().clear();
    przelacz_kase(1);
    EXPECT_EQ(texts().front(), "Brak pliku cennika: menu F_K.baz");
}

TEST(QtTranslations, StandardDialogsSpeakPolish)
{
    ASSERT_TRUE(zaladuj_tlumaczenia_qt());
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "Anuluj");
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:").toStdString(), "Szukaj w:");
}

// The real program, started as the operator starts it, thins its history while it runs: of
// the old days' saves only each day's last stays, today's all stay.
TEST_F(Startup, TheRunningEditorThinsItsHistory)
{
    put("einit.inf", "~Smakosz=Kasa1#\r\n");
    copy_demo("produkty Smakosz_Kasa1.baz", "menu Smakosz_Kasa1.baz");
    const std::string db = path() + "/" + history::kPlikHistorii;
    std::vector<long long> kept;
    {
        history::Store s;
        ASSERT_TRUE(s.open(db).ok);
        const core::Day today = core::today();
        int n = 0;
        for (int days_ago : {30, 20, 10, 0})
            for (int k = 0; k < 5; ++k) {
                std::string czas = core::date_to_text(today - days_ago) + " 1" + std::to_string(k) + ":00:00";
                auto v = s.record_version("Smakosz", "Kasa1", history::Rodzaj::zapis, "p" + std::to_string(n++), "m",
                                          false, czas);
                ASSERT_TRUE(v.added) << v.reason;
                if (days_ago == 0 || k == 4) kept.push_back(v.id);
            }
    }
    auto old_saves = [&] {
        std::vector<long long> ids;
        history::Store s;
        if (!s.attach(db).ok) return ids;
        for (const history::Wersja& w : s.versions("Smakosz", "Kasa1").value)
            if (w.rodzaj == "zapis" && std::find(kept.begin(), kept.end(), w.id) == kept.end()) ids.push_back(w.id);
        return ids;
    };
    ASSERT_EQ(old_saves().size(), 12u);

    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(path()));
    env.insert("HOME", QString::fromStdString(path()));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(QString::fromStdString(path()));
    p.start(QStringLiteral(BINARY_DIR "/taryfik"), {});
    ASSERT_TRUE(p.waitForStarted());
    // Until the thinning has been done, or long after a start takes.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!old_saves().empty() && p.state() == QProcess::Running && std::chrono::steady_clock::now() < until)
        p.waitForFinished(100);
    EXPECT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
    p.kill();
    p.waitForFinished();
    EXPECT_TRUE(old_saves().empty());
    history::Store s;
    ASSERT_TRUE(s.attach(db).ok);
    std::vector<long long> left;
    for (const history::Wersja& w : s.versions("Smakosz", "Kasa1").value)
        if (std::find(kept.begin(), kept.end(), w.id) != kept.end()) left.push_back(w.id);
    EXPECT_EQ(left.size(), kept.size());
}
