/*
 * Carries out the steps of an FTP session for the server operations, one command per call. An
 * operation makes a Sesja and passes it to doftp, which picks a helper by the command word; the
 * helper calls the ftp layer and returns its result. Failed steps are written to the debug log and
 * counted in that Sesja, where the first one is kept for the message functions to put into the
 * operator's words. Between calls the address, login data, server folder and listing path live in
 * the global srv. "open" has to come first, because it loads the login data and starts the session
 * the other steps use.
 */
#include "server/executor.h"

#include <QDir>
#include <QLoggingCategory>

#include "core/files.h"
#include "core/numbers.h"
#include "core/text.h"
#include "server/ftp.h"
#include "server/listing.h"
#include "server/settings.h"
#include "base/debug_log.h"
#include "base/messages.h"
#include "base/saving.h"

Q_LOGGING_CATEGORY(lcServer, "taryfik.server", QtWarningMsg)

ServerState srv;

void reset_server_state() { srv = ServerState{}; }

std::string program_folder()
{
    return srv.folder_programu.empty() ? QDir::currentPath().toStdString() : srv.folder_programu;
}

std::string local_path(const std::string& name) { return program_folder() + "/" + name; }

std::vector<std::string>& trace_lines()
{
    static std::vector<std::string> lines;
    return lines;
}

void slad(const std::string& line)
{
    auto& lines = trace_lines();
    // With 200 lines stored, the oldest 100 go before the new one is added, leaving 101; trimming
    // in halves avoids shifting the list at each further call.
    if (lines.size() >= 200) lines.erase(lines.begin(), lines.begin() + 100);
    lines.push_back(line);
    qCDebug(lcServer, "%s", line.c_str());
}

void Sesja::nieudane(const core::Result& r)
{
    ++bledy;
    // Later failures raise the count but leave this record alone. Forcing ok to false closes the
    // slot even if a caller hands in a result still marked ok.
    if (blad.ok) {
        blad = r;
        blad.ok = false;
    }
}

core::Result blad_pliku_lokalnego(const std::string& file, int error, std::string detail)
{
    core::Result r =
        core::Result::failure(core::write_error_text(error) + ": " + file, std::move(detail), ftp::kLocalFile);
    // The error number and file name are kept apart from the text because okno_bledu builds its
    // window from them.
    r.error = error;
    r.file = file;
    return r;
}

std::string okno_bledu(const core::Result& r)
{
    if (r.ok) return "";
    // An upload whose local file cannot be read also has kLocalFile, but "wr" sets no file name,
    // so it gets no failed-save window.
    if (r.code == ftp::kLocalFile && !r.file.empty()) return blad_zapisu(r.file, r.error).reason;
    if (r.code == kNoStart || r.code == kNoFolder) return r.reason;
    return "";
}

bool powiedz_okno_bledu(const core::Result& r)
{
    const std::string window = okno_bledu(r);
    if (window.empty()) return false;
    // A failed save is in the debug log as every other one; the executor's own are there already.
    if (r.code == ftp::kLocalFile) zapisz_debug(window);
    komunikat_wynik(window);
    return true;
}

std::string powod_odmowy(const core::Result& r, const std::string& otherwise)
{
    if (r.ok || r.reason.empty()) return otherwise;
    switch (r.code) {
    case ftp::kLocalFile:
    case ftp::kHugeListing:
    case ftp::kNoTls:
    case ftp::kUntrusted:
    case ftp::kKeyChanged:
    case ftp::kBadAddress:
    case ftp::kLoginDenied: return r.reason;
    default: return otherwise;
    }
}

