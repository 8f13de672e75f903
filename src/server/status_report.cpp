/*
 * Fetches the current register's status file, turns it into a report for the operator and shows it
 * in the estatus popup. raport_statusu has sprawdz_serwer open the session and walk to the
 * register's folder, downloads the file over that session and hands its bytes to raport_z_pliku,
 * which does no input or output. The outcome also goes to the history as one line. The level left
 * in srv.zadanie_raportu later decides whether estatus_Click goes on to confirm the prices.
 */
#include "server/status_report.h"

#include "catalogue/catalogue.h"
#include "core/files.h"
#include "core/scanner.h"
#include "core/text.h"
#include "server/executor.h"
#include "server/operations.h"
#include "server/sync.h"
#include "base/history_service.h"
#include "ui/ui.h"
#include "window/build.h"

namespace {

const char* const kTitle = "      **** Status operacji ****";
const char* const kSent = "1.  Rozi zostały wysłane na serwer";

// Shows labels 0 and 1 only; the confirm and return buttons 2 and 3 come from show_confirm, so
// waiting and failure texts do not bring them up.
void show_text(const std::string& text)
{
    for (int i = 0; i < 2; ++i) ui::show("estatus", i, true);
    if (ui::Label* l = ui::find_label("estatus", 0)) {
        l->caption = text;
        l->touch();
    }
}

void show_confirm()
{
    for (int i = 2; i < 4; ++i) ui::show("estatus", i, true);
}

// What the status file holds, for the operator: its first bytes as one line of text.
std::string text_read(std::string_view bytes)
{
    // Cut in bytes before the conversion: in CP1250 a character is one byte, so none is split.
    // Only a longer file gets "...".
    constexpr size_t kShown = 60;
    std::string line;
    for (unsigned char c : bytes.substr(0, kShown)) line += c < 0x20 || c == 0x7f ? ' ' : static_cast<char>(c);
    std::string text = core::cp1250_to_utf8(core::trim(line));
    return bytes.size() > kShown ? text + "..." : text;
}

// The report without its title, its lines joined by blanks.
std::string one_line(const std::string& text)
{
    std::string out;
    // The title is skipped only when it starts the text. Line ends become blanks, and a blank at
    // the start or after another one is dropped: the title with "\r\r   Brak" gives "Brak".
    for (char c : text.substr(text.find(kTitle) == 0 ? std::string(kTitle).size() : 0)) {
        if (c == '\r' || c == '\n') c = ' ';
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string days_left(core::Day new_prices, core::Day today)
{
    if (new_prices == 0) return "";
    // Whole days: prices for today + 3 give " (za 3 dni)", a day already past gives nothing.
    int d = new_prices - today;
    if (d > 1) return " (za " + std::to_string(d) + " dni)";
    if (d == 1) return " (Jutro)";
    if (d == 0) return " (Dzisiaj)";
    return "";
}

}  // namespace

// Status "0" gives level 1 (sent), "1" level 2 (fetched by the register), "2" level 3 (prices
// active). Only the last asks for the confirm buttons.
StatusReport raport_z_pliku(std::string_view bytes, const std::string& date_caption, core::Day new_prices,
                            core::Day today)
{
    core::FieldScanner sc(bytes);
    std::string status = sc.scan('~', 1, '#').text;
    StatusReport r;
    if (status == "0") {
        r.level = 1;
        r.text = std::string(kTitle) + "\r\n" + kSent + "\r\rKasa pobierze dane podczas logowania kasjera";
        return r;
    }
    // The level stays 0 here, which raport_statusu records as a failure in the history.
    if (status != "1" && status != "2") {
        // Empty, cut or unknown: the wait ends and the operator sees what was read.
        r.text = std::string(kTitle) + "\r\r   Nieznany stan kasy: \"" + text_read(bytes) + "\"";
        return r;
    }
    // The scanner moves forward with each call, so the fields are read in file order even where
    // one goes unused: status "2" shows only the third and fourth.
    std::string f2 = sc.scan('~', 100, '#').text;
    std::string f3 = sc.scan('~', 100, '#').text;
    std::string f4 = sc.scan('~', 100, '#').text;
    if (status == "1") {
        r.level = 2;
        r.text = std::string(kTitle) + "\r\n" + kSent + "\r2.  Kasa pobrała " + f2 + "  " + f3 +
                 "\r\nCeny zostaną aktywowane w dniu \r\n" + " " + date_caption + "\r\n" + days_left(new_prices, today);
    } else {
        r.level = 3;
        r.confirm = true;
        r.text = std::string(kTitle) + "\r\n" + kSent + "\r2.  Kasa pobrała ceny" +
                 "\r3.  Rozi aktywowane w dniu:" + "\r    " + f3 + " o godz. " + f4;
    }
    return r;
}

void raport_statusu()
{
    const std::string head = std::string(kTitle) + "\r\r";
    show_text(head + "   Odczyt danych. Proszę czekać ...");
    // Lets the waiting text be painted before the server calls hold up the window.
    ui::process_events();

    Sesja s;
    // -1 asks sprawdz_serwer to leave the session open, in the register's folder when it reaches
    // level 5; the download below needs both.
    int level = -1;
    sprawdz_serwer(s, level);
    // Also taken when a name is empty: the level is then still -1. The session was to stay open,
    // so it is closed here as well.
    if (level != 5) {
        powiedz_okno_bledu(s.blad);
        doftp(s, "close", "", "");
        show_text(head + "   Brak połączenia z serwerem");
        zapisz_przekazanie(history::kStatus, false, "Brak połączenia z serwerem");
        return;
    }
    const std::string local = local_path("aktualizacja.baz");
    if (s.ok()) doftp(s, "rd", "aktualizacja.baz", "aktualizacja.baz");
    powiedz_okno_bledu(s.blad);
    doftp(s, "close", "", "");

    auto bytes = core::read_file(local);
    // A readable file is not enough: after a failed download it could be the copy of an earlier
    // fetch.
    if (!s.ok() || !bytes) {
        // One failed step: the file was not there to read.
        const std::string why = s.bledy == 1 ? "Brak danych do odczytania" : "";
        show_text(head + (why.empty() ? "" : "   " + why));
        zapisz_przekazanie(history::kStatus, false, why);
        return;
    }
    std::string caption = core::date_to_text(kat.new_prices_date);
    // The button's caption, when there is one, replaces the date built from the catalogue, so the
    // report repeats what the main window shows.
    if (ui::Label* l = ui::find_label("edata", header::kNewPricesDate)) caption = l->caption;
    StatusReport r = raport_z_pliku(*bytes, caption, kat.new_prices_date, core::today());
    if (r.level) srv.zadanie_raportu = r.level;
    zapisz_przekazanie(history::kStatus, r.level > 0, one_line(r.text));
    show_text(r.text);
    if (r.confirm) show_confirm();
}

void estatus_Click(int index)
{
    // Index 0 is the report text itself; a click on it closes nothing.
    if (index < 1 || index > 3) return;
    for (int i = 0; i < 4; ++i) ui::show("estatus", i, false);
    // The popup is hidden before the confirmation starts. Button 2 goes on only when the stored
    // level is 3.
    if (index == 2 && srv.zadanie_raportu == 3) edata_Click(header::kApprove);
}
