#include "catalogue/spreadsheet.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include "catalogue/writer.h"
#include "catalogue_fixture.h"
#include "core/numbers.h"
#include "core/text.h"

namespace {

const std::array<std::string, 7> kCategories = {"Mięso", "Garmażer.", "Dodatki",  "Surówki",
                                                "Zupy",  "Napoje",    "Pozostałe"};

// The items are chosen for what they exercise: a separator in the name (3), quotes (1), a pending
// price and a receipt name (2), and two members of one group (7 and 8).
Catalogue small()
{
    Catalogue k;
    auto item = [&](int i, const char* name, double price, int category) {
        k.items[i].name = name;
        k.items[i].price = price;
        // The price is held both as a number and as text; the two have to agree.
        k.items[i].price_text = core::money_text(price);
        k.items[i].category = category;
        k.items[i].vat = "A";
    };
    item(3, "Żurek; duży", 12.5, 4);
    item(1, "Schabowy \"domowy\"", 24.0, 0);
    item(2, "Kompot", 6.9, 5);
    item(7, "Barszcz", 9.0, 4);
    item(8, "Rosół", 9.0, 4);
    k.items[2].new_price = 750;
    k.items[2].receipt_name = "KOMPOT";
    k.groups[1].name = "Zupy dnia";
    k.group_count = 1;
    for (int i : {7, 8}) k.items[i].group = 1;
    // One date for the whole catalogue. The sheet shows it just in rows with a pending price, here
    // item 2.
    k.new_prices_date = core::make_day(2027, 1, 15);
    return k;
}

// One entry per item number, with 0 unused, so the number is the index. All are empty, which
// leaves the Menu column blank.
std::vector<std::string> menus() { return std::vector<std::string>(kMaxItem + 1); }

std::string csv(const Catalogue& k) { return sheet_bytes(sheet_rows(k, kCategories, menus())); }

// Reads and takes a sheet; the problems of both steps.
std::vector<std::string> import(Catalogue& k, const std::string& bytes)
{
    std::vector<std::string> problems;
    auto rows = read_sheet(bytes, problems);
    // Rows from a file that did not read properly never reach the catalogue.
    if (!problems.empty()) return problems;
    return take_sheet(k, rows);
}

}  // namespace

// The file a Polish spreadsheet expects: mark, header, ";" and "," decimals, category order
// then row order, quoting where a field needs it, pending price with the header's date.
TEST(Spreadsheet, WritesTheFileAsASpreadsheetExpects)
{
    EXPECT_EQ(csv(small()), "\xEF\xBB\xBFNr;Nazwa;Kategoria;Cena;Nowa cena;Ceny od;VAT;Grupa;Menu;Nazwa na paragonie;"
                            "Nazwa na cenówce;Porcja;Alergeny;Skład\r\n"
                            "1;\"Schabowy \"\"domowy\"\"\";Mięso;24,00;;;A;;;;;;;\r\n"
                            "3;\"Żurek; duży\";Zupy;12,50;;;A;;;;;;;\r\n"
                            "7;Barszcz;Zupy;9,00;;;A;Zupy dnia;;;;;;\r\n"
                            "8;Rosół;Zupy;9,00;;;A;Zupy dnia;;;;;;\r\n"
                            "2;Kompot;Napoje;6,90;7,50;2027-01-15;A;;;KOMPOT;;;;\r\n");
}

