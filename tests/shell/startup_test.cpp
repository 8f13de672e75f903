// Start-up: command line, launch record, single instance, the restart point.
#include "workdir.h"

#include "catalogue/reader.h"
#include "core/dates.h"
#include "shell/registers.h"
#include "ui/ui.h"

#include <fcntl.h>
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
        {"@@/", "", "", ""},     // 3 characters: not read
        {"@@/F", "F", "", ""},   // 4 characters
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

TEST_F(Startup, MissingTableStartsOnTheEmptyEntry)
{
    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    EXPECT_EQ(kat_ctx.biezaca_kasa, 0);
    EXPECT_EQ(kat_ctx.tryb_widoku, 0);
    EXPECT_TRUE(kat_ctx.tryb_grup);
    EXPECT_EQ(kat_ctx.plik_produkty, "produkty _.baz");
    EXPECT_EQ(get("einit.e"), "@/x/taryfik@@@@@\r\n");
    // No register: the server is probed once, and here it does not answer. The session's
    // close ends the persistent message first.
    EXPECT_EQ(texts(), std::vector<std::string>({"end", "Serwer niedostępny", "end"}));
}

TEST_F(Startup, CommandLineRegisterOpensInPrintingMode)
{
    put("einit.inf", "~A=1#\r\n~Bar Ząb=K2#\r\n");
    ASSERT_TRUE(start_programu("@@z/Bar Ząb/K2", "/x/taryfik"));
    EXPECT_EQ(kat_ctx.biezaca_kasa, 2);
    EXPECT_EQ(kat_ctx.tryb_widoku, 1);
    EXPECT_FALSE(kat_ctx.tryb_grup);
    EXPECT_EQ(kat_ctx.plik_produkty, "produkty Bar Ząb_K2.baz");
    EXPECT_EQ(ks.zaladowana_kasa, 2);
    EXPECT_NE(get("debug.txt").find(core::to_cp1250("======== Bar Ząb K2 ========")), std::string::npos);

    // A register that is not configured: a normal start on the empty entry.
    ASSERT_TRUE(start_programu("@@z/Bar Ząb/K3", "/x/taryfik"));
    EXPECT_EQ(kat_ctx.biezaca_kasa, 0);
    EXPECT_EQ(kat_ctx.tryb_widoku, 0);
}

// The same register opened again after its files changed (a fetch, a confirmation): the header
// shows the dates of the files just read, not those of the catalogue before.
TEST_F(Startup, ReopeningARegisterShowsTheDatesOfItsFilesRead)
{
    ui::reset_for_tests();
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
    ui::reset_for_tests();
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
    ASSERT_EQ(kat_ctx.tryb_widoku, 1);
    for (auto& it : kat.items) it.new_price = 0;
    efrm1_Close();
    EXPECT_EQ(get("produkty Smakosz_Kasa1.baz"), before);

    // No register: nothing is written either.
    ASSERT_TRUE(start_programu("", "/x/taryfik"));
    efrm1_Close();
    EXPECT_FALSE(core::file_exists("produkty _.baz"));
}
