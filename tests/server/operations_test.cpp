// The settings window, the header buttons, the server operations and the status report,
// driven through their handlers against a real FTP server with scripted popups.
#include <cmath>
#include <gtest/gtest.h>

#include "app/program_state.h"
#include "catalogue/catalogue.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTimer>

#include <cerrno>
#include <filesystem>
#include <map>
#include <memory>

#include "catalogue/reader.h"
#include "support/question.h"
#include "catalogue/set_pricing.h"
#include "catalogue/writer.h"
#include "history/diff.h"
#include "changes/review_window.h"
#include "core/files.h"
#include "core/text.h"
#include "server/executor.h"
#include "server/ftp.h"
#include "server/markers.h"
#include "server/operations.h"
#include "server/settings_window.h"
#include "server/status_report.h"
#include "server/sync.h"
#include "base/history_service.h"
#include "base/debug_log.h"
#include "base/messages.h"
#include "base/registers.h"
#include "app/startup.h"
#include "tags/documents.h"
#include "editing/side_panel.h"
#include "support/files.h"
#include "support/pixels.h"
#include "support/server_fixture.h"
#include "tags/lowest_price.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"
#include "window/filters.h"

namespace fs = std::filesystem;

namespace {

// The .baz pair is the working catalogue. The .fix pair is made by an export for the register and
// deleted again when the new prices are confirmed.
const std::string kProdukty = "produkty Smakosz_Kasa1.baz";
const std::string kMenu = "menu Smakosz_Kasa1.baz";
const std::string kProduktyFix = "produkty Smakosz_Kasa1.fix";
const std::string kMenuFix = "menu Smakosz_Kasa1.fix";

using testfiles::read;
using testfiles::write;

// The files a server session leaves in the program folder: the listing, the markers read.
const char* const kSessionFiles[] = {"FTPLOG.LOG", "cs.s", "ds.x"};

// Every file under a folder with its bytes.
std::map<std::string, std::string> tree(const fs::path& root)
{
    // The keys are paths relative to the root, so two maps compare equal only if no file was
    // added, removed or changed. Empty folders do not show.
    std::map<std::string, std::string> out;
    for (auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = read(e.path());
    return out;
}

core::Day day(int y, int m, int d) { return core::make_day(y, m, d); }

// The program folder without what a session leaves there: the review's look at the server
// logs in like any operation.
std::map<std::string, std::string> local_files(const fs::path& prog)
{
    auto t = tree(prog);
    // Erasing a name that is not there does nothing, so this also works before the first session.
    for (const char* f : kSessionFiles) t.erase(f);
    return t;
}

}  // namespace

class Operations : public ServerTest {
public:
    fs::path kasa_dir;
    ui::Surface* main = nullptr;

    void SetUp() override
    {
        // A fatal failure in the base SetUp leaves only that function; the wrapper stops this one
        // as well.
        ASSERT_NO_FATAL_FAILURE(ServerTest::SetUp());
        kasa_dir = root / "Smakosz" / "Kasa1";

        // The demo workspace and its server tree.
        fs::path demo = fs::path(SOURCE_DIR) / "examples" / "demo";
        for (const char* f : {"einit.inf", "produkty Smakosz_Kasa1.baz", "menu Smakosz_Kasa1.baz"})
            fs::copy_file(demo / f, prog / f);
        fs::copy(demo / "serwer", root, fs::copy_options::recursive);
        settings(server->port);

        // The order matters: the register list comes from einit.inf, the choice of register 1
        // needs the list, and the catalogue is loaded for the chosen register into a window that
        // already exists.
        czytaj_kasy();
        ustaw_kase(1);
        buduj_okno();
        main = okno_glowne();
        wczytaj_katalog();
        ks.zaladowana_kasa = 1;
        // Keeps the names the catalogue was loaded under. A test that later renames the entry
        // without loading again expects the operations to refuse.
        ks.zaladowana = ks.kasy[1];
    }

    std::vector<std::string> strips()
    {
        std::vector<std::string> out;
        // Strips are the messages of kind "xy", in the order shown since the list was last
        // cleared; "end" marks the point where a strip is taken away.
        for (const auto& m : shown_messages())
            if (m.kind == "xy") out.push_back(m.text);
        return out;
    }
    std::vector<std::string> windows()
    {
        std::vector<std::string> out;
        // Windows are the messages of kind "komunikat"; they are kept apart from the strips
        // because many tests expect one kind and none of the other.
        for (const auto& m : shown_messages())
            if (m.kind == "komunikat") out.push_back(m.text);
        return out;
    }
    // An operation of the "Serwer" menu; the export's review answers "Wyślij do kasy".
    void pick(int entry)
    {
        // The review opens while the click is being handled, so its answer has to be queued
        // beforehand; 0 is the button "Wyślij do kasy".
        if (entry == 2) ui::script().window_answers.push_back(0);
        // The entry is the position in the popup, from 0: 0 save, 1 fetch, 2 export, 3 the
        // dividing line, 4 confirm, 5 status report.
        ui::script().popup_answers.push_back(entry);
        edata_Click(header::kServer);
    }
    // What the register does to the status file once it has fetched or activated the prices.
    void register_writes(const std::string& utf8) { write(kasa_dir / "aktualizacja.baz", core::to_cp1250(utf8)); }

    // Box 0 holds the company name and box 1 the register name.
    ui::TextBox& box(int i) { return ui::text_box("eserwertekstB", i); }
    // Labels 2 and 3 are the good marks of company and register, 4 and 5 their exclamation marks.
    bool mark(int i) { return ui::label("eserwerkey", i).visible; }
};

using Strings = std::vector<std::string>;

// The strip of the export's review while it reads the server's copy.
const std::string kReading = "Odczyt kopii cennika z serwera...";

// ---- Settings window ------------------------------------------------------------------

TEST_F(Operations, SettingsWindowShowsWhatTheServerConfirmed)
{
    struct Case {
        const char* what;
        std::string firma, kasa;
        bool server_up;
        ui::Rgb back;
        const char* status;
        // The marks follow what the server confirmed: with the company missing the register gets
        // an exclamation mark too. A register box with blanks alone gets no mark at all.
        bool ok_firma, ok_kasa, bang_firma, bang_kasa;
    };
    const ui::Rgb green = ui::rgb(100, 255, 100), red = ui::rgb(255, 0, 0);
    const Case cases[] = {
        {"both names valid", "Smakosz", "Kasa1", true, green, "Serwer Online", true, true, false, false},
        {"register missing", "Smakosz", "Kasa9", true, green, "Serwer Online", true, false, false, true},
        {"company missing", "Nikt", "Kasa1", true, green, "Serwer Online", false, false, true, true},
        {"server stopped", "Smakosz", "Kasa1", false, red, "Brak połączenia z serwerem...", false, false, true, true},
        {"server stopped, register box empty", "Smakosz", "  ", false, red, "Brak połączenia z serwerem...", false,
         false, true, false},
    };
    // Read before the cases run, to show at the end that none of them saved the typed names.
    const std::string einit = read(prog / "einit.inf");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A port on which nothing listens stands for the stopped server.
        settings(c.server_up ? server->port : testftp::free_port());
        okno_serwera_przelacz(0, "set");
        box(0).setText(QString::fromStdString(c.firma));
        box(1).setText(QString::fromStdString(c.kasa));
        // Cleared together with the waits, so that front() below is the first entry of this case.
        shown_messages().clear();
        ui::script().waits.clear();

        // Key 13 is Enter; it takes over the typed names and asks the server.
        eserwertekstB_KeyDown(0, 13);

        EXPECT_FALSE(ui::surface("efrm4").isHidden());
        EXPECT_EQ(ui::surface("efrm4").back(), c.back);
        EXPECT_EQ(ui::label("eserwer_ok").caption, c.status);
        EXPECT_EQ(mark(2), c.ok_firma);
        EXPECT_EQ(mark(3), c.ok_kasa);
        EXPECT_EQ(mark(4), c.bang_firma);
        EXPECT_EQ(mark(5), c.bang_kasa);
        // The typed names are the current entry's now, in memory only.
        EXPECT_EQ(ks.kasy[1].firma, c.firma);
        EXPECT_EQ(ks.kasy[1].kasa, c.kasa);
        EXPECT_EQ(box(1).value(), c.kasa);
        ASSERT_FALSE(shown_messages().empty());
        EXPECT_EQ(shown_messages().front().text, "Łączenie...");
        EXPECT_EQ(shown_messages().front().x, 50);
        EXPECT_EQ(shown_messages().front().w, 300);
        EXPECT_EQ(shown_messages().back().text, "end");
        EXPECT_EQ(ui::script().waits.front(), 1099);
        // the strip lay on the settings window, and is gone
        const ui::Label* strip = ui::try_label("kom");
        // The pointer is checked first because the lines below read through it.
        ASSERT_TRUE(strip && strip->surface);
        EXPECT_EQ(strip->surface->parentWidget(), &ui::surface("efrm4"));
        EXPECT_FALSE(strip->visible);
    }
    EXPECT_EQ(read(prog / "einit.inf"), einit);
}

