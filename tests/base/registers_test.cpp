// The cash-register table: reading "einit.inf", names, appending and adding a register.
#include "support/workdir.h"

#include "catalogue/catalogue.h"
#include "base/registers.h"
#include "server/executor.h"
#include "server/register_add.h"
#include "server/sync.h"

#include "ui/ui.h"

// The table is tested without the main window, so the window's controls it reaches after a
// switch are not there: those lookups are not faults here.
class Registers : public WorkDir {
protected:
    // The handler is set after the base SetUp, so it is the one in force when the test body runs.
    void SetUp() override
    {
        WorkDir::SetUp();
        ui::set_lookup_failure_handler([](const std::string&) {});
    }
    // The handler is not part of the fixture object, so a failing one is put in place here;
    // otherwise missing lookups in later tests of the same program would pass silently.
    void TearDown() override
    {
        ui::set_lookup_failure_handler([](const std::string& what) { ADD_FAILURE() << what; });
        WorkDir::TearDown();
    }
};

namespace {
// Flattens each entry to "firma/kasa" in table order, so one vector comparison checks names, order
// and count, and a mismatch prints readably.
std::vector<std::string> pairs(const std::vector<Kasa>& v)
{
    std::vector<std::string> out;
    for (auto& k : v) out.push_back(k.firma + "/" + k.kasa);
    return out;
}
}  // namespace

// A record is "~firma=kasa#". Blanks around either name are trimmed and one empty half is kept,
// but a record with both halves empty ends the reading, so B/2 after "~=#" is never reached. The
// last record may lack its closing "#".
TEST_F(Registers, ReadsRecordsUntilAnEmptyOne)
{
    struct Case {
        const char* file;
        std::vector<std::string> want;
    } cases[] = {
        {"~A=1#\r\n~B=2#\r\n", {"A/1", "B/2"}},
        {"~  Bar Ząb  =  Kasa 1 #\r\n", {"Bar Ząb/Kasa 1"}},
        {"~A=#\r\n~=1#\r\n", {"A/", "/1"}},
        {"~A=1#\r\n~=#\r\n~B=2#\r\n", {"A/1"}},
        {"~A=1", {"A/1"}},
        {"", {}},
        // Names that cannot be folder names are left out, the rest is kept.
        {"~a/b=1#\r\n~..=2#\r\n~C=3#\r\n~D=x\\y#\r\n", {"C/3"}},
    };
    // The parser takes the file's cp1250 bytes and returns UTF-8 names, hence the conversion on
    // the input side only.
    for (auto& c : cases) EXPECT_EQ(pairs(rozbierz_einit(core::to_cp1250(c.file))), c.want) << c.file;
}

// Entries are numbered from 1, so with eleven records in the file F/9 lands in kasy[9], and F/10
// and F/11 are dropped.
TEST_F(Registers, HoldsNineRegistersAtMost)
{
    std::string file;
    for (int i = 1; i <= 11; ++i) file += "~F=" + std::to_string(i) + "#\r\n";
    put("einit.inf", file);
    czytaj_kasy();
    EXPECT_EQ(ks.kasy[9].kasa, "9");
    EXPECT_EQ(ks.lista_kas, "F/1|F/2|F/3|F/4|F/5|F/6|F/7|F/8|F/9");
    EXPECT_EQ(pozycje_listy_kas().size(), 9u);
}

TEST_F(Registers, TableListAndCommandLineEntry)
{
    // B/2 is listed twice on purpose: both copies stay in the list, and the search by name has to
    // choose between entries 2 and 3.
    put("einit.inf", "~A=1#\r\n~B=2#\r\n~B=2#\r\n");
    czytaj_kasy();
    EXPECT_EQ(ks.lista_kas, "A/1|B/2|B/2");
    EXPECT_EQ(ks.wybrana_z_parametrow, 0);  // entry 0 matches the empty command-line names
    shell.parametr_firma = "B";
    shell.parametr_kasa = "2";
    czytaj_kasy();
    EXPECT_EQ(ks.wybrana_z_parametrow, 2);  // lowest of the equal entries
    // B/3 is not listed, so the selection falls back to 0 and does not keep the 2 found by the
    // previous reading.
    shell.parametr_kasa = "3";
    czytaj_kasy();
    EXPECT_EQ(ks.wybrana_z_parametrow, 0);

    // With no file the table must come out empty, although entry 1 still held A/1 from the reading
    // before.
    core::remove_file("einit.inf");
    czytaj_kasy();
    EXPECT_EQ(ks.lista_kas, "");
    EXPECT_TRUE(ks.kasy[1].firma.empty());
}