namespace {

// A failed step in the debug log (never the password).
core::Result logged(const std::string& step, core::Result r)
{
    // The changed detail also goes back to the caller, so the failure kept in the session names
    // its step.
    r.detail = "Serwer: " + step + " - " + r.detail;
    zapisz_debug(r.detail);
    return r;
}

// A failed step, counted in the session; the operator's words stay those of the ftp layer, if any.
core::Result failed(Sesja& s, const std::string& step, const core::Result& rc)
{
    core::Result r = logged(step, rc);
    s.nieudane(r);
    return r;
}

core::Result failed(Sesja& s, const std::string& step, int code)
{
    // The reason stays empty, so powod_odmowy answers with its caller's own text for such a
    // failure.
    return failed(s, step, core::Result::failure("", ftp::describe(code) + " (" + std::to_string(code) + ")", code));
}

// A local file that could not be written is told as a failed save, not as a server fault.
core::Result as_local(const core::Result& rc, const std::string& file)
{
    return rc.code == ftp::kLocalFile ? blad_pliku_lokalnego(file, rc.error, rc.detail) : rc;
}

// The host line of serwer.log, as the file holds it (without its line end).
std::string host_line()
{
    std::string bytes = plik_surowy(local_path("serwer.log"));
    size_t at = 0;
    // Three line ends are skipped: in "a\nb\nc\nhost" they are at 1, 3 and 5, so the fourth line
    // starts at 6. A file with fewer gives an empty text.
    for (int line = 0; line < 3 && at != std::string::npos; ++line) {
        at = bytes.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return "";
    // Without a closing line end find gives npos; the count is then huge and substr stops at the
    // end of the text.
    std::string line = bytes.substr(at, bytes.find('\n', at) - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

// "Jan  4 22:55:38 2027 GMT" as "2027-01-04 22:55"; other texts as they are.
std::string certificate_date(const std::string& text)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char month[4] = {};
    int day = 0, h = 0, m = 0, sec = 0, year = 0;
    // %3s takes at most three letters, which with the terminator fill month exactly. The seconds
    // must be present but are dropped, and the zone after the year is not read.
    if (std::sscanf(text.c_str(), "%3s %d %d:%d:%d %d", month, &day, &h, &m, &sec, &year) != 6) return text;
    for (int i = 0; i < 12; ++i)
        if (std::string(month) == months[i]) {
            char out[32];
            std::snprintf(out, sizeof out, "%04d-%02d-%02d %02d:%02d", year, i + 1, day, h, m);
            return out;
        }
    return text;
}

// A fingerprint in groups of eight bytes, so that it breaks between them.
std::string fingerprint_text(std::string f)
{
    // A byte takes three characters with its colon, so eight take 24 and the eighth colon is at
    // index 23. In a SHA-256 text of 95 characters the colons at 23, 47 and 71 become spaces,
    // giving four groups.
    for (size_t at = 23; at < f.size(); at += 24)
        if (f[at] == ':') f[at] = ' ';
    return f;
}

ftp::Tls tls_mode(const std::string& tryb)
{
    return tryb == "tls" ? ftp::Tls::Explicit : tryb == "tls-implicit" ? ftp::Tls::Implicit : ftp::Tls::None;
}

// Why the login failed, in the operator's words where they can be given.
std::string login_reason(int rc)
{
    if (rc == ftp::kNoTls) return "Serwer nie obsługuje szyfrowania (TLS)";
    if (rc == ftp::kUntrusted) return "Certyfikat serwera nie jest zaufany, połączenie przerwane";
    if (rc == ftp::kKeyChanged) {
        // Besides choosing words, this leaves a mark in srv that stays until the next "open"
        // clears it.
        srv.klucz_zmieniony = true;
        zapisz_debug("Serwer: klucz " + srv.adres + " zmieniony, zaufany " + odcisk_serwera(srv.adres) + ", nowy " +
                     ftp::certificate().fingerprint);
        return "Klucz serwera jest inny niż zaufany, połączenie odrzucone.\r\nZaufany odcisk SHA-256: " +
               fingerprint_text(odcisk_serwera(srv.adres)) +
               "\r\nNowy odcisk SHA-256: " + fingerprint_text(ftp::certificate().fingerprint) +
               "\r\nNowemu kluczowi można zaufać tylko w oknie serwera.";
    }
    if (rc == ftp::kBadAddress && !srv.adres.empty())
        return "Wiersz 4 pliku serwer.log nie jest poprawnym adresem serwera: \"" + core::cp1250_to_utf8(host_line()) +
               "\"";
    if (rc == ftp::kLoginDenied && !srv.uzytkownik.empty())
        return "Serwer odrzucił logowanie użytkownika " + srv.uzytkownik +
               (ftp::last_reply().empty() ? "" : " (" + ftp::last_reply() + ")");
    return "";
}

core::Result login_failed(Sesja& s, const core::Result& rc)
{
    core::Result r = logged("logowanie do " + srv.adres + " jako " + srv.uzytkownik, rc);
    // The reason is set before the session counts the failure, since the session keeps a copy. It
    // uses the certificate and last reply of this login, so no other request may come between.
    r.reason = login_reason(r.code);
    s.nieudane(r);
    return r;
}

core::Result open_session(Sesja& s)
{
    czytaj_serwer_log(srv.adres, srv.uzytkownik, srv.haslo);
    core::Result r;
    core::Result rc = ftp::init();
    if (rc) {
        ftp::set_passive(1);
        ftp::set_type('I');
    } else {
        // The login below is still tried and fails for want of a session. The count becomes 2, but
        // the session keeps this first failure and its words.
        rc.code = kNoStart;
        rc.reason = "Brak połączenia 1";
        r = failed(s, "inicjalizacja", rc);
    }
    const std::string tryb = szyfrowanie();
    const ftp::Tls mode = tls_mode(tryb);
    // This has to follow ftp::init, which starts a fresh session and would wipe the mode and the
    // key.
    ftp::set_tls(mode, klucz_serwera(srv.adres));
    srv.klucz_zmieniony = false;
    rc = ftp::login(srv.adres, srv.uzytkownik, srv.haslo);
    // An unknown certificate is shown before the password goes; TAK keeps its key.
    if (rc.code == ftp::kUntrusted && zapytaj(opis_certyfikatu(ftp::certificate()) + "\r\nZaufać temu serwerowi?")) {
        const ftp::Certificate c = ftp::certificate();
        zapamietaj_klucz_serwera(srv.adres, c.pin, c.fingerprint);
        zapisz_debug("Serwer: zaufany klucz " + srv.adres + ", odcisk " + c.fingerprint);
        ftp::set_tls(mode, c.pin);
        // The second login is checked against the key just accepted; if the server now shows
        // another one, it ends as kKeyChanged.
        rc = ftp::login(srv.adres, srv.uzytkownik, srv.haslo);
    }
    if (!rc) return login_failed(s, rc);
    // Asked after the login because offers_tls answers false without one; the flag spares later
    // opens the extra request.
    if (tryb.empty() && !srv.tls_sprawdzony) {
        srv.tls_sprawdzony = true;
        srv.oferuje_tls = ftp::offers_tls();
        if (srv.oferuje_tls)
            zapisz_debug("Serwer: " + srv.adres +
                         " obsługuje szyfrowanie (TLS), połączenie bez szyfrowania; można je włączyć w oknie serwera");
    }
    return r;
}

core::Result change_and_list(Sesja& s, const std::string& a)
{
    ftp::pwd(srv.folder_serwera);
    // An empty folder name never reaches the server.
    if (a.empty()) return failed(s, "folder bez nazwy", ftp::kBadName);
    // In the root folder this gives "//name", which the ftp layer reads as "/name" because it
    // drops empty parts. srv.folder_serwera still holds the parent after the change, until the
    // next ftp::pwd.
    std::string target = srv.folder_serwera + "/" + a;
    core::Result rc = ftp::cwd(target);
    if (!rc) return failed(s, "folder " + target, rc);
    rc = ftp::dir("", srv.plik_ftplog);
    return rc ? rc : failed(s, "lista folderu " + target, as_local(rc, "FTPLOG.LOG"));
}

core::Result exist(Sesja& s, const std::string& a, const std::string& b)
{
    // "x/y/file" is cut into the folder "x/y/" and the name "file"; a name without a separator is
    // looked up in the current folder.
    size_t cut = a.find_last_of("/\\");
    std::string name = cut == std::string::npos ? a : a.substr(cut + 1);
    std::string folder = cut == std::string::npos ? "" : a.substr(0, cut + 1);
    // Cleared first, so that an early return does not leave the answer of the previous lookup.
    s.znaleziono = 0;
    core::Result r;
    if (folder.empty()) {
        // A listing that did not come is an empty one, unless it was too long or not written.
        core::Result rc = ftp::dir("", srv.plik_ftplog);
        if (rc.code == ftp::kHugeListing || rc.code == ftp::kLocalFile)
            r = failed(s, "lista folderu", as_local(rc, "FTPLOG.LOG"));
    } else {
        ftp::pwd(srv.folder_serwera);
        core::Result rc = ftp::dir(folder, srv.plik_ftplog);
        if (rc) rc = ftp::cwd(srv.folder_serwera);
        if (!rc) {
            // Code and reason are replaced for a failure of either call above; the detail keeps
            // the ftp layer's text and number for the log.
            rc.code = kNoFolder;
            rc.reason = "Brak folderu";
            return failed(s, "lista folderu " + folder, rc);
        }
    }
    slad("======== " + name + "  " + b + "  " + folder + " ========");
    s.znaleziono = szukaj_na_liscie(name, core::read_int(b));
    return r;
}

}  // namespace

std::string opis_certyfikatu(const ftp::Certificate& c)
{
    return "Nieznany certyfikat serwera " + srv.adres + "\r\nDla: " + c.subject + "\r\nWystawca: " + c.issuer +
           "\r\nWażny od " + certificate_date(c.start) + " do " + certificate_date(c.expire) +
           "\r\nOdcisk SHA-256: " + fingerprint_text(c.fingerprint);
}

core::Result doftp(Sesja& s, const std::string& command, const std::string& a, const std::string& b)
{
    if (!srv.rozpoczete) {
        srv.rozpoczete = true;
        // The path is fixed at the first call; a later change of srv.folder_programu does not move
        // the listing file.
        srv.plik_ftplog = local_path("FTPLOG.LOG");
    }
    if (command == "open") return open_session(s);
    if (command == "dir") return change_and_list(s, a);
    if (command == "exist") return exist(s, a, b);
    if (command == "rd") {
        core::Result rc = ftp::recv(a, local_path(b));
        // Named as the operator knows it, not by the local copy it was fetched into.
        return rc ? rc : failed(s, "pobranie " + a, as_local(rc, a));
    }
    // The local name comes first here and the server name second, the reverse of "rd".
    if (command == "wr") {
        core::Result rc = ftp::send(local_path(a), b);
        return rc ? rc : failed(s, "wysłanie " + b, rc);
    }
    if (command == "del") {
        core::Result rc = ftp::remove(a);
        return rc ? rc : failed(s, "usunięcie " + a, rc);
    }
    if (command == "close") {
        // Closing without a session succeeds and shows nothing, so a repeated close does no harm.
        if (!ftp::has_session()) return {};
        ftp::close_connection();
        core::Result rc = ftp::release();
        if (!rc) return failed(s, "zamknięcie", rc);
        komunikat_staly("end");
    }
    return {};
}

void zamknij_sesje()
{
    // Failures are counted in a session dropped on return; they remain in the debug log.
    Sesja s;
    doftp(s, "close", "", "");
}

core::Result wyslij_pliki(Sesja& s, const std::vector<std::string>& names, bool status_last)
{
    std::vector<ftp::Upload> files;
    // The order of names matters with status_last: the old server copy of the last file is deleted
    // before the new one takes its name.
    for (const auto& n : names) files.push_back({local_path(n), n});
    std::string name;
    // The ftp layer fills in the file that failed, so the log names it out of the whole group;
    // without a session the name stays empty.
    core::Result rc = ftp::send_files(files, status_last, &name);
    return rc ? rc : failed(s, "wysłanie " + name, rc);
}
