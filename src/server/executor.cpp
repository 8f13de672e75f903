#include "server/executor.h"

#include <QDir>
#include <QLoggingCategory>

#include <curl/curl.h>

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
    if (lines.size() >= 200) lines.erase(lines.begin(), lines.begin() + 100);
    lines.push_back(line);
    qCDebug(lcServer, "%s", line.c_str());
}

std::string powod_transferu(int rc, const std::string& name)
{
    // The server's own answer, where it gave one.
    auto with_reply = [&](std::string text) {
        std::string reply = ftp::last_reply();
        return reply.empty() ? text : text + " (" + reply + ")";
    };
    switch (rc) {
    case ftp::kNoRename:
        return "Serwer nie pozwala bezpiecznie zastąpić plików (nie zmienia ich nazw), pliki na serwerze bez zmian";
    case ftp::kWrongContent: return "Plik na serwerze różni się od wysłanego: " + name;
    case ftp::kRefused: return with_reply("Serwer nie przyjął pliku: " + name);
    case ftp::kHugeListing: return "Lista plików na serwerze jest za duża (ponad 16 MB)";
    case ftp::kShortFile:
    case CURLE_PARTIAL_FILE: return "Niepełny plik: " + name;
    case ftp::kUnknownSize: return "Serwer nie podaje rozmiaru pliku: " + name;
    case ftp::kTooLarge: return "Plik na serwerze jest za duży: " + name;
    case CURLE_QUOTE_ERROR: return with_reply("Serwer nie przyjął pliku: " + name);
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_UPLOAD_FAILED:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_GOT_NOTHING:
    case CURLE_COULDNT_CONNECT:
    case CURLE_FTP_ACCEPT_FAILED:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case ftp::kNoSession: return "Przerwane połączenie z serwerem: " + name;
    default: return "";
    }
}