TEST_F(Registers, WorkingFileNames)
{
    put("einit.inf", "~Smakosz=Kasa1#\r\n");
    czytaj_kasy();
    ustaw_kase(1);
    EXPECT_EQ(kat_ctx.biezaca_kasa, 1);
    EXPECT_EQ(kat_ctx.plik_produkty, "produkty Smakosz_Kasa1.baz");
    EXPECT_EQ(kat_ctx.plik_menu, "menu Smakosz_Kasa1.baz");
    EXPECT_EQ(ks.plik_produkty_fix, "produkty Smakosz_Kasa1.fix");
    EXPECT_EQ(ks.plik_menu_fix, "menu Smakosz_Kasa1.fix");
    EXPECT_EQ(ks.folder_kasy, QDir::currentPath().toStdString() + "/Smakosz/Kasa1/");
    EXPECT_EQ(kat_ctx.firma, "Smakosz");

    // Entry 0 has empty names, so the file names shrink to a bare "_" and the folder to the
    // working directory itself.
    ustaw_kase(0);
    EXPECT_EQ(kat_ctx.plik_produkty, "produkty _.baz");
    EXPECT_EQ(ks.plik_menu_fix, "menu _.fix");
    EXPECT_EQ(ks.folder_kasy, QDir::currentPath().toStdString() + "/");
    // An index beyond the table must not become the current register; 0 is expected instead.
    ustaw_kase(42);
    EXPECT_EQ(kat_ctx.biezaca_kasa, 0);
}

TEST_F(Registers, NameProblems)
{
    for (const char* bad :
         {"a/b", "a\\b", "..", "x..y", ".", "a~b", "a=b", "a#b", "a\tb", "∑", "1234567890123456789012345678901"})
        EXPECT_FALSE(problem_nazwy(bad).empty()) << bad;
    for (const char* good : {"Smakosz", "Bar Ząb", "Kasa 1", "a.b", "123456789012345678901234567890"})
        EXPECT_EQ(problem_nazwy(good), "") << good;
    // "@" is refused for a new name only: a register listed with one stays in the table.
    EXPECT_EQ(problem_nazwy("Bar@Dom"), "");
    EXPECT_EQ(problem_nowej_nazwy("Bar@Dom"), "Niedozwolony znak: @");
    EXPECT_EQ(problem_nowej_nazwy("a/b"), "Niedozwolony znak: /");
}

TEST_F(Registers, AppendsTheCurrentEntryOnce)
{
    put("einit.inf", "~A=1#\r\n");
    czytaj_kasy();
    // dopisz_kase takes its names from the table entry biezaca_kasa points at, so both are set by
    // hand before the call.
    ks.kasy[2] = {"Bar Ząb", "K2"};
    kat_ctx.biezaca_kasa = 2;
    EXPECT_TRUE(dopisz_kase());
    EXPECT_EQ(get("einit.inf"), core::to_cp1250("~A=1#\r\n~Bar Ząb=K2#\r\n"));
    EXPECT_EQ(texts(), std::vector<std::string>{"zapis"});

    czytaj_kasy();
    // Entry 3 repeats entry 1. The refusal must come from comparing names, since the index itself
    // is new.
    ks.kasy[3] = {"A", "1"};
    kat_ctx.biezaca_kasa = 3;
    // Shown messages accumulate, so the "zapis" of the first append has to go before the next
    // comparison.
    shown_messages().clear();
    EXPECT_FALSE(dopisz_kase());
    EXPECT_EQ(texts(), std::vector<std::string>{"Taka kasa już jest"});
    EXPECT_EQ(get("einit.inf"), core::to_cp1250("~A=1#\r\n~Bar Ząb=K2#\r\n"));

    // An empty pair would end every later reading of the file.
    ks.kasy[3] = {"", ""};
    EXPECT_FALSE(dopisz_kase());
    EXPECT_EQ(get("einit.inf"), core::to_cp1250("~A=1#\r\n~Bar Ząb=K2#\r\n"));
}

