#pragma once
// The window "Historia zmian": the versions of the current register's price list, what the
// chosen one differs in from the working files, its restore, and the hand-over log.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "changes/table.h"
#include "history/diff.h"
#include "history/store.h"

// The kind of a version as the operator reads it ("Zapis", "Wysłano do kasy", ...).
std::string rodzaj_slowami(const std::string& rodzaj);
// A hand-over's operation and outcome as the operator reads them.
std::string operacja_slowami(const std::string& operacja);
std::string wynik_slowami(const std::string& wynik);
// Which computer wrote the server files a hand-over met: "inny komputer, <the server's file time>",
// "ten komputer", or "" for a row that names no server file.
std::string komputer_slowami(const history::Przekazanie& p);
// A change of the promotion schedule as one line per aspect in words ("Harmonogram promocji:
// stan", ...); the other changes as they are.
std::vector<history::Change> promotion_in_words(std::vector<history::Change> changes);
// One line of differences as the window shows it: item, field, in the version, now.
std::vector<std::string> wiersz_roznicy(const history::Change& c);

struct HistoryWindowState {
    std::string firma, kasa;
    std::vector<history::Wersja> wersje;            // newest first
    std::vector<history::Przekazanie> przekazania;  // newest first
    int strona = 0;                                 // 0 versions, 1 hand-overs
    int wybrana = -1;                               // index into wersje
    std::vector<history::Change> roznice;           // of the chosen version against now
    std::string uwaga;                              // shown instead of differences
    bool obecne_czytelne = false;
    history::Snapshot obecny;                 // the working files as they are
    std::map<long long, int> zmienione;       // version id -> prices changed from the one before
    std::set<long long> od_innego_komputera;  // versions fetched as another computer wrote them
    changes::Table tabela_wersji, tabela_roznic, tabela_przekazan;
};
extern HistoryWindowState okno_historii;

// Opens the window for the current register (the operations menu's "Historia zmian").
void historia_zmian();
// Chooses a version (index into the list, newest first) and shows its differences.
void historia_wybierz(int index);
// Shows page 0 (versions) or 1 (hand-overs).
void historia_strona(int page);
// "Przywróć tę wersję": asks, restores, closes the window and reopens the register.
void historia_przywroc();
void historia_zamknij();