// What spreadsheets write back reads as the same rows: encodings, separators, decimals,
// quoting, line ends, column order, blank lines.
TEST(Spreadsheet, ReadsWhatSpreadsheetsWrite)
{
    struct Case {
        const char* what;
        std::string bytes;
    };
    const std::string head = "Nr;Nazwa;Cena;Nowa cena;VAT\r\n";
    const Case cases[] = {
        {"utf-8 with mark", "\xEF\xBB\xBF" + head + "3;Żurek;12,50;;A\r\n"},
        {"utf-8, LF", "Nr;Nazwa;Cena;Nowa cena;VAT\n3;Żurek;12,50;;A\n"},
        {"cp1250, CR", core::to_cp1250("Nr;Nazwa;Cena;Nowa cena;VAT\r3;Żurek;12,50;;A\r")},
        {"comma, quoted decimals", "Nr,Nazwa,Cena,Nowa cena,VAT\r\n3,Żurek,\"12,50\",,A\r\n"},
        {"tab, point decimals", "Nr\tNazwa\tCena\tNowa cena\tVAT\r\n3\tŻurek\t12.5\t\tA\r\n"},
        {"all quoted, blank line",
         "\"Nr\";\"Nazwa\";\"Cena\";\"Nowa cena\";\"VAT\"\r\n\r\n\"3\";\"Żurek\";\"12,50\";\"\";\"A\"\r\n;;;;\r\n"},
        {"columns reordered", "VAT;Cena;Nazwa;Nr;Nowa cena\r\nA;12,50;Żurek;3;\r\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        auto rows = read_sheet(c.bytes, problems);
        EXPECT_TRUE(problems.empty()) << c.what << ": " << (problems.empty() ? "" : problems[0]);
        ASSERT_EQ(rows.size(), 1u) << c.what;
        EXPECT_EQ(rows[0].f[kColNr], "3") << c.what;
        EXPECT_EQ(rows[0].f[kColNazwa], "Żurek") << c.what;
        EXPECT_EQ(sheet_price(rows[0].f[kColCena]), 1250) << c.what;
        EXPECT_EQ(rows[0].f[kColVat], "A") << c.what;
        EXPECT_FALSE(rows[0].has[kColGrupa]) << c.what;
    }

    // A quoted field keeps its separators, quotes and line break; the line number is where the
    // record starts.
    std::vector<std::string> problems;
    auto rows = read_sheet("Nr;Nazwa\n1;\"a;b \"\"c\"\"\nd\"\n2;e\n", problems);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].f[kColNazwa], "a;b \"c\"\nd");
    EXPECT_EQ(rows[0].line, 2);
    EXPECT_EQ(rows[1].line, 4);

    for (const char* bad : {"", "a;b;c\r\n1;2;3\r\n", "Nazwa;Cena\r\nx;1\r\n"}) {
        problems.clear();
        EXPECT_TRUE(read_sheet(bad, problems).empty());
        EXPECT_EQ(problems.size(), 1u) << bad;
    }
}

// A text a spreadsheet would run as a formula goes out with a leading apostrophe and comes
// back as it was; an apostrophe of the text's own stays.
TEST(Spreadsheet, FormulaLikeTextsGoOutAsTextAndComeBackExact)
{
    const std::pair<const char*, const char*> names[] = {
        // the name, the field as the file holds it
        {"=SUM(1,2)", "'=SUM(1,2)"},
        {"=HYPERLINK(\"http://example.pl\";\"klik\")", "\"'=HYPERLINK(\"\"http://example.pl\"\";\"\"klik\"\")\""},
        {"+1+2", "'+1+2"},
        {"-5% na wynos", "'-5% na wynos"},
        {"'Kebab", "'Kebab"},
        {"''=x", "'''=x"},
        {"Schab = 200 g", "Schab = 200 g"},
    };
    Catalogue k = small();
    Catalogue target = small();
    for (auto [name, field] : names) {
        k.items[3].name = name;
        k.items[3].tag_name = name;
        const std::string bytes = csv(k);
        EXPECT_NE(bytes.find("\r\n3;" + std::string(field) + ";"), std::string::npos) << name;
        EXPECT_NE(bytes.find(std::string(";") + field + ";;;\r\n"), std::string::npos) << name;
        ASSERT_TRUE(import(target, bytes).empty()) << name;
        EXPECT_EQ(target.items[3].name, name);
        EXPECT_EQ(target.items[3].tag_name, name);
    }

    // The signs no catalogue name holds, as other columns may carry them.
    const std::pair<std::string, std::string> fields[] = {
        {"'@kasa", "@kasa"}, {"\"'\tx\"", "\tx"}, {"\"'\rx\"", "\rx"}, {"'x", "'x"}, {"''-1", "'-1"}};
    for (const auto& [field, text] : fields) {
        std::vector<std::string> problems;
        auto rows = read_sheet("Nr;Grupa\r\n1;" + field + "\r\n", problems);
        ASSERT_EQ(rows.size(), 1u) << field;
        EXPECT_EQ(rows[0].f[kColGrupa], text) << field;
    }
}