namespace {
// A server that confirms the register and delivers the demo catalogue into the holding copies.
void confirming_server(int& status)
{
    // Stands in for the server exchange that dodaj_kase receives as a callback. The answer travels
    // through srv, status and the two files, which are written relative to the working directory.
    srv.kasa_potwierdzona = 1;
    status = 5;
    const std::string demo = SOURCE_DIR "/examples/demo/";
    core::write_file_atomic("aprodukty.baz", core::read_file(demo + "produkty Smakosz_Kasa1.baz").value_or(""));
    core::write_file_atomic("amenu.baz", core::read_file(demo + "menu Smakosz_Kasa1.baz").value_or(""));
}
// The first item of the demo catalogue, as the delivered files hold it.
const char* kDemoItem = "Kotlet schabowy";
// Writes no files, so a refusal leaves nothing that could be taken for a delivery.
void refusing_server(int& status)
{
    srv.kasa_potwierdzona = 0;
    status = 1;
}
}  // namespace

TEST_F(Registers, AddingARegister)
{
    put("einit.inf", "~A=1#\r\n");
    // The typed names are trimmed before use: "  Smakosz " and " Kasa2" are stored as "Smakosz"
    // and "Kasa2". The result is the new entry's index, 2 after the existing A/1.
    EXPECT_EQ(dodaj_kase("  Smakosz ", " Kasa2", confirming_server), 2);
    EXPECT_EQ(get("einit.inf"), "~A=1#\r\n~Smakosz=Kasa2#\r\n");
    // The delivered files became the register's (the category switch saves them again).
    EXPECT_NE(get("produkty Smakosz_Kasa2.baz").find(core::to_cp1250(kDemoItem)), std::string::npos);
    EXPECT_NE(get("menu Smakosz_Kasa2.baz"), "<missing>");
    EXPECT_EQ(kat.items[1].name, kDemoItem);
    EXPECT_EQ(kat_ctx.biezaca_kasa, 2);
    EXPECT_EQ(kat_ctx.plik_produkty, "produkty Smakosz_Kasa2.baz");
    // The confirmation is used up by the addition, so it cannot count for the next register.
    EXPECT_EQ(srv.kasa_potwierdzona, 0);
    EXPECT_EQ(texts(), std::vector<std::string>{"zapis"});
}

TEST_F(Registers, AddingAListedRegisterSwitchesToItAndKeepsItsFiles)
{
    put("einit.inf", "~A=1#\r\n~B=2#\r\n");
    // Unsent local work of B/2: the server's copy must not replace it.
    const std::string demo = SOURCE_DIR "/examples/demo/";
    std::string local = core::read_file(demo + "produkty Smakosz_Kasa1.baz").value_or("");
    size_t at = local.find(core::to_cp1250(kDemoItem));
    ASSERT_NE(at, std::string::npos);
    // The length of kDemoItem can be used on cp1250 text because the name is plain ASCII, one byte
    // per character in both encodings.
    local.replace(at, std::string(kDemoItem).size(), "Kotlet lokalny");
    ASSERT_TRUE(core::write_file_atomic("produkty B_2.baz", local));
    std::string local_menu = core::read_file(demo + "menu Smakosz_Kasa1.baz").value_or("");
    size_t set_at = local_menu.find("{Lunch I{");
    ASSERT_NE(set_at, std::string::npos);
    local_menu.replace(set_at, 9, "{Lunch lokalny{");
    ASSERT_TRUE(core::write_file_atomic("menu B_2.baz", local_menu));

    // The result is the existing index 2, not 0: the duplicate is reported, yet the switch still
    // happens and the list file stays as it was.
    EXPECT_EQ(dodaj_kase("B", "2", confirming_server), 2);
    EXPECT_EQ(texts(), std::vector<std::string>{"Taka kasa już jest"});
    EXPECT_EQ(get("einit.inf"), "~A=1#\r\n~B=2#\r\n");
    EXPECT_EQ(get("produkty B_2.baz"), local);
    // The products are compared byte for byte, the menu only by its renamed set.
    EXPECT_NE(get("menu B_2.baz").find("{Lunch lokalny{"), std::string::npos);
    EXPECT_EQ(kat.items[1].name, "Kotlet lokalny");
    EXPECT_EQ(kat_ctx.biezaca_kasa, 2);
    EXPECT_EQ(kat_ctx.plik_produkty, "produkty B_2.baz");
    EXPECT_EQ(ks.zaladowana_kasa, 2);
}

