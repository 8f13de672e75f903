#pragma once
// Several computers sending to one register: before this folder replaces the register's
// files on the server, the server's copy is compared with what this folder last sent there
// or took from there. A copy that another computer wrote stops the upload until the operator
// chose: take its changes in ("Pobierz i połącz"), send anyway, or cancel.
#include <string>
#include <string_view>

struct Sesja;

// The texts the stops say.
extern const char* const kNowszaWersjaNaSerwerze;
extern const char* const kZmianyNieWyslane;

struct KontrolaSerwera {
    bool dalej = true;       // send; the session is open in the register folder
    bool pominieto = false;  // the operator cancelled (the hand-over is skipped, not failed)
    std::string powod;       // why not, for the hand-over row
    std::string komunikat;   // ... and in short, for the message strip
};

// Runs in the session of an upload, in the register folder, once the working files are
// saved. When it stops, the session is closed.
KontrolaSerwera sprawdz_zmiany_na_serwerze(Sesja& s);

// Before a fetched pair replaces working files that hold changes this folder never sent
// (and that the pair lacks): the operator sees them and takes the pair in by the carry rule
// ("Pobierz i połącz"), replaces them ("Zastąp pobranymi") or cancels. In the fetch's
// session; closed when a window was shown.
struct PrzedPobraniem {
    enum class Wynik { Zastap, Polaczono, Anuluj } wynik = Wynik::Zastap;
    long long wersja = 0;   // Polaczono: the version of the fetched pair
    std::string powod;      // Polaczono, Anuluj: for the hand-over row
    std::string komunikat;  // ... and in short, for the message strip
};
PrzedPobraniem przed_pobraniem(Sesja& s, const std::string& produkty, const std::string& menu);

// A register file this hand-over wrote to the server (its local bytes), for its row.
void odnotuj_wyslany(const std::string& nazwa);
// The pair a fetch took, for its row; a pair this folder did not write or take before is
// marked as another computer's, with the server's time of the files. In the fetch's session.
void odnotuj_pobrane(std::string_view produkty, std::string_view menu);

// "2027-01-04 21:55:10" (local time) of the newer of the register's two files on the
// server; empty when the server does not tell. In a session in the register folder.
std::string czas_plikow_na_serwerze();