// No more rows than a catalogue has items; blank lines between them do not count.
TEST(Spreadsheet, AtMostAsManyRowsAsACatalogueHasItems)
{
    std::string rows = "Nr;Cena\r\n";
    for (int i = 1; i <= kMaxItem; ++i) rows += std::to_string(i) + ";1,00\r\n;\r\n";
    std::vector<std::string> problems;
    EXPECT_EQ(read_sheet(rows, problems).size(), size_t(kMaxItem));
    EXPECT_TRUE(problems.empty());
    EXPECT_TRUE(read_sheet(rows + "1000;1,00\r\n", problems).empty());
    EXPECT_EQ(problems,
              std::vector<std::string>{"Wiersz 2000: arkusz ma więcej wierszy, niż cennik może mieć pozycji (999)"});
}

TEST(Spreadsheet, Prices)
{
    const std::pair<const char*, int> cases[] = {
        {"12,90", 1290},      {"12.9", 1290},        {" 12 ", 1200}, {"0", 0},
        {"1 234,50", 123450}, {"12,90 zł", 1290},    {"12,", 1200},  {"12,999", -1},
        {"-3", -1},           {"abc", -1},           {"", -1},       {"1,2,3", -1},
        {"100000", -1},       {"99999,99", 9999999},
    };
    for (auto [text, want] : cases) EXPECT_EQ(sheet_price(text), want) << text;
}

// Unchanged, the sheet changes nothing to the byte; edited, exactly the edited fields change,
// a group member's pending price takes its group along.
TEST(Spreadsheet, TakesOnlyWhatChanged)
{
    Catalogue k = small();
    // A copy to compare with, since import() changes k.
    Catalogue before = k;
    ASSERT_TRUE(import(k, csv(k)).empty());
    EXPECT_EQ(products_bytes(k, WriteMode::Edit), products_bytes(before, WriteMode::Edit));
    EXPECT_EQ(menu_bytes(k, WriteMode::Edit), menu_bytes(before, WriteMode::Edit));

    // Columns may be left out, and so may items. Row 1 tries a point decimal, a small VAT letter
    // and an unknown category; row 2 a blank pending price and a rate with a trailing space and no
    // percent sign; row 7 a new pending price for a group member.
    std::string edited = "Nr;Nazwa;Kategoria;Cena;Nowa cena;VAT;Nazwa na paragonie\r\n"
                         "1;Schabowy;Ryby;25.5;;b;\r\n"
                         "2;Kompot;Napoje;6,90;;8 ;KOMPOT\r\n"
                         "7;Barszcz;Zupy;9,00;9,90;A;\r\n";
    ASSERT_TRUE(import(k, edited).empty());
    EXPECT_EQ(k.items[1].name, "Schabowy");
    EXPECT_EQ(k.items[1].price, 25.5);
    // The text is rebuilt with the number, in the catalogue's form with a point and two decimals.
    EXPECT_EQ(k.items[1].price_text, "25.50");
    EXPECT_EQ(k.items[1].category, 0);  // Kategoria is not taken
    EXPECT_EQ(k.items[1].vat, "B");
    EXPECT_EQ(k.items[2].new_price, 0);  // emptied: no pending price
    EXPECT_EQ(k.items[2].vat, "8%");
    EXPECT_EQ(k.items[7].new_price, 990);
    // Item 8 has no row in this file; the price reaches it through group 1.
    EXPECT_EQ(k.items[8].new_price, 990);  // in step with its group
    EXPECT_EQ(k.groups[1].new_price, 990);
    EXPECT_EQ(k.items[3].price, 12.5);  // not in the file: unchanged
}