TEST_F(Registers, AddingRefusals)
{
    std::string nine;
    for (int i = 1; i <= 9; ++i) nine += "~F=" + std::to_string(i) + "#\r\n";
    struct Case {
        const char* firma;
        const char* kasa;
        void (*server)(int&);
        const char* file;
        const char* message;
    } cases[] = {
        {"", "K", confirming_server, "~A=1#\r\n", "Podaj nazwę firmy"},
        {"  ", "K", confirming_server, "~A=1#\r\n", "Podaj nazwę firmy"},
        {"F", "", confirming_server, "~A=1#\r\n", "Podaj nazwę kasy"},
        {"F/x", "K", confirming_server, "~A=1#\r\n", "Niedozwolony znak: /"},
        {"F", "K#", confirming_server, "~A=1#\r\n", "Niedozwolony znak: #"},
        {"F", "..", confirming_server, "~A=1#\r\n", "Niedozwolona nazwa: .."},
        // "|" joins the register list: "A|B" would read as two entries.
        {"F|G", "K", confirming_server, "~A=1#\r\n", "Niedozwolony znak: |"},
        // "@" separates the command line's fields: the register could not be named there.
        {"F", "K@2", confirming_server, "~A=1#\r\n", "Niedozwolony znak: @"},
        // What cannot be drawn is named by its code.
        {"Pizza \U0001F355", "K", confirming_server, "~A=1#\r\n", "Niedozwolony znak: U+1F355"},
        {"F", "K\tx", confirming_server, "~A=1#\r\n", "Niedozwolony znak: U+0009"},
        {"F", "Ж", confirming_server, "~A=1#\r\n", "Niedozwolony znak: Ж"},
        {"F", "K", refusing_server, "~A=1#\r\n", "Nieprawidłowe dane"},
        {"F", "10", confirming_server, nine.c_str(), "Brak miejsca na kolejną kasę"},
    };
    for (auto& c : cases) {
        put("einit.inf", c.file);
        core::remove_file("aprodukty.baz");
        core::remove_file("amenu.baz");
        shown_messages().clear();
        EXPECT_EQ(dodaj_kase(c.firma, c.kasa, c.server), 0) << c.firma << "/" << c.kasa;
        EXPECT_EQ(texts(), std::vector<std::string>{c.message}) << c.firma << "/" << c.kasa;
        EXPECT_EQ(get("einit.inf"), c.file);
    }
    // The tenth register of a full table is refused, a listed one still switches.
    EXPECT_EQ(dodaj_kase("F", "9", confirming_server), 9);
}

TEST_F(Registers, ConfirmedWithoutTheCatalogueChangesNothingUntilCancelled)
{
    put("einit.inf", "~A=1#\r\n");
    czytaj_kasy();
    przelacz_kase(1);
    ASSERT_EQ(ks.zaladowana_kasa, 1);
    auto confirm_only = [](int& status) {
        srv.kasa_potwierdzona = 1;
        status = 4;
    };
    EXPECT_EQ(dodaj_kase("B", "2", confirm_only), 0);
    EXPECT_EQ(get("einit.inf"), "~A=1#\r\n");
    EXPECT_EQ(kat_ctx.biezaca_kasa, 2);  // the window still shows the typed register
    EXPECT_EQ(kat_ctx.plik_produkty, "produkty A_1.baz");

    eserwerkey_Click(1);  // "ANULUJ"
    EXPECT_EQ(kat_ctx.biezaca_kasa, 1);
    EXPECT_EQ(ks.kasy[2].firma, "");
    EXPECT_EQ(kat_ctx.plik_produkty, "produkty A_1.baz");
}