TEST_F(Operations, SettingsWindowKeepsItsLookWhenTheCompanyMarkerIsInvalid)
{
    okno_serwera_przelacz(1, "green");
    write(root / "Smakosz" / "cs.s", "~1#\r\n");
    fs::remove(kasa_dir / "ds.x");
    eserwertekstB_KeyDown(1, 13);
    EXPECT_EQ(ui::surface("efrm4").back(), ui::rgb(100, 255, 100));
    EXPECT_TRUE(mark(2));
    EXPECT_FALSE(mark(3));

    // Enter while the price-step popup shows only ends the step entry.
    filtry.krok_ceny = 250;
    ui::label("kroklabel").visible = true;
    ui::label("kroklabel_c").visible = true;
    shown_messages().clear();
    eserwertekstB_KeyDown(0, 13);
    EXPECT_TRUE(shown_messages().empty());
    EXPECT_FALSE(ui::label("kroklabel").visible || ui::label("kroklabel_c").visible);
    EXPECT_EQ(ui::label("filtr3").caption, "2.50");
    filtry.krok_ceny = 100;

    // Other keys do nothing; "off" hides; another build hides it and resets look and marks.
    shown_messages().clear();
    eserwertekstB_KeyDown(0, 65);
    EXPECT_TRUE(shown_messages().empty());
    okno_serwera_przelacz(0, "off");
    EXPECT_TRUE(ui::surface("efrm4").isHidden());
    okno_serwera_przelacz(3, "green");
    okno_serwera_przelacz(0, "set");
    EXPECT_TRUE(ui::surface("efrm4").isHidden());
    EXPECT_EQ(ui::surface("efrm4").back(), ui::rgb(255, 0, 0));
    EXPECT_FALSE(mark(2) || mark(3));
    EXPECT_EQ(ui::try_widget("efrm4")->parentWidget(), main);
    EXPECT_EQ(ui::try_widget("efrm4")->geometry(), QRect(222, 100, 400, 260));
}

TEST_F(Operations, RegisterButtonShowsWhetherTheCatalogueWasLoaded)
{
    EXPECT_EQ(ui::label("edata", 3).back, ui::rgb(150, 255, 150));
    EXPECT_EQ(ui::label("edata", 3).fore, ui::rgb(50, 50, 50));
    // Without the products file the load fails and the button has to turn red.
    fs::remove(prog / kProdukty);
    wczytaj_katalog();
    EXPECT_EQ(ui::label("edata", 3).back, ui::rgb(255, 100, 100));
    EXPECT_EQ(ui::label("edata", 3).fore, ui::rgb(255, 255, 255));
    shell.tryb_startu = "zatwierdz";
    pokaz_polaczenie(1);
    // In this start mode the call leaves the button's colour as it was.
    EXPECT_EQ(ui::label("edata", 3).back, ui::rgb(255, 100, 100));
}

// ---- Header buttons ---------------------------------------------------------------------

TEST_F(Operations, HeaderButtonsRouteByRegisterAndViewMode)
{
    struct Case {
        const char* what;
        int index;
        int kasa;
        ViewMode tryb;
        size_t popups;
        Strings messages;
    };
    const Case cases[] = {
        {"no register: menu refused", header::kServer, 0, ViewMode::Editing, 0, {"Wybierz kasę"}},
        {"no register: date refused", header::kNewPricesDate, 0, ViewMode::Editing, 0, {"Wybierz kasę"}},
        {"no register, print mode: nothing", header::kServer, 0, ViewMode::Printing, 0, {}},
        {"locked catalogue: no menu", header::kServer, 1, ViewMode::Printing, 0, {}},
        {"menu", header::kServer, 1, ViewMode::Editing, 1, {}},
        {"printing with no tag composed", header::kPrint, 1, ViewMode::Printing, 0, {"Wybierz produkt lub zestaw."}},
    };
    tags::drop_tag_documents();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kat_ctx.biezaca_kasa = c.kasa;
        kat_ctx.tryb_widoku = c.tryb;
        shown_messages().clear();
        ui::script().popups_shown.clear();
        edata_Click(c.index);
        EXPECT_EQ(ui::script().popups_shown.size(), c.popups);
        EXPECT_EQ(windows(), c.messages);
    }
    kat_ctx.biezaca_kasa = 1;
    kat_ctx.tryb_widoku = ViewMode::Editing;
    ui::script().popups_shown.clear();
    pick(3);  // the line entry
    EXPECT_EQ(ui::script().popups_shown.back(),
              (Strings{"Zapisz na serwerze", "Pobierz z serwera", "Zapisz i eksportuj ceny do kasy",
                       "------------------", "Zatwierdź nowe ceny", "Status operacji", "Historia zmian",
                       "Eksportuj do arkusza", "Importuj z arkusza", "Przenieś zmiany do innych kas...",
                       "Wyślij do wszystkich kas", "Drukuj cennik", "------------------", "Pomoc"}));
    EXPECT_TRUE(strips().empty());
    EXPECT_EQ(tree(root).count("Smakosz/Kasa1/aktualizacja.baz"), 0u);
}

TEST_F(Operations, RegisterChoiceAndAddition)
{
    write(prog / "einit.inf", "~Smakosz=Kasa1#\r\n~Smakosz=Kasa2#\r\n~Bar=Kasa1#\r\n");
    kat.items[2].new_price = 2390;  // saved before the popup
    ui::script().popup_answers.push_back(1);
    edata_Click(header::kRegister, 1);
    const Strings shown = ui::script().popups_shown.back();
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < shown.size(); ++i)  // each with where it stands
        EXPECT_EQ(shown[i].rfind(Strings{"Smakosz/Kasa1", "Smakosz/Kasa2", "Bar/Kasa1"}[i] + "   -   ", 0), 0u);
    EXPECT_EQ(shell.kasa_do_otwarcia, 2);
    EXPECT_EQ(kat_ctx.biezaca_kasa, 2);
    EXPECT_NE(read(prog / kProdukty).find("* 2390="), std::string::npos);

    // Dismissed: nothing opens.
    shell.kasa_do_otwarcia = 0;
    edata_Click(header::kRegister, 1);
    EXPECT_EQ(shell.kasa_do_otwarcia, 0);

    // Right button: " + Dodaj kasę" empties the names and opens the window on the server's answer.
    kat_ctx.biezaca_kasa = 1;
    ui::script().popup_answers.push_back(0);
    edata_Click(header::kRegister, 2);
    EXPECT_EQ(ui::script().popups_shown.back(), Strings{" + Dodaj kasę"});
    EXPECT_EQ(ks.kasy[1].firma, "");
    EXPECT_EQ(box(0).value(), "");
    EXPECT_FALSE(ui::surface("efrm4").isHidden());
    EXPECT_EQ(ui::surface("efrm4").back(), ui::rgb(100, 255, 100));
    EXPECT_EQ(read(prog / "einit.inf"), "~Smakosz=Kasa1#\r\n~Smakosz=Kasa2#\r\n~Bar=Kasa1#\r\n");

    // No registers listed: the left button offers the addition too; server down opens it red.
    fs::remove(prog / "einit.inf");
    settings(testftp::free_port());
    okno_serwera_przelacz(0, "off");
    ui::script().popup_answers.push_back(0);
    edata_Click(header::kRegister, 1);
    EXPECT_EQ(ui::script().popups_shown.back(), Strings{" + Dodaj kasę"});
    EXPECT_EQ(ui::surface("efrm4").back(), ui::rgb(255, 0, 0));
}