// Every problem with its line number, and nothing taken while any remains.
TEST(Spreadsheet, ProblemsStopTheImport)
{
    Catalogue k = small();
    const std::string products = products_bytes(k, WriteMode::Edit);
    std::string bad = "Nr;Nazwa;Cena;Nowa cena;VAT\r\n"
                      "1;Schabowy;25,00;;A\r\n"
                      "99;Nowy;1,00;;A\r\n"
                      "2;Kompot;sześć;;A\r\n"
                      "3;Żurek;12,50;0,05;A\r\n"
                      "7;Barszcz;9,00;;H\r\n"
                      "1;Schabowy;26,00;;A\r\n"
                      "x;;;;\r\n"
                      "8;;9,00;;A\r\n"
                      "7;Barszcz|;9,00;;A\r\n";
    auto problems = import(k, bad);
    ASSERT_EQ(problems.size(), 8u);
    const char* const starts[] = {"Wiersz 3: nieznany",
                                  "Wiersz 4: cena",
                                  "Wiersz 5: nowa cena",
                                  "Wiersz 6: nie ma stawki VAT",
                                  "Wiersz 7: numer 1 powtórzony (już w wierszu 2)",
                                  "Wiersz 8: nieznany",
                                  "Wiersz 9: Nazwa",
                                  "Wiersz 10: numer 7"};
    for (size_t n = 0; n < problems.size(); ++n) EXPECT_EQ(problems[n].rfind(starts[n], 0), 0u) << problems[n];
    EXPECT_EQ(products_bytes(k, WriteMode::Edit), products);

    // Two members of one group with different pending prices.
    problems = import(k, "Nr;Nowa cena\r\n7;9,90\r\n8;9,50\r\n");
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].rfind("Wiersz 3: pozycje grupy \"Zupy dnia\"", 0), 0u) << problems[0];
}

// The demo register through the sheet and back is the same to the byte.
TEST(Spreadsheet, DemoRoundTrip)
{
    const std::string dir = std::string(SOURCE_DIR) + "/examples/demo/";
    auto p = core::read_file(dir + "produkty Smakosz_Kasa1.baz");
    auto m = core::read_file(dir + "menu Smakosz_Kasa1.baz");
    // Both files must have been read before the optionals are dereferenced below.
    ASSERT_TRUE(p && m);
    Catalogue k;
    read_bytes(k, *p, &*m);
    // The yardstick is what the writer makes of the catalogue as read, not the raw files, so a
    // difference can come just from the sheet.
    const std::string products = products_bytes(k, WriteMode::Edit), menu = menu_bytes(k, WriteMode::Edit);
    ASSERT_TRUE(import(k, csv(k)).empty());
    EXPECT_EQ(products_bytes(k, WriteMode::Edit), products);
    EXPECT_EQ(menu_bytes(k, WriteMode::Edit), menu);
}

// Through LibreOffice Calc (every column imported as text, saved back as CSV): unchanged, the
// demo register stays the same to the byte; with ten prices edited, exactly those ten change.
TEST(Spreadsheet, RoundTripThroughCalc)
{
    const QString soffice = QStandardPaths::findExecutable("soffice");
    if (soffice.isEmpty()) GTEST_SKIP() << "LibreOffice is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string folder = dir.path().toStdString();
    // standard_names: the name column as a double-clicked file is read (formulas run).
    auto calc = [&](const std::string& name, const std::string& bytes, bool standard_names = false) -> std::string {
        const std::string in = folder + "/" + name + ".csv";
        EXPECT_TRUE(core::write_file_atomic(in, bytes));
        const QString profile = "-env:UserInstallation=" + QUrl::fromLocalFile(dir.filePath("profile")).toString();
        QString text_columns = "1/2";
        for (int c = 2; c <= kSheetColumns; ++c)
            text_columns += QString("/%1/%2").arg(c).arg(standard_names && c == kColNazwa + 1 ? 1 : 2);
        for (const QStringList& args :
             {QStringList{profile, "--headless", "--infilter=CSV:59,34,76,1," + text_columns, "--convert-to", "xlsx",
                          "--outdir", dir.filePath("xlsx"), QString::fromStdString(in)},
              QStringList{profile, "--headless", "--convert-to", "csv:Text - txt - csv (StarCalc):59,34,76,1",
                          "--outdir", dir.filePath("back"),
                          dir.filePath(QString::fromStdString("xlsx/" + name + ".xlsx"))}}) {
            QProcess p;
            p.start(soffice, args);
            EXPECT_TRUE(p.waitForFinished(240000)) << "LibreOffice did not finish";
        }
        auto back = core::read_file(folder + "/back/" + name + ".csv");
        EXPECT_TRUE(back) << "LibreOffice wrote no CSV";
        return back.value_or("");
    };

    const std::string demo = std::string(SOURCE_DIR) + "/examples/demo/";
    auto p = core::read_file(demo + "produkty Smakosz_Kasa1.baz");
    auto m = core::read_file(demo + "menu Smakosz_Kasa1.baz");
    ASSERT_TRUE(p && m);
    Catalogue k;
    read_bytes(k, *p, &*m);
    const std::string products = products_bytes(k, WriteMode::Edit), menu = menu_bytes(k, WriteMode::Edit);
    std::vector<SheetRow> rows = sheet_rows(k, kCategories, menus());
    ASSERT_GE(rows.size(), 10u);

    std::string back = calc("same", sheet_bytes(rows));
    ASSERT_TRUE(import(k, back).empty());
    EXPECT_EQ(products_bytes(k, WriteMode::Edit), products);
    EXPECT_EQ(menu_bytes(k, WriteMode::Edit), menu);

    Catalogue want = k;
    for (size_t n = 0; n < 10; ++n) {
        const int i = std::stoi(rows[n].f[kColNr]);
        const int price = core::to_grosze(k.items[i].price) + 111;
        rows[n].f[kColCena] =
            std::to_string(price / 100) + "," + (price % 100 < 10 ? "0" : "") + std::to_string(price % 100);
        want.items[i].price = price / 100.0;
        want.items[i].price_text = core::money_text(want.items[i].price);
    }
    back = calc("edited", sheet_bytes(rows));
    ASSERT_TRUE(import(k, back).empty());
    EXPECT_EQ(products_bytes(k, WriteMode::Edit), products_bytes(want, WriteMode::Edit));
    EXPECT_NE(products_bytes(k, WriteMode::Edit), products);
    EXPECT_EQ(menu_bytes(k, WriteMode::Edit), menu);

    // Names a spreadsheet would run as formulas stay names.
    Catalogue named = k;
    const char* const names[] = {"=SUM(1,2)", "=HYPERLINK(\"http://example.pl\";\"klik\")", "+1+2", "-5% na wynos",
                                 "'Kebab"};
    for (size_t n = 0; n < std::size(names); ++n) named.items[std::stoi(rows[n].f[kColNr])].name = names[n];
    back = calc("names", sheet_bytes(sheet_rows(named, kCategories, menus())), true);
    ASSERT_TRUE(import(k, back).empty());
    EXPECT_EQ(products_bytes(k, WriteMode::Edit), products_bytes(named, WriteMode::Edit));
}

