/*
 * Drives the price sheet's export and import through the operations menu and compares the
 * catalogue files byte for byte. The fixture starts the program on a copy of the demo catalogue
 * with a fixed day, opens register 1 and saves once, so later comparisons start from files the
 * writer itself produced. Answers for menus, file choices and windows are queued in the shared
 * ui::script() before the click that uses them. Messages gather in shown_messages(), where the
 * tests look for the outcome.
 */
#include "changes/price_sheet.h"

#include "catalogue/reader.h"
#include "catalogue/spreadsheet.h"
#include "catalogue/writer.h"
#include "changes/review_window.h"
#include "core/numbers.h"
#include "server/operations.h"
#include "base/history_service.h"
#include "support/workdir.h"

namespace {

int grosze(int i) { return core::to_grosze(kat.items[i].price); }

// Matches the beginning of any message gathered so far, not just the latest, so a message left
// from an earlier step also counts.
bool shown(const std::string& start)
{
    for (const auto& m : shown_messages())
        if (m.text.rfind(start, 0) == 0) return true;
    return false;
}

}  // namespace

class PriceSheet : public WorkDir {
protected:
    void SetUp() override
    {
        WorkDir::SetUp();
        // The day is part of the exported file's name, so it must agree with the date written out
        // in sheet_name().
        core::set_today_for_tests(core::make_day(2026, 12, 16));
        copy_demo_catalogue();
        put("einit.inf", "~Smakosz=Kasa1#\r\n");
        ASSERT_TRUE(start_programu("", "/x/taryfik"));
        shell.kasa_do_otwarcia = 1;
        punkt_restartu();
        ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
    }
    void TearDown() override
    {
        // Keeps the fixed day from carrying over into tests that run later.
        core::set_today_for_tests(0);
        WorkDir::TearDown();
    }
    // The operations menu's entry k.
    static void operations(int k)
    {
        // Counted from zero, like the recorded menu: 7 is the export at menu[7], 8 the import at
        // menu[8]. The answer must be queued before the click.
        ui::script().popup_answers.push_back(k);
        edata_Click(header::kServer);
    }
    static std::string sheet_name() { return "cennik Smakosz Kasa1 2026-12-16.csv"; }
};

// The two entries follow "Historia zmian"; export writes the sheet to the desktop folder.
TEST_F(PriceSheet, ExportsToTheDesktop)
{
    operations(7);
    const auto& menu = ui::script().popups_shown.back();
    ASSERT_GE(menu.size(), 9u);
    EXPECT_EQ(menu[6], "Historia zmian");
    EXPECT_EQ(menu[7], "Eksportuj do arkusza");
    EXPECT_EQ(menu[8], "Importuj z arkusza");
    const std::string bytes = get(path() + "/" + sheet_name());
    // The sheet starts with the UTF-8 byte order mark, directly followed by the header row.
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBFNr;Nazwa;Kategoria;Cena;", 0), 0u);
    EXPECT_TRUE(shown("Cennik zapisano na pulpicie"));
    EXPECT_TRUE(shown_messages().back().stays);
}