TEST_F(Operations, NewPricesDateFromTheCalendar)
{
    edata_Click(header::kNewPricesDate);
    auto& cal = ui::calendar("eczas");
    EXPECT_FALSE(cal.isHidden());
    EXPECT_GT(cal.width(), 0);

    eczas_DateClick(day(2027, 1, 26));
    EXPECT_EQ(windows(), Strings{"Data nie moze być wstecz"});
    EXPECT_FALSE(cal.isHidden());
    EXPECT_EQ(kat.new_prices_date, day(2027, 2, 1));

    // The demo's pending prices move with the date: the question names them; NIE keeps the date.
    std::vector<std::string> pending;
    for (int i = 1; i <= kMaxItem; ++i)
        if (item_exists(i) && kat.items[i].new_price > 0) pending.push_back(kat.items[i].name);
    ASSERT_FALSE(pending.empty());
    for (bool yes : {false, true}) {
        shown_messages().clear();
        ui::script().question_answers = {yes};
        eczas_DateClick(day(2027, 1, 27));  // today is accepted
        std::string q;
        for (const auto& m : shown_messages())
            if (m.kind == "pytanie") q = m.text;
        EXPECT_EQ(q.rfind("Zmiana daty obejmie też ", 0), 0u) << q;
        EXPECT_NE(q.find(" 6 innych nowych cen:\r\n"), std::string::npos) << q;
        for (const std::string& name : pending) EXPECT_NE(q.find(name), std::string::npos) << name;
        // A set's price reaches the register at once, so the date moves none of them.
        for (const char* set : {"Obiad schabowy", "Pierogi mieszane", "Lunch II", "Zestaw promocyjny", "Kawa i pączek"})
            EXPECT_EQ(q.find(set), std::string::npos) << set;
        EXPECT_TRUE(question_drawn_inside(q));
        EXPECT_EQ(kat.new_prices_date, yes ? day(2027, 1, 27) : day(2027, 2, 1));
        if (!yes) edata_Click(header::kNewPricesDate);
    }
    // The same date again asks nothing.
    shown_messages().clear();
    eczas_DateClick(day(2027, 1, 27));
    EXPECT_TRUE(shown_messages().empty());
    EXPECT_EQ(kat.new_prices_date, day(2027, 1, 27));
    EXPECT_EQ(ui::label("edata", 5).caption, "2027-01-27");
    EXPECT_TRUE(cal.isHidden());

    // Any header click hides a showing calendar.
    edata_Click(header::kNewPricesDate);
    kat_ctx.tryb_widoku = ViewMode::Printing;
    edata_Click(header::kServer);
    EXPECT_TRUE(cal.isHidden());
}

// ---- Operations ---------------------------------------------------------------------------

TEST_F(Operations, ExportSendsTheFourFilesAndTheStatus)
{
    core::set_today_for_tests(day(2027, 2, 1));  // the day the new prices start
    fs::remove(kasa_dir / "produkty.baz");
    pick(2);
    EXPECT_EQ(strips(), (Strings{kReading, "end", "Export cen do kasy...", "Rozi zostały wysłane.", "end"}));
    EXPECT_TRUE(windows().empty());
    ASSERT_FALSE(ui::script().waits.empty());
    EXPECT_EQ(ui::script().waits.back(), ui::kUntilInput);  // the result stays until a key or a click
    EXPECT_FALSE(ftp::has_session());

    const std::string status =
        "~0#\r\n~" + kProduktyFix + "#\r\n~" + kMenuFix + "#\r\n~" + kProdukty + "#\r\n~" + kMenu + "#\r\n~end#\r\n";
    EXPECT_EQ(read(prog / "aktualizacja.baz"), status);
    EXPECT_EQ(read(kasa_dir / "aktualizacja.baz"), status);
    for (const auto& f : {kProduktyFix, kMenuFix, kProdukty, kMenu}) EXPECT_EQ(read(kasa_dir / f), read(prog / f)) << f;
    // The export carries the pending price as the price.
    EXPECT_NE(read(prog / kProduktyFix).find("*cena=26.90#"), std::string::npos);
    EXPECT_NE(read(prog / kProdukty).find("* 2690="), std::string::npos);
    EXPECT_EQ(tree(root).size(), 8u);  // cs.s, ds.x, menu.baz and the five sent
}

TEST_F(Operations, ExportRefusedWithoutAFutureDate)
{
    const auto server_before = tree(root);
    const auto local_before = local_files(prog);
    core::set_today_for_tests(day(2027, 2, 2));  // one day after the new prices' day
    // The review names the refusal and holds "Wyślij do kasy" back.
    pick(2);
    EXPECT_EQ(changes::wiersze_przegladu().at(1), "  Data nowych cen wcześniejsza niż dzisiaj: 2027-02-01");
    kat.new_prices_date = 0;
    pick(2);
    EXPECT_EQ(changes::wiersze_przegladu().at(1), "  Brak daty nowych cen");
    EXPECT_FALSE(ui::label("eprzegladkey", 0).enabled);
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(strips(), (Strings{kReading, "end", kReading, "end"}));  // only the reviews' looks at the server
    EXPECT_EQ(tree(root), server_before);
    EXPECT_EQ(local_files(prog), local_before);
}

TEST_F(Operations, InvalidSetPriceRefusesExportAndConfirm)
{
    const auto server_before = tree(root);
    const auto local_before = local_files(prog);
    // A set above the sum of its components, never drawn.
    MenuSlot& set = kat.slots[7];
    set.name = "Za drogi";
    set.value = 1;
    set.items[0] = 1;
    set.items[1] = 2;
    set.pricing_kind = 2;
    set.new_price = int(std::lround((kat.items[1].price + kat.items[2].price) * 100)) + 1;
    kat.items[1].new_price = kat.items[2].new_price = 0;
    ASSERT_EQ(slot_position(7), 0);
    pick(2);
    EXPECT_EQ(changes::wiersze_przegladu().at(1).rfind("  Cena zestawu wyższa niż suma jego pozycji: Za drogi", 0), 0u);
    pick(4);
    edata_Click(header::kApprove);
    EXPECT_EQ(windows(), Strings(2, "Błędna cena zestawu."));
    EXPECT_EQ(strips(), (Strings{kReading, "end"}));  // only the review's look at the server
    EXPECT_EQ(tree(root), server_before);
    EXPECT_EQ(local_files(prog), local_before);
}

// ---- The review before sending ------------------------------------------------------------

namespace {

// The first product that has a current price and no pending one.
int priced_item()
{
    history::Snapshot s = history::snapshot_of(kat);
    // Sets are passed over, because their price depends on other products.
    for (const history::Entry& e : s.entries)
        if (!e.set && e.price > 0 && e.new_price == 0) return e.number;
    // 0 means that none was found; the callers assert a number above 0 before using it.
    return 0;
}

bool has_line(const std::string& text)
{
    // Compares whole lines, so the two leading blanks of an indented line belong to the text.
    for (const std::string& l : changes::wiersze_przegladu())
        if (l == text) return true;
    return false;
}

}  // namespace

