#pragma once
// The cash-register table from "einit.inf", the current register and its working file names.
// The current register's index, company, register and the two working ".baz" names live in
// kat_ctx (catalogue.h), which the reader and the writer use; ustaw_kase keeps both in step.
#include <array>
#include <string>
#include <string_view>
#include <vector>

constexpr int kMaxKasy = 9;  // entries 1..9; entry 0 is "no register"
constexpr int kMaxNazwaKasy = 30;

struct Kasa {
    std::string firma;
    std::string kasa;
};

struct KasyState {
    std::array<Kasa, kMaxKasy + 1> kasy;
    std::string lista_kas;         // "F/K|F/K|..." for the register popup
    int wybrana_z_parametrow = 0;  // entry equal to the command-line company and register
    std::string plik_produkty_fix;
    std::string plik_menu_fix;
    std::string folder_kasy;    // data folder + "/" + F + "/" + K + "/"
    std::string folder_danych;  // the current directory at start-up
    // Register whose working files are loaded in memory (-1: none yet).
    int zaladowana_kasa = -1;
    Kasa zaladowana;
};

extern KasyState ks;

// The same company and register.
bool takie_same(const Kasa& a, const Kasa& b);

// Clears the table and the derived names (tests).
void reset_kasy();

// einit.inf bytes to entries 1..9 (index 0 of the result is entry 1). Records that cannot be
// folder names are skipped with a debug-log line; records past the ninth are not held.
std::vector<Kasa> rozbierz_einit(std::string_view bytes);

// One record line of "einit.inf" in cp1250, CR LF included.
std::string rekord_einit(const Kasa& k);

// Why a company or register name cannot be used (empty: it can). Empty names are not checked
// here; callers that need a name say so themselves.
std::string problem_nazwy(const std::string& name);
// The same for a name entered for a new register: "@" too, which separates the command
// line's fields (a register already listed with one still reads).
std::string problem_nowej_nazwy(const std::string& name);

// Reads "einit.inf" into entries 1..9, builds lista_kas, finds the command-line entry.
void czytaj_kasy();
// Appends the current entry to "einit.inf". False when nothing was written.
bool dopisz_kase();
// Makes entry `index` current and derives the working file names.
void ustaw_kase(int index);
// The message for a current register whose working files are missing (empty: both exist).
std::string brak_plikow_kasy();
// The register popup as entries, one per register.
std::vector<std::string> pozycje_listy_kas();

// After the settings window closes without a confirmed addition: re-read the table and make
// the register of the loaded files current again.
void wroc_do_zaladowanej_kasy();