// Import: problems are told with their lines and nothing changes; otherwise the review opens,
// "Anuluj" leaves the files, "Zastosuj" changes exactly the edited prices.
TEST_F(PriceSheet, ImportsThroughTheReview)
{
    const std::string products = get(kDemoProdukty), menu = get(kDemoMenu);
    operations(7);
    std::vector<std::string> problems;
    std::vector<SheetRow> rows = read_sheet(get(path() + "/" + sheet_name()), problems);
    ASSERT_TRUE(problems.empty());
    ASSERT_GE(rows.size(), 3u);
    const int a = std::stoi(rows[0].f[kColNr]), b = std::stoi(rows[2].f[kColNr]);
    const int a_old = grosze(a), b_old = grosze(b);
    // The two edits differ in form on purpose: a decimal comma gives 9990 grosze, a point with one
    // decimal gives 150.
    rows[0].f[kColCena] = "99,90";
    rows[2].f[kColCena] = "1.5";
    put("edited.csv", sheet_bytes(rows));
    rows[1].f[kColVat] = "X";
    put("broken.csv", sheet_bytes(rows));

    ui::script().file_answers.push_back(path() + "/broken.csv");
    operations(8);
    EXPECT_TRUE(shown("Arkusz nie został wczytany")) << texts().back();
    EXPECT_NE(texts().back().find("Wiersz 3: nie ma stawki VAT"), std::string::npos) << texts().back();
    EXPECT_EQ(get(kDemoProdukty), products);

    ui::script().file_answers.push_back(path() + "/edited.csv");
    ui::script().window_answers.push_back(1);  // Anuluj
    operations(8);
    EXPECT_EQ(get(kDemoProdukty), products);
    bool listed = false;
    for (const std::string& line : changes::wiersze_przegladu())
        listed |= line.find(kat.items[a].name) != std::string::npos;
    EXPECT_TRUE(listed);

    ui::script().file_answers.push_back(path() + "/edited.csv");
    ui::script().window_answers.push_back(0);  // Zastosuj
    operations(8);
    // Applying is expected to leave register 1 due for opening; punkt_restartu() then runs as in
    // SetUp before the prices are checked.
    EXPECT_EQ(shell.kasa_do_otwarcia, 1);
    punkt_restartu();
    EXPECT_EQ(grosze(a), 9990);
    EXPECT_EQ(grosze(b), 150);
    // Had the demo prices already equalled the edited ones, the checks above would prove nothing.
    EXPECT_NE(a_old, 9990);
    EXPECT_NE(b_old, 150);
    // Only those two prices: set them back and the files are as before.
    kat.items[a].price = a_old / 100.0;
    kat.items[a].price_text = core::money_text(kat.items[a].price);
    kat.items[b].price = b_old / 100.0;
    kat.items[b].price_text = core::money_text(kat.items[b].price);
    ASSERT_TRUE(zapisz_katalog(WriteMode::Edit));
    EXPECT_EQ(get(kDemoProdukty), products);
    EXPECT_EQ(get(kDemoMenu), menu);

    // The same sheet once more: nothing to change.
    ui::script().file_answers.push_back(path() + "/" + sheet_name());
    // This is the sheet exported at the start, and the prices it holds have just been restored.
    operations(8);
    EXPECT_TRUE(shown("Arkusz " + sheet_name() + " nie zmienia cennika."));
}

// A sheet longer than a catalogue can be is refused without reading it all; a file far larger
// than a sheet is not read; the debug log gets the first problems only.
TEST_F(PriceSheet, OversizedSheetsAndManyProblems)
{
    const std::string products = get(kDemoProdukty);
    std::string rows;
    for (int i = 1; i <= 1000; ++i) rows += std::to_string(i) + ";x\r\n";
    put("long.csv", "Nr;Cena\r\n" + rows);
    put("huge.csv", "Nr;Cena\r\n" + std::string(16 << 20, ' '));
    std::string bad_prices;
    for (int i = 1; i <= kMaxItem; ++i)
        if (item_exists(i)) bad_prices += std::to_string(i) + ";x\r\n";
    for (int i = 0; i < 400; ++i) bad_prices += "5000;1\r\n";  // unknown numbers
    put("bad.csv", "Nr;Cena\r\n" + bad_prices);
    // Each row carries one problem, so counting line ends gives the total; the header is added
    // only in put(). The 400 unknown numbers alone take it past the 100 that are logged.
    const int problems = std::count(bad_prices.begin(), bad_prices.end(), '\n');

    struct Case {
        const char* file;
        std::string says;
    } cases[] = {
        {"long.csv", "Arkusz nie został wczytany, nic nie zmieniono.\r\n\r\nWiersz 1001: arkusz ma więcej wierszy, niż "
                     "cennik może mieć pozycji (999)"},
        {"huge.csv", "Plik huge.csv jest za duży na arkusz cennika, nic nie zmieniono."},
        {"bad.csv", "... i " + std::to_string(problems - 15) + " więcej (pierwsze 100 w pliku debug.txt)"},
    };
    // bad.csv has to stay last: the log is reset for each case, and the checks after the loop read
    // what that one left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        shown_messages().clear();
        debug_log_reset_for_tests(path());
        ui::script().file_answers.push_back(path() + "/" + c.file);
        operations(8);
        ASSERT_FALSE(texts().empty());
        EXPECT_NE(texts().back().find(c.says), std::string::npos) << texts().back();
        EXPECT_EQ(get(kDemoProdukty), products);
    }
    const std::string log = get("debug.txt");
    // 100 problems, the line counting the rest, and one line more. With 450 problems the message
    // would say 435 more and the log 350.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 102) << log.substr(0, 300);
    // The log is in code page 1250, so the Polish text is converted before the search.
    EXPECT_NE(log.find(core::to_cp1250("  ... i " + std::to_string(problems - 100) + " więcej")), std::string::npos);
}