// Against the server's copy (no history here): a 60 % rise is a change and a warning;
// "Anuluj" sends, writes and records nothing; "Wyślij do kasy" then sends.
TEST_F(Operations, ReviewComparesWithTheServersCopyAndCancelSendsNothing)
{
    core::set_today_for_tests(day(2027, 2, 1));
    int i = priced_item();
    ASSERT_GT(i, 0);
    const long long old_price = std::llround(kat.items[i].price * 100);
    kat.items[i].new_price = int(old_price * 16 / 10);
    const std::string name = kat.items[i].name;
    const auto server_before = tree(root);
    const auto local_before = local_files(prog);

    ui::script().window_answers.push_back(1);  // "Anuluj"
    ui::script().popup_answers.push_back(2);
    edata_Click(header::kServer);
    EXPECT_EQ(ui::surface("eprzeglad").windowTitle().toStdString(), "Przegląd zmian przed wysłaniem - Smakosz Kasa1");
    EXPECT_EQ(ui::label("eprzeglad_opis").caption, "Porównanie z kopią cennika na serwerze");
    EXPECT_EQ(ui::label("eprzegladkey", 0).caption, "Wyślij do kasy");
    EXPECT_EQ(ui::label("eprzegladkey", 1).caption, "Anuluj");
    EXPECT_TRUE(ui::label("eprzegladkey", 0).enabled);
    EXPECT_TRUE(has_line("Sprawdź:"));
    EXPECT_TRUE(has_line("  " + name + ": cena " + history::price_text(old_price) + " → " +
                         history::price_text(old_price * 16 / 10) + " (+60 %)"));
    EXPECT_TRUE(has_line("  " + name + " (nr " + std::to_string(i) + ") | " + history::price_text(old_price) + " | " +
                         history::price_text(old_price) + " | brak | " + history::price_text(old_price * 16 / 10) +
                         " | 2027-02-01"));
    EXPECT_EQ(strips(), (Strings{kReading, "end"}));  // only the review's look at the server
    EXPECT_TRUE(windows().empty());
    EXPECT_EQ(tree(root), server_before);
    EXPECT_EQ(local_files(prog), local_before);
    EXPECT_FALSE(ftp::has_session());

    // Escape answers like "Anuluj".
    ui::script().window_answers.push_back(-1);
    ui::script().popup_answers.push_back(2);
    edata_Click(header::kServer);
    EXPECT_EQ(tree(root), server_before);

    pick(2);
    EXPECT_EQ(strips(), (Strings{kReading, "end", kReading, "end", kReading, "end", "Export cen do kasy...",
                                 "Rozi zostały wysłane.", "end"}));
    EXPECT_EQ(read(kasa_dir / kProdukty), read(prog / kProdukty));
}

// The demo's server copy is what the demo register holds: with nothing edited the review
// lists no change.
TEST_F(Operations, DemoReviewedUneditedShowsNoChange)
{
    core::set_today_for_tests(day(2027, 2, 1));
    ui::script().window_answers.push_back(1);
    ui::script().popup_answers.push_back(2);
    edata_Click(header::kServer);
    EXPECT_EQ(ui::label("eprzeglad_opis").caption, "Porównanie z kopią cennika na serwerze");
    EXPECT_EQ(changes::wiersze_przegladu(), Strings{"Brak zmian od poprzedniej wersji"});
}

// Neither a history nor a server copy: the first sending shows the counts only.
TEST_F(Operations, ReviewOfAFirstExport)
{
    core::set_today_for_tests(day(2027, 2, 1));
    fs::remove(kasa_dir / kProdukty);
    ui::script().window_answers.push_back(1);
    ui::script().popup_answers.push_back(2);
    edata_Click(header::kServer);
    EXPECT_EQ(ui::label("eprzeglad_opis").caption, "Pierwsze wysłanie - brak wcześniejszej wersji");
    // Said once, above the list.
    auto lines = changes::wiersze_przegladu();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Produkty: ", 0), 0u) << lines[0];
    EXPECT_FALSE(fs::exists(prog / ("porownanie " + kMenu)));
}

// A server that cannot be reached is not taken for a first sending.
TEST_F(Operations, ReviewSaysWhenTheServersCopyCannotBeRead)
{
    core::set_today_for_tests(day(2027, 2, 1));
    settings(testftp::free_port());
    ui::script().window_answers.push_back(1);
    ui::script().popup_answers.push_back(2);
    edata_Click(header::kServer);
    const std::string opis = "Nie udało się odczytać kopii cennika z serwera - brak porównania";
    EXPECT_EQ(ui::label("eprzeglad_opis").caption, opis);
    // Said once, above the list, which holds only the counts.
    auto lines = changes::wiersze_przegladu();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("Produkty: ", 0), 0u) << lines[0];
    EXPECT_FALSE(fs::exists(prog / ("porownanie " + kProdukty)));
}

// While the review reads the server's copy (seconds on a slow server), the window says so;
// the strip is gone before the review shows.
TEST_F(Operations, ReviewSaysItReadsTheServersCopy)
{
    core::set_today_for_tests(day(2027, 2, 1));
    main->show();
    pixels::flush();
    static int requests;
    static bool said_while_reading;
    requests = 0;
    said_while_reading = true;
    ftp::set_request_observer([] {
        ++requests;
        ui::Label* l = ui::try_label("kom");
        said_while_reading = said_while_reading && l && l->caption == kReading && pixels::drawn(*l);
    });
    ui::script().window_answers.push_back(1);
    ui::script().popup_answers.push_back(2);
    edata_Click(header::kServer);
    ftp::set_request_observer(nullptr);
    EXPECT_GT(requests, 3);
    EXPECT_TRUE(said_while_reading);
    EXPECT_TRUE(pixels::not_drawn(ui::label("kom")));
}

// With a history, the version last sent is the comparison: after one export, a second
// export of the same prices has no changes; a later edit shows.
TEST_F(Operations, ReviewComparesWithTheVersionLastSent)
{
    core::set_today_for_tests(day(2027, 2, 1));
    normalise_sets(kat);  // the sets settled as the editor's first save leaves them
    otworz_historie();
    ASSERT_TRUE(historia.baza.is_open());
    pick(2);
    ASSERT_GT(historia.baza.last_sent("Smakosz", "Kasa1").value, 0);
    ui::script().window_answers.push_back(1);
    ui::script().popup_answers.push_back(2);
    edata_Click(header::kServer);
    EXPECT_EQ(ui::label("eprzeglad_opis").caption.rfind("Porównanie z wersją wysłaną do kasy 20", 0), 0u);
    EXPECT_TRUE(has_line("Brak zmian od poprzedniej wersji")) << testing::PrintToString(changes::wiersze_przegladu());

    int i = priced_item();
    ASSERT_GT(i, 0);
    kat.items[i].vat = kat.items[i].vat == "A" ? "B" : "A";
    ui::script().window_answers.push_back(1);
    ui::script().popup_answers.push_back(2);
    edata_Click(header::kServer);
    EXPECT_TRUE(has_line("Inne zmiany (1)"));
    // Cancelled: no hand-over row beside the first export's.
    EXPECT_EQ(historia.baza.handovers("Smakosz", "Kasa1").value.size(), 1u);

    // A portion typed since the version sent is one more of the other changes.
    ASSERT_TRUE(zapisz_opis_pozycji(i, OpisPozycji{"250 g", 0, ""}));
    ui::script().window_answers.push_back(1);
    ui::script().popup_answers.push_back(2);
    edata_Click(header::kServer);
    EXPECT_TRUE(has_line("Inne zmiany (2)")) << testing::PrintToString(changes::wiersze_przegladu());
    EXPECT_TRUE(has_line("  " + kat.items[i].name + " (nr " + std::to_string(i) + ") | Porcja | brak | 250 g"));
    zamknij_historie();
}

// Printing mode's two controls under the tag panel: the check box kept per register, and
// "Drukuj zmienione" opening its list.
TEST_F(Operations, PrintingModeBoxAndChangedTagsButton)
{
    otworz_historie();
    ASSERT_TRUE(historia.baza.is_open());
    EXPECT_FALSE(ui::label("enajnizsza").visible);
    EXPECT_FALSE(ui::label("edrukzm").visible);
    ui::click("enajnizsza");  // editing mode: nothing
    EXPECT_FALSE(tags::najnizsza_cena_wlaczona());
    ustaw_tryb(ViewMode::Printing);
    EXPECT_TRUE(ui::label("enajnizsza").visible);
    EXPECT_TRUE(ui::label("edrukzm").visible);
    ui::click("enajnizsza");
    EXPECT_TRUE(tags::najnizsza_cena_wlaczona());
    EXPECT_EQ(ui::label("enajnizsza").caption, "☑ Najniższa cena z 30 dni");
    EXPECT_EQ(historia.baza.setting("Smakosz", "Kasa1", "najnizsza_cena_30_dni").value, "1");
    ui::click("enajnizsza");
    EXPECT_FALSE(tags::najnizsza_cena_wlaczona());
    EXPECT_EQ(ui::label("enajnizsza").caption, "☐ Najniższa cena z 30 dni");
    ui::click("edrukzm");
    EXPECT_TRUE(ui::exists("ezmienione_opis"));
    ustaw_tryb(ViewMode::Editing);
    zamknij_historie();
}

