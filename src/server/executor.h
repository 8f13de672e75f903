#pragma once
// The server command executor: one step of an FTP session per call.
#include <string>
#include <vector>

#include "server/ftp.h"

#include "core/result.h"

struct ServerState {
    std::string plik_ftplog;               // the local file that receives every folder listing
    std::string adres, uzytkownik, haslo;  // loaded from serwer.log at every "open"
    bool rozpoczete = false;               // set at the first call of doftp
    std::string folder_serwera;            // the server's current folder
    std::string folder_programu;           // the program folder; empty: the current directory
    // 1 once a register marker was found valid; synchronizuj clears it at its start, the
    // cash-register table reads and clears it.
    int kasa_potwierdzona = 0;
    // Level of the last status report: 1 status 0, 2 status 1, 3 status 2; 0 after every
    // window build.
    int zadanie_raportu = 0;
    // With no encryption set: whether this run looked for TLS on the server, and found it.
    bool tls_sprawdzony = false;
    bool oferuje_tls = false;
    // The last login met a key other than the one trusted for the host.
    bool klucz_zmieniony = false;
};

// Failures the executor words itself; the FTP layer's code stays in their detail.
constexpr int kNoStart = 2001;   // the FTP layer could not start: "Brak połączenia 1"
constexpr int kNoFolder = 2002;  // a folder looked into is not on the server: "Brak folderu"

// One operation's steps against the server: the operation makes it at its top and hands it
// down; each failed step counts in it, and the first one stays as it answered, for the
// operation to tell the operator and to write its hand-over row from.
struct Sesja {
    int bledy = 0;       // failed steps
    core::Result blad;   // the first failed step; ok while none failed
    int znaleziono = 0;  // the last lookup: 0 not found, 1 file, 2 folder
    bool ok() const { return bledy == 0; }
    // Counts a failed step; the first one stays.
    void nieudane(const core::Result& r);
};

// A local file that could not be written, as the operator is told it: "<why>: <file>" with the
// system's error, and a window of a failed save (okno_bledu).
core::Result blad_pliku_lokalnego(const std::string& file, int error, std::string detail = {});

// The window a failed step brings before the operation's own words: a local file that could not
// be written as a failed save, the FTP layer that could not start, a folder missing on the
// server. Empty for the others, which the operation words itself.
std::string okno_bledu(const core::Result& r);
// Tells okno_bledu's window; false when there is none. The operation calls it at its top.
bool powiedz_okno_bledu(const core::Result& r);

// Why the server cannot be used, for the operator: the words of a local file that could not be
// written, of a refused login or of a listing too long; else `otherwise` (a failed transfer of a
// marker, a server that does not answer, a folder missing).
std::string powod_odmowy(const core::Result& r, const std::string& otherwise);

extern ServerState srv;

// Clears the state (tests). Keeps nothing of a session but closes none either.
void reset_server_state();

// The program folder and a file in it.
std::string program_folder();
std::string local_path(const std::string& name);

// Commands: "open", "dir", "exist", "rd", "wr", "del" (a file of the current folder), "close".
// The step's own result; a failure counts in the session too.
core::Result doftp(Sesja& s, const std::string& command, const std::string& a, const std::string& b);

// Closes a session left open outside any operation (tests).
void zamknij_sesje();

// Sends files of the program folder under their names in the current server folder as one
// operation: all or none take their places (ftp::send_files); with status_last the last file
// is the status naming the others. A failure counts and names its file.
core::Result wyslij_pliki(Sesja& s, const std::vector<std::string>& names, bool status_last = false);

// Developer trace output: Qt's "taryfik.server" debug category; the last lines are kept
// for tests.
void slad(const std::string& line);

// The certificate as the trust question shows it (dates as "YYYY-MM-DD HH:MM", UTC).
std::string opis_certyfikatu(const ftp::Certificate& c);

std::vector<std::string>& trace_lines();