namespace {

bool ok(int rc) { return rc == 0; }

// A failed step: one more error and a line in the debug log (never the password).
void failed(const std::string& step, int rc)
{
    ++srv.bledy_ftp;
    zapisz_debug("Serwer: " + step + " - " + ftp::describe(rc) + " (" + std::to_string(rc) + ")");
}

// A failed transfer of a file; the first one of a session names what went wrong.
void transfer_failed(const std::string& step, const std::string& name, int rc)
{
    failed(step + " " + name, rc);
    if (srv.powod.empty()) srv.powod = powod_transferu(rc, name);
}

// A local file that could not be written is told as a failed save, not as a server fault.
void local_write_failed(const std::string& file, int rc)
{
    if (rc != ftp::kLocalFile || !srv.blad_lokalny.empty()) return;  // told once per session
    srv.blad_lokalny = core::write_error_text(ftp::local_error()) + ": " + file;
    if (srv.powod.empty()) srv.powod = srv.blad_lokalny;
    powiedz_o_bledzie_zapisu(file, ftp::local_error());
}

// The host line of serwer.log, as the file holds it (without its line end).
std::string host_line()
{
    std::string bytes = plik_surowy(local_path("serwer.log"));
    size_t at = 0;
    for (int line = 0; line < 3 && at != std::string::npos; ++line) {
        at = bytes.find('\n', at);
        if (at != std::string::npos) ++at;
    }
    if (at == std::string::npos) return "";
    std::string line = bytes.substr(at, bytes.find('\n', at) - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

void login_failed(int rc)
{
    failed("logowanie do " + srv.host + " jako " + srv.user, rc);
    if (rc == ftp::kBadAddress && !srv.host.empty())
        srv.powod_logowania = "Wiersz 4 pliku serwer.log nie jest poprawnym adresem serwera: \"" +
                              core::cp1250_to_utf8(host_line()) + "\"";
    else if (rc == CURLE_LOGIN_DENIED && !srv.user.empty())
        srv.powod_logowania = "Serwer odrzucił logowanie użytkownika " + srv.user +
                              (ftp::last_reply().empty() ? "" : " (" + ftp::last_reply() + ")");
}

void open_session()
{
    srv.powod.clear();
    srv.blad_lokalny.clear();
    srv.powod_logowania.clear();
    czytaj_serwer_log(srv.host, srv.user, srv.password);
    int rc = ftp::init();
    if (!ok(rc)) {
        komunikat_wynik("Brak połączenia 1");
        failed("inicjalizacja", rc);
    }
    if (rc == 0) {
        ftp::set_passive(1);
        ftp::set_type('I');
    } else {
        ++srv.bledy_ftp;
    }
    rc = ftp::login(srv.host, srv.user, srv.password);
    if (!ok(rc)) login_failed(rc);
}

void change_and_list(const std::string& a)
{
    ftp::pwd(srv.folder_buffer);
    if (a.empty()) {  // an empty folder name never reaches the server
        failed("folder bez nazwy", ftp::kBadName);
        return;
    }
    std::string target = srv.folder_buffer + "/" + a;
    int rc = ftp::cwd(target);
    if (!ok(rc)) {
        failed("folder " + target, rc);
        return;
    }
    rc = ftp::dir("", srv.plik_ftplog);
    if (!ok(rc)) failed("lista folderu " + target, rc);
    if (rc == ftp::kHugeListing) srv.powod_logowania = powod_transferu(rc, target);
    local_write_failed("FTPLOG.LOG", rc);
}

void exist(const std::string& a, const std::string& b)
{
    size_t cut = a.find_last_of("/\\");
    std::string name = cut == std::string::npos ? a : a.substr(cut + 1);
    std::string folder = cut == std::string::npos ? "" : a.substr(0, cut + 1);
    if (folder.empty()) {
        int rc = ftp::dir("", srv.plik_ftplog);
        if (rc == ftp::kHugeListing) {
            failed("lista folderu", rc);
            srv.powod_logowania = powod_transferu(rc, "");
        }
        local_write_failed("FTPLOG.LOG", rc);
    } else {
        ftp::pwd(srv.folder_buffer);
        int rc = ftp::dir(folder, srv.plik_ftplog);
        if (ok(rc)) rc = ftp::cwd(srv.folder_buffer);
        if (!ok(rc)) {
            failed("lista folderu " + folder, rc);
            komunikat_wynik("Brak folderu");
            return;
        }
    }
    slad("======== " + name + "  " + b + "  " + folder + " ========");
    szukaj_na_liscie(name, core::read_int(b));
}

}  // namespace

void doftp(const std::string& command, const std::string& a, const std::string& b)
{
    if (!srv.started) {
        srv.started = true;
        srv.bledy_ftp = 0;
        srv.plik_ftplog = local_path("FTPLOG.LOG");
    }
    if (command == "open") {
        open_session();
    } else if (command == "dir") {
        change_and_list(a);
    } else if (command == "exist") {
        exist(a, b);
    } else if (command == "rd") {
        int rc = ftp::recv(a, local_path(b));
        if (!ok(rc)) transfer_failed("pobranie", a, rc);
        // Named as the operator knows it, not by the local copy it was fetched into.
        local_write_failed(a, rc);
    } else if (command == "wr") {
        int rc = ftp::send(local_path(a), b);
        if (!ok(rc)) transfer_failed("wysłanie", b, rc);
    } else if (command == "del") {
        int rc = ftp::remove(a);
        if (!ok(rc)) transfer_failed("usunięcie", a, rc);
    } else if (command == "close") {
        if (!ftp::has_session()) return;
        ftp::close_connection();
        int rc = ftp::release();
        if (ok(rc)) komunikat_staly("end");
        else failed("zamknięcie", rc);
    }
}

void wyslij_pliki(const std::vector<std::string>& names, bool status_last)
{
    std::vector<ftp::Upload> files;
    for (const auto& n : names) files.push_back({local_path(n), n});
    std::string name;
    int rc = ftp::send_files(files, status_last, &name);
    if (!ok(rc)) transfer_failed("wysłanie", name, rc);
}