TEST_F(Operations, FailuresSayNotLoggedInAndSendNothing)
{
    struct Case {
        const char* what;
        std::function<void(Operations&)> setup;
        bool refused_before_the_probe = false;  // nothing at all happens then, no reload either
    };
    const Case cases[] = {
        {"server stopped", [](Operations& t) { t.settings(testftp::free_port()); }},
        {"company folder missing", [](Operations& t) { fs::rename(t.root / "Smakosz", t.root / "Inna"); }},
        {"register folder missing", [](Operations& t) { fs::rename(t.kasa_dir, t.root / "Smakosz" / "Stara"); }},
        {"register marker invalid", [](Operations& t) { write(t.kasa_dir / "ds.x", "~74#\r\n"); }},
        {"names changed in the settings window", [](Operations&) { ks.kasy[1].kasa = "Kasa2"; }, true},
    };
    for (const auto& c : cases) {
        for (int entry : {0, 1, 2, 4}) {
            SCOPED_TRACE(std::string(c.what) + ", entry " + std::to_string(entry));
            TearDown();
            SetUp();
            fs::create_directories(root / "Smakosz" / "Kasa2");
            write(root / "Smakosz" / "Kasa2" / "ds.x", "~" + std::to_string(kZnacznikKasy) + "#\r\n");
            c.setup(*this);
            const auto server_before = tree(root);
            const std::string produkty = read(prog / kProdukty);
            pick(entry);
            Strings s = strips();
            ASSERT_GE(s.size(), 2u);
            EXPECT_EQ(s[s.size() - 2], "Nie jesteś zalogowany");
            EXPECT_EQ(s.back(), "end");
            EXPECT_EQ(tree(root), server_before);
            EXPECT_EQ(read(prog / kProdukty), produkty);
            EXPECT_FALSE(fs::exists(prog / "aktualizacja.baz"));
            EXPECT_EQ(shell.kasa_do_otwarcia, entry == 1 && !c.refused_before_the_probe ? 1 : 0);
            EXPECT_FALSE(ftp::has_session());
        }
    }
}

TEST_F(Operations, SaveOnServer)
{
    kat.items[2].new_price = 2390;
    pick(0);
    EXPECT_EQ(strips(), (Strings{"Dane zostały zapisane", "end"}));
    EXPECT_EQ(read(kasa_dir / kProdukty), read(prog / kProdukty));
    EXPECT_EQ(read(kasa_dir / kMenu), read(prog / kMenu));
    EXPECT_NE(read(kasa_dir / kProdukty).find("* 2390="), std::string::npos);

    // A name the server cannot take: the failure with the server's answer, and no temporary
    // file stays.
    fs::remove(kasa_dir / kMenu);
    fs::create_directories(kasa_dir / kMenu / "x");
    shown_messages().clear();
    pick(0);
    EXPECT_EQ(windows(), Strings{"Serwer nie przyjął pliku: " + kMenu + " (550 Is a directory.)"});
    EXPECT_EQ(strips(), (Strings{"Zapis nieudany", "end"}));
    EXPECT_TRUE(testfiles::temporaries(root).empty());
}

// A folder listing over 16 MB is no folder of a register: said as such, and nothing is sent.
TEST_F(Operations, HugeListingIsToldAsSuch)
{
    const auto server_before = tree(root);
    server->set_faults("listing-pad 17000000");
    pick(0);
    EXPECT_EQ(strips(), (Strings{"Lista plików na serwerze jest za duża (ponad 16 MB)", "end"}));
    EXPECT_TRUE(tree(root) == server_before);
}