// The descriptions go out in their three columns and come back the same; a file without them
// leaves the descriptions as they are, and a portion or allergens that are not one are told.
TEST(Spreadsheet, DescriptionsRoundTripAndStayOptional)
{
    const OpisyPozycji opisy = {{1, {"250 g", (1u << 0) | (1u << 2), "Schab, jajko; bułka"}}, {7, {"300 ml", 0, ""}}};
    Catalogue k = small();
    const std::string bytes = sheet_bytes(sheet_rows(k, kCategories, menus(), &opisy));
    EXPECT_NE(bytes.find("24,00;;;A;;;;;250 g;1, 3;\"Schab, jajko; bułka\"\r\n"), std::string::npos) << bytes;
    std::vector<std::string> problems;
    auto rows = read_sheet(bytes, problems);
    ASSERT_TRUE(problems.empty());
    OpisyPozycji back = {{3, {"1 l", 0, ""}}};  // cleared: the sheet has the columns and nothing in them
    ASSERT_TRUE(take_sheet(k, rows, &back).empty());
    EXPECT_EQ(back, opisy);

    OpisyPozycji kept = opisy;
    rows = read_sheet("Nr;Cena\r\n1;25,00\r\n", problems);
    ASSERT_TRUE(take_sheet(k, rows, &kept).empty());
    EXPECT_EQ(kept, opisy);

    rows = read_sheet("Nr;Porcja;Alergeny\r\n1;0,5 L;mleko\r\n7;duża;1\r\n8;1 szt;15\r\n", problems);
    EXPECT_EQ(take_sheet(k, rows, &kept),
              (std::vector<std::string>{"Wiersz 3: Porcja: \"duża\" to nie ilość w g, kg, ml, l ani szt. (np. 300 ml)",
                                        "Wiersz 4: Alergeny: \"15\" to nie numery od 1 do 14 ani nazwy alergenów"}));
    EXPECT_EQ(kept, opisy);
    rows = read_sheet("Nr;Porcja;Alergeny\r\n1;0,5 L;mleko\r\n", problems);
    ASSERT_TRUE(take_sheet(k, rows, &kept).empty());
    EXPECT_EQ(kept[1], (OpisPozycji{"0,5 l", 1u << 6, "Schab, jajko; bułka"}));
}