// A server cut or killed in the middle of an upload keeps its files as they were.
TEST_F(Operations, CutUploadKeepsTheServersFiles)
{
    struct Case {
        const char* what;
        int entry;
        std::string faults;
        bool dies;
        Strings messages;
        Strings strips;
    };
    const std::string cut = "Niepełny plik: " + kProdukty;
    const std::string broken = "Przerwane połączenie z serwerem: " + kProdukty;
    const Case cases[] = {
        {"save, cut", 0, "upload-cut 2048", false, {cut}, {"Zapis nieudany", "end"}},
        {"save, server killed", 0, "upload-kill 2048", true, {broken}, {"Zapis nieudany", "end"}},
        {"confirm, cut", 4, "upload-cut 2048", false, {"zatwierdzanie", cut}, {"Zapis nieudany"}},
        {"confirm, server killed", 4, "upload-kill 1000", true, {"zatwierdzanie", broken}, {"Zapis nieudany"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        kat.items[2].new_price = 2390;
        const auto server_before = tree(root);
        server->set_faults(c.faults);
        pick(c.entry);
        EXPECT_EQ(windows(), c.messages);
        EXPECT_EQ(strips(), c.strips);
        server->set_faults("");
        auto server_after = tree(root);
        if (c.dies) {
            ASSERT_TRUE(server->restart());
            // Nobody was left to remove the temporary file; its name is this upload's own.
            auto left = testfiles::temporaries(root);
            ASSERT_EQ(left.size(), 1u);
            EXPECT_EQ(left[0].rfind("Smakosz/Kasa1/" + kProdukty + ".", 0), 0u) << left[0];
            server_after.erase(left[0]);
        }
        EXPECT_EQ(server_after, server_before);
    }
}

// Fetched files replace the local ones only when whole and readable as a catalogue.
TEST_F(Operations, FetchRefusesCutOrDamagedFiles)
{
    struct Case {
        const char* what;
        std::function<void(Operations&)> setup;
        std::string reason;
    };
    auto products_cut_at_a_record_end = [](Operations& t) {
        const std::string p = read(t.kasa_dir / kProdukty);
        write(t.kasa_dir / kProdukty, p.substr(0, p.find("\r\n~009=") + 2));
    };
    const Case cases[] = {
        {"empty products file beside a menu", [](Operations& t) { write(t.kasa_dir / kProdukty, ""); },
         "Uszkodzony plik: " + kProdukty + " (plik jest pusty, a menu wymienia pozycje)"},
        {"empty menu", [](Operations& t) { write(t.kasa_dir / kMenu, ""); },
         "Uszkodzony plik: " + kMenu + " (plik jest pusty)"},
        {"both files empty",
         [](Operations& t) {
             write(t.kasa_dir / kProdukty, "");
             write(t.kasa_dir / kMenu, "\r\n");
         },
         "Uszkodzony plik: " + kProdukty + " (plik jest pusty)"},
        {"products cut where a record ends", products_cut_at_a_record_end,
         "Uszkodzony plik: " + kProdukty + " (plik urwany: menu wymienia pozycję 20, której w nim nie ma)"},
        {"products cut inside a record",
         [](Operations& t) { write(t.kasa_dir / kProdukty, read(t.kasa_dir / kProdukty).substr(0, 2048)); },
         "Uszkodzony plik: " + kProdukty + " (pozycja 009 urwana przed końcem swojego zapisu)"},
        {"menu that is not text",
         [](Operations& t) { write(t.kasa_dir / kMenu, std::string("/\xB3/\r\n\0\0\x01", 8)); },
         "Uszkodzony plik: " + kMenu + " (bajt o kodzie 0 na pozycji 6 (to nie jest plik tekstowy))"},
        {"cut by the server", [](Operations&) { server->set_faults("download-cut 2048 produkty Smakosz"); },
         "Niepełny plik: " + kProdukty},
        {"cut by a server without SIZE",
         [](Operations&) { server->set_faults("download-cut 2048 produkty Smakosz\nno-size"); },
         "Niepełny plik: " + kProdukty},
        {"larger than a catalogue can be",
         [](Operations& t) {
             write(t.kasa_dir / kMenu, read(t.kasa_dir / kMenu) + std::string(ftp::kMaxDownload, ' '));
         },
         "Plik na serwerze jest za duży: " + kMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        write(kasa_dir / kProdukty, read(prog / kProdukty) + "\r\n");  // differs from the local copy
        c.setup(*this);
        otworz_historie();
        ASSERT_TRUE(historia.baza.is_open());
        const std::string produkty = read(prog / kProdukty), menu = read(prog / kMenu);
        const auto versions_before = historia.baza.versions("Smakosz", "Kasa1").value.size();
        pick(1);
        EXPECT_EQ(windows(), Strings{c.reason});
        EXPECT_EQ(strips(), (Strings{"Odczyt z serwer...", "Odczyt nieudany", "end"}));
        EXPECT_EQ(read(prog / kProdukty), produkty);
        EXPECT_EQ(read(prog / kMenu), menu);
        EXPECT_EQ(historia.baza.versions("Smakosz", "Kasa1").value.size(), versions_before);
        for (auto& e : fs::directory_iterator(prog)) {
            std::string name = e.path().filename().string();
            EXPECT_TRUE(name.rfind("pobrane", 0) == std::string::npos && name.find(".part") == std::string::npos)
                << name;
        }
    }
}

// An export replaces its files and the status together: a file cut on the way leaves the
// server's files, the earlier status among them, as they were.
TEST_F(Operations, ExportAnnouncesOnlyFilesThatArrived)
{
    pick(2);  // an earlier export the register has not fetched
    ASSERT_EQ(read(kasa_dir / "aktualizacja.baz").substr(0, 3), "~0#");
    const auto server_before = tree(root);

    kat.items[2].new_price = 2390;
    server->set_faults("upload-cut 100 menu Smakosz_Kasa1.fix");
    shown_messages().clear();
    pick(2);
    EXPECT_EQ(windows(), Strings{"Niepełny plik: " + kMenuFix});
    EXPECT_EQ(strips(), (Strings{kReading, "end", "Export cen do kasy...", "Zapis nieudany", "end"}));
    EXPECT_EQ(tree(root), server_before);

    server->set_faults("");
    shown_messages().clear();
    pick(2);
    EXPECT_EQ(strips(), (Strings{kReading, "end", "Export cen do kasy...", "Rozi zostały wysłane.", "end"}));
    EXPECT_EQ(read(kasa_dir / "aktualizacja.baz"), read(prog / "aktualizacja.baz"));
    for (const auto& f : {kProduktyFix, kMenuFix, kProdukty, kMenu}) EXPECT_EQ(read(kasa_dir / f), read(prog / f)) << f;
}

TEST_F(Operations, FetchReplacesBothFilesOrNeither)
{
    const std::string menu = read(prog / kMenu);
    const std::string produkty = read(prog / kProdukty);
    const std::string server_produkty = produkty + "\r\n", server_menu = menu + "\r\n";
    write(kasa_dir / kProdukty, server_produkty);
    fs::remove(kasa_dir / kMenu);
    pick(1);  // the menu is not on the server
    EXPECT_EQ(windows(), Strings{"Brak pliku"});
    EXPECT_EQ(strips(), (Strings{"Odczyt z serwer...", "Odczyt nieudany", "end"}));
    EXPECT_EQ(read(prog / kProdukty), produkty);
    EXPECT_EQ(read(prog / kMenu), menu);
    EXPECT_EQ(shell.kasa_do_otwarcia, 1);
    for (auto& e : fs::directory_iterator(prog))
        EXPECT_EQ(e.path().filename().string().rfind("pobrane", 0), std::string::npos);

    write(kasa_dir / kMenu, server_menu);
    shown_messages().clear();
    shell.kasa_do_otwarcia = 0;
    pick(1);
    EXPECT_EQ(strips(), (Strings{"Odczyt z serwer...", "Odczyt udany", "end"}));
    EXPECT_EQ(read(prog / kProdukty), server_produkty);
    EXPECT_EQ(read(prog / kMenu), server_menu);
    EXPECT_EQ(shell.kasa_do_otwarcia, 1);
}

// A local file that cannot be written is named with the reason, once; nothing local or on the
// server changes, and the server is not blamed.
TEST_F(Operations, LocalWriteFailuresNameTheFile)
{
    write(kasa_dir / kProdukty, "serwer produkty\r\n");
    write(kasa_dir / kMenu, "serwer menu\r\n");
    const std::string produkty = read(prog / kProdukty), menu = read(prog / kMenu);
    auto local_unchanged = [&] {
        EXPECT_EQ(read(prog / kProdukty), produkty);
        EXPECT_EQ(read(prog / kMenu), menu);
        for (auto& e : fs::directory_iterator(prog)) {
            std::string n = e.path().filename().string();
            EXPECT_TRUE(n.rfind("pobrane", 0) == std::string::npos || e.is_directory()) << n;
            EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
        }
    };

    // The fetched copy cannot be written: named by the register's file, not by the copy.
    const fs::path copy = prog / ("pobrane " + kProdukty + ".part");
    fs::create_directories(copy);
    pick(1);
    EXPECT_EQ(windows(), Strings{"Nie udało się zapisać cennika: " + kProdukty + " (Plik jest katalogiem)"});
    EXPECT_EQ(strips(), (Strings{"Odczyt z serwer...", "Odczyt nieudany", "end"}));
    local_unchanged();
    fs::remove(copy);

    // The disk fills while the menu arrives.
    fs::create_symlink("/dev/full", prog / ("pobrane " + kMenu + ".part"));
    shown_messages().clear();
    pick(1);
    EXPECT_EQ(windows(), Strings{"Nie udało się zapisać cennika: " + kMenu + " (Brak miejsca na dysku)"});
    EXPECT_EQ(strips(), (Strings{"Odczyt z serwer...", "Odczyt nieudany", "end"}));
    local_unchanged();

    // Both arrived, the disk fills while they replace the working files: neither changes.
    core::set_write_fault_for_tests([&](const std::string& p) { return p == (prog / kMenu).string() ? ENOSPC : 0; });
    shown_messages().clear();
    pick(1);
    core::set_write_fault_for_tests(nullptr);
    EXPECT_EQ(windows(), Strings{"Nie udało się zapisać cennika: " + kMenu + " (Brak miejsca na dysku)"});
    EXPECT_EQ(strips(), (Strings{"Odczyt z serwer...", "Odczyt nieudany", "end"}));
    local_unchanged();

    // The listing file cannot be written: said as it is, not "Nie jesteś zalogowany".
    const auto server_before = tree(root);
    fs::remove(prog / "FTPLOG.LOG");
    fs::create_directories(prog / "FTPLOG.LOG");
    shown_messages().clear();
    pick(0);
    Strings s = strips();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[s.size() - 2], "Plik jest katalogiem: FTPLOG.LOG");
    EXPECT_EQ(windows(), Strings{"Nie udało się zapisać cennika: FTPLOG.LOG (Plik jest katalogiem)"});
    EXPECT_EQ(tree(root), server_before);  // the working files were saved first, as every save on the server does

    // The export's status file cannot be written: nothing is sent.
    fs::remove_all(prog / "FTPLOG.LOG");
    kat.new_prices_date = core::today() + 1;
    const std::string status = (prog / "aktualizacja.baz").string();
    core::set_write_fault_for_tests([&](const std::string& p) { return p == status ? ENOSPC : 0; });
    shown_messages().clear();
    pick(2);
    core::set_write_fault_for_tests(nullptr);
    EXPECT_EQ(windows(), Strings{"Nie udało się zapisać cennika: aktualizacja.baz (Brak miejsca na dysku)"});
    s = strips();
    ASSERT_GE(s.size(), 2u);
    EXPECT_EQ(s[s.size() - 2], "Zapis nieudany");
    EXPECT_EQ(tree(root), server_before);
}

// A session's failure is told once, by the operation that ran it: the listing file cannot be
// written, and each operation shows the failed save once per session it opened (the export's
// review looks at the server in a session of its own), with its hand-over row saying the same.
TEST_F(Operations, EachOperationTellsItsSessionsFailureOnce)
{
    const std::string failed_save = "Nie udało się zapisać cennika: FTPLOG.LOG (Plik jest katalogiem)";
    const std::string said = "Plik jest katalogiem: FTPLOG.LOG";
    struct Case {
        const char* what;
        std::function<void(Operations&)> run;
        Strings windows;
        const char* row;  // the operation of its hand-over row; null: it writes none
    };
    const Case cases[] = {
        {"save on the server", [](Operations& t) { t.pick(0); }, {failed_save}, history::kZapisNaSerwerze},
        {"fetch", [](Operations& t) { t.pick(1); }, {failed_save}, history::kPobranie},
        {"export after its review", [](Operations& t) { t.pick(2); }, {failed_save, failed_save}, history::kEksport},
        {"confirmation", [](Operations& t) { t.pick(4); }, {"zatwierdzanie", failed_save}, history::kZatwierdzenie},
        {"status report", [](Operations& t) { t.pick(5); }, {failed_save}, history::kStatus},
        {"check of the settings window", [](Operations&) { sprawdz_w_oknie_serwera(); }, {failed_save}, nullptr},
    };
    otworz_historie();
    ASSERT_TRUE(historia.baza.is_open());
    fs::remove(prog / "FTPLOG.LOG");
    fs::create_directories(prog / "FTPLOG.LOG");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        kat.new_prices_date = core::today() + 1;
        shown_messages().clear();
        const size_t rows = historia.baza.handovers("Smakosz", "Kasa1").value.size();
        c.run(*this);
        EXPECT_EQ(windows(), c.windows);
        const auto after = historia.baza.handovers("Smakosz", "Kasa1").value;
        if (!c.row) {
            EXPECT_EQ(after.size(), rows);
            continue;
        }
        ASSERT_EQ(after.size(), rows + 1);
        EXPECT_EQ(after[0].operacja, c.row);
        EXPECT_EQ(after[0].wynik, history::kBlad);
        if (c.row != history::kStatus) {
            EXPECT_EQ(after[0].szczegoly, said);
            EXPECT_NE(std::find(strips().begin(), strips().end(), said), strips().end());
        }
    }
}

// The whole road: export, the register fetches and activates, the report, the confirmation.
TEST_F(Operations, ExportReportAndConfirm)
{
    pick(2);
    ASSERT_EQ(read(kasa_dir / "aktualizacja.baz").substr(0, 3), "~0#");

    pick(5);
    EXPECT_EQ(ui::label("estatus", 0).caption,
              "      **** Status operacji ****\r\n1.  Rozi zostały wysłane na serwer\r\rKasa pobierze dane podczas "
              "logowania kasjera");
    // Follows the state of the export: 1 sent, 2 fetched by the register, 3 activated.
    EXPECT_EQ(srv.zadanie_raportu, 1);
    EXPECT_TRUE(ui::label("estatus", 1).visible);
    EXPECT_FALSE(ui::label("estatus", 2).visible);

    // The first field is the state and the third the hour that the report shows.
    register_writes("~1#~ceny#~12:00#~x#");
    // The report takes the date from this caption. Counted from the tests' current day,
    // 2027-01-27, it gives the 5 days.
    ui::label("edata", 5).caption = "2027-02-01";
    raport_statusu();
    EXPECT_EQ(ui::label("estatus", 0).caption,
              "      **** Status operacji ****\r\n1.  Rozi zostały wysłane na serwer\r2.  Kasa pobrała ceny  12:00"
              "\r\nCeny zostaną aktywowane w dniu \r\n 2027-02-01\r\n (za 5 dni)");
    EXPECT_EQ(srv.zadanie_raportu, 2);
    EXPECT_FALSE(ui::label("estatus", 3).visible);
    // The same label confirms the prices once they are activated, so before that a click must not
    // start a confirmation.
    ui::click("estatus", 2);  // hidden, and before activation it only closes
    EXPECT_FALSE(ui::label("estatus", 0).visible);
    EXPECT_TRUE(fs::exists(prog / kProduktyFix));  // nothing confirmed

    // For state 2 the date stands in the third field and the hour in the fourth.
    register_writes("~2#~x#~2027-02-01#~06:00#");
    raport_statusu();
    EXPECT_EQ(ui::label("estatus", 0).caption,
              "      **** Status operacji ****\r\n1.  Rozi zostały wysłane na serwer\r2.  Kasa pobrała ceny\r3.  Rozi "
              "aktywowane w dniu:\r    2027-02-01 o godz. 06:00");
    EXPECT_EQ(srv.zadanie_raportu, 3);
    EXPECT_TRUE(ui::label("estatus", 2).visible);
    EXPECT_TRUE(ui::label("estatus", 3).visible);
    EXPECT_FALSE(ftp::has_session());

    shown_messages().clear();
    // Set to a value other than 0, so that the check below can see the click clear it.
    lista.kasa_naglowka = 1;
    ui::click("estatus", 2);
    EXPECT_FALSE(ui::label("estatus", 2).visible);
    EXPECT_EQ(lista.kasa_naglowka, 0);  // the header shows the reloaded dates
    EXPECT_EQ(windows(), Strings{"zatwierdzanie"});
    EXPECT_EQ(strips(), Strings{"Rozi zostały zatwierdzone"});  // stays until the reload
    // The changed files are on the disk only; this asks for them to be loaded again.
    EXPECT_EQ(shell.kasa_do_otwarcia, 1);
    EXPECT_FALSE(fs::exists(prog / kProduktyFix));
    EXPECT_FALSE(fs::exists(prog / kMenuFix));
    const std::string produkty = read(prog / kProdukty);
    // The first 28 bytes are the header line: the identifier and its bar take 4, each date with
    // its bar 11, the line end 2. Confirming copies the date of the new prices over the date last
    // sent.
    EXPECT_EQ(produkty.substr(0, 28), "/\xB3/|2027-02-01|2027-02-01|\r\n");
    EXPECT_EQ(read(kasa_dir / kProdukty), produkty);
    EXPECT_EQ(read(kasa_dir / kMenu), read(prog / kMenu));

    EXPECT_EQ(kat.last_sent, day(2027, 2, 1));
    // Reloaded, the exported prices are the current ones.
    wczytaj_katalog();
    // The pending 2690 of the export has become the current price, and nothing is pending any
    // more.
    EXPECT_DOUBLE_EQ(kat.items[1].price, 26.90);
    EXPECT_EQ(kat.items[1].new_price, 0);
    EXPECT_EQ(kat.last_sent, day(2027, 2, 1));
}

// The report and its keys are seen in the window as soon as it is asked for, and go with "X".
TEST_F(Operations, TheStatusReportIsSeenWithItsKeys)
{
    main->show();
    pixels::flush();
    pick(2);
    pixels::flush();  // the operator looks before asking for the report
    register_writes("~2#~x#~2027-02-01#~06:00#");
    pick(5);
    ASSERT_EQ(srv.zadanie_raportu, 3);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pixels::drawn(ui::label("estatus", i))) << i;
    ui::click("estatus", 1);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(pixels::not_drawn(ui::label("estatus", i))) << i;
}

TEST_F(Operations, ConfirmWithoutALastSentDate)
{
    // With no date last sent, the field in the header holds no date, so the new one is put in
    // rather than exchanged for one of equal length.
    kat.last_sent = 0;
    zatwierdz_nowe_ceny();
    // Both dates are the same again: the first is filled from the second.
    EXPECT_EQ(read(prog / kProdukty).substr(0, 28), "/\xB3/|2027-02-01|2027-02-01|\r\n");
    wczytaj_katalog();
    EXPECT_EQ(kat.last_sent, day(2027, 2, 1));
    EXPECT_EQ(kat.items[1].new_price, 0);
}

// Confirming makes the pending prices current; every set keeps its pricing kind and price
// through the confirm, the reload, a save and the next export, whatever its kind.
TEST_F(Operations, ConfirmKeepsEverySetsPrice)
{
    std::map<int, std::pair<int, int>> before;  // code: kind, price
    for (int c = 0; c < kSlots; ++c)
        if (is_listed_set(kat.slots[size_t(c)])) before[c] = {set_pricing(kat, c).kind, set_pricing(kat, c).price};
    ASSERT_EQ(before[0], std::make_pair(2, 3990));    // Obiad schabowy, its own price
    ASSERT_EQ(before[101], std::make_pair(2, 3290));  // Lunch II

    zatwierdz_nowe_ceny();
    ASSERT_EQ(strips(), Strings{"Rozi zostały zatwierdzone"});
    EXPECT_FALSE(fs::exists(prog / kMenuFix));
    EXPECT_EQ(read(kasa_dir / kMenu), read(prog / kMenu));
    auto prices = [&](const char* when) {
        for (const auto& [c, kp] : before) {
            SCOPED_TRACE(std::string(when) + ": " + kat.slots[size_t(c)].name);
            EXPECT_EQ(set_pricing(kat, c).kind, kp.first);
            EXPECT_EQ(set_pricing(kat, c).price, kp.second);
        }
    };
    kat_ctx.tryb_grup = false;
    wczytaj_katalog();
    EXPECT_EQ(kat.items[1].new_price, 0);  // the items' pending prices are current now
    prices("reloaded");
    // The groups' pending prices are their members' current ones: the opening asks nothing.
    EXPECT_TRUE(zgoda_na_grupy(*std::make_unique<Catalogue>(), kGrupyNiezgodnePliki));
    EXPECT_TRUE(shown_messages().empty() || shown_messages().back().kind != "pytanie");
    ASSERT_TRUE(zapisz_i_wczytaj());
    prices("saved and read again");

    // The next export sends the same prices.
    ASSERT_TRUE(zapisz_katalog(WriteMode::Fix));
    const std::string fix = core::cp1250_to_utf8(read(prog / kMenuFix));
    EXPECT_NE(fix.find("*000=1{Obiad schabowy{0{3990{0{2_0{"), std::string::npos);
    EXPECT_NE(fix.find("*101=1{Lunch II{0{3290{0{2_1_100{"), std::string::npos);
}

TEST_F(Operations, StatusReportFailures)
{
    raport_statusu();  // nothing exported yet
    EXPECT_EQ(ui::label("estatus", 0).caption, "      **** Status operacji ****\r\r   Brak danych do odczytania");
    EXPECT_TRUE(ui::label("estatus", 0).visible);

    // A status file cut to nothing ends the wait too.
    register_writes("");
    raport_statusu();
    EXPECT_EQ(ui::label("estatus", 0).caption, "      **** Status operacji ****\r\r   Nieznany stan kasy: \"\"");

    // No register folder, then no server: said so, and no connection is left open.
    fs::rename(kasa_dir, root / "Smakosz" / "Stara");
    raport_statusu();
    EXPECT_EQ(ui::label("estatus", 0).caption, "      **** Status operacji ****\r\r   Brak połączenia z serwerem");
    EXPECT_FALSE(ftp::has_session());
    settings(testftp::free_port());
    raport_statusu();
    EXPECT_EQ(ui::label("estatus", 0).caption, "      **** Status operacji ****\r\r   Brak połączenia z serwerem");
    EXPECT_FALSE(ftp::has_session());
    EXPECT_EQ(srv.zadanie_raportu, 0);
}

// ---- Pure parts ---------------------------------------------------------------------------

TEST(StatusFile, ReportTexts)
{
    // Both good reports begin with this text; an unknown state has a heading of its own, since
    // nothing is known to have been sent.
    const std::string head = "      **** Status operacji ****\r\n1.  Rozi zostały wysłane na serwer";
    const std::string fetched = head + "\r2.  Kasa pobrała A  B\r\nCeny zostaną aktywowane w dniu \r\n 2027-02-01\r\n";
    const core::Day d = day(2027, 2, 1);
    const std::string unknown = "      **** Status operacji ****\r\r   Nieznany stan kasy: \"";
    struct Case {
        const char* what;
        std::string utf8;
        core::Day today, new_prices;
        std::string text;
        int level;
    };
    // The days left are counted from today to the date of the new prices: one gives "Jutro", five
    // gives "za 5 dni". A date in the past or a missing one adds nothing. In unknown content each
    // control byte becomes a blank, blanks at the ends are cut, and after 60 characters "..."
    // follows.
    const Case cases[] = {
        {"fetched, today", "~1#~A#~B#~C#", d, d, fetched + " (Dzisiaj)", 2},
        {"fetched, tomorrow", "~1#~A#~B#~C#", d - 1, d, fetched + " (Jutro)", 2},
        {"fetched, five days", "~1#\r\n~A#\r\n~B#\r\n~C#\r\n", d - 5, d, fetched + " (za 5 dni)", 2},
        {"fetched, past", "~1#~A#~B#~C#", d + 1, d, fetched, 2},
        {"fetched, no date", "~1#~A#~B#~C#", d, 0, fetched, 2},
        {"activated, fields missing", "~2#", d, d,
         head + "\r2.  Kasa pobrała ceny\r3.  Rozi aktywowane w dniu:\r     o godz. ", 3},
        {"unknown status", "~7#\r\n~x#", d, d, unknown + "~7#  ~x#\"", 0},
        {"empty file", "", d, d, unknown + "\"", 0},
        {"garbage, Polish letters and control bytes", "\x01\x02<b>żółw</b>\t", d, d, unknown + "<b>żółw</b>\"", 0},
        {"long garbage", std::string(70, 'x'), d, d, unknown + std::string(60, 'x') + "...\"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The function takes the bytes as they stand in the file, so the expected text is
        // converted to the register's encoding first.
        StatusReport r = raport_z_pliku(core::to_cp1250(c.utf8), "2027-02-01", c.new_prices, c.today);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.level, c.level);
        // Confirming is offered only after activation, even if the date and hour fields are
        // missing.
        EXPECT_EQ(r.confirm, c.level == 3);
    }
}

TEST(StatusFile, MovingTheDate)
{
    // Everything after the header has to come through unchanged, also when the header gets shorter
    // or longer.
    const std::string rest = "\r\n\r\n[Sala]\r\n";
    struct Case {
        const char* what;
        std::string in;
        bool moved;
        std::string out;
    };
    // The second field replaces the first, whatever its length: "2026-12-01 12:00" shrinks by six
    // characters. Blanks before the identifier are accepted and kept, but an identifier on the
    // second line does not count.
    const Case cases[] = {
        {"same length", "/\xB3/|2026-12-01|2027-02-01|" + rest, true, "/\xB3/|2027-02-01|2027-02-01|" + rest},
        {"no last-sent date", "/\xB3/| |2027-02-01|" + rest, true, "/\xB3/|2027-02-01|2027-02-01|" + rest},
        {"longer last-sent text", "/\xB3/|2026-12-01 12:00|2027-02-01|" + rest, true,
         "/\xB3/|2027-02-01|2027-02-01|" + rest},
        {"identifier after blanks", "  /\xB3/|a|b|", true, "  /\xB3/|b|b|"},
        {"no identifier", "[Sala]\r\n/\xB3/|2026-12-01|2027-02-01|", false, ""},
        {"wrong identifier", "/l/|2026-12-01|2027-02-01|" + rest, false, ""},
        {"unclosed date", "/\xB3/|2026-12-01|2027-02-01" + rest, false, ""},
        {"short file", "/\xB3/", false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts empty and has to stay empty on a refusal, so a caller cannot write a half-made
        // header.
        std::string out;
        EXPECT_EQ(przenies_date(c.in, out), c.moved);
        EXPECT_EQ(out, c.out);
    }
}

// The last word of an operation the operator started stays drawn past the progress wait,
// until a key or a click; one register of "Wyślij do wszystkich kas" does not wait for one.
TEST_F(Operations, TheResultStaysUntilAKeyOrAClick)
{
    main->show();
    pixels::flush();
    ui::set_wait_scale(1);
    bool up_late = false;
    bool drawn_late = false;
    QElapsedTimer since;
    since.start();
    // Polls until the result is on the strip, then looks again well after the old 1.6 s.
    std::function<void()> poll;
    QElapsedTimer shown;
    poll = [&] {
        const ui::Label* l = ui::try_label("kom");
        const bool result = l && l->visible && l->caption == "Dane zostały zapisane";
        if (result && !shown.isValid()) shown.start();
        if ((shown.isValid() && shown.elapsed() > 2200) || since.elapsed() > 20000) {
            up_late = result;
            drawn_late = result && pixels::drawn(*l);
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
            QApplication::sendEvent(main, &e);
            return;
        }
        QTimer::singleShot(50, poll);
    };
    QTimer::singleShot(0, poll);
    pick(0);
    ui::set_wait_scale(0);
    EXPECT_TRUE(up_late);
    EXPECT_TRUE(drawn_late);
    EXPECT_EQ(strips().back(), "end");
    EXPECT_LT(since.elapsed(), 20000);
}
