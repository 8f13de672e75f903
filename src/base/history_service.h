#pragma once
// The history as the program keeps it: the store in the data folder, a version after each
// write of a register's working files, a hand-over row per server operation. A history that
// cannot be used costs one debug line and one message per run; editing goes on.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/writer.h"
#include "history/store.h"

class QWidget;

struct HistoryState {
    history::Store baza;
    bool zgloszona = false;  // the operator was told this run that it is unavailable
    // What the history had to tell before there was an application to show it in.
    std::string do_powiedzenia;
    // What the next write of the working files records (the cause of the save).
    history::Rodzaj przyczyna = history::Rodzaj::zapis;
    struct Oczekujaca {
        std::string firma, kasa;
        history::Rodzaj rodzaj;
        std::string produkty, menu;
    };
    std::vector<Oczekujaca> oczekujace;  // saved, recorded after the next paint
    bool zaplanowana = false;
    // The server files of the hand-over under way, and the other computer's file time when
    // what it read came from one; the next hand-over row takes them.
    std::vector<history::PlikSerwera> pliki_serwera;
    std::optional<std::string> inny_komputer;
};
extern HistoryState historia;

// Opens historia.db in the current (data) folder.
void otworz_historie();
// Closes it (tests); a thinning under way is stopped first.
void zamknij_historie();
// Both catalogue files written with these bytes (the writer's hook): while the history is
// open, the version is recorded, an editing save's after the next paint.
void historia_po_zapisie(WriteMode mode, std::string_view products, std::string_view menu);
// Shows what opening the history had to say before the application existed (a damaged file
// moved aside, a history that cannot be used); the start calls it once its window is built.
void powiedz_o_historii();

// Records the saves waiting for the paint; called by their timer.
void zapisz_oczekujace_wersje();
// The current register's working files as they lie on the disk, recorded now as `rodzaj`
// (`zawsze`: even when equal to the latest). The version's id, 0 when none.
long long zapisz_wersje_plikow(history::Rodzaj rodzaj, bool zawsze);
// A server file of the hand-over under way (its bytes hashed here), for its row.
void zapamietaj_plik_serwera(char rodzaj, const std::string& nazwa, std::string_view bytes);
// Forgets what an earlier hand-over left unwritten (at the start of each).
void nowe_przekazanie();
// One hand-over row of the current register, with the server files noted since the start.
void zapisz_przekazanie(const char* operacja, bool ok, const std::string& szczegoly, long long wersja = 0);
// The same with the outcome's word (history::kOk, kBlad, kPominieto).
void zapisz_przekazanie_wynik(const char* operacja, const char* wynik, const std::string& szczegoly,
                              long long wersja = 0);
// Thins the old versions (history::Store::thin) on a thread of its own, over a connection of
// its own, so that the window goes on meanwhile; a failure costs a debug line. Does nothing
// while a thinning is under way or when the history is not open.
void przerzedz_historie();
// The same once `window` has been painted for the first time (the start): the thread and
// its reads stay out of the start's own figure. Without a window: at the first idle moment.
void zaplanuj_przerzedzenie_historii(QWidget* window = nullptr);
// Stops a thinning under way between two of its steps and waits for it.
void zatrzymaj_przerzedzanie_historii();
// True while a thinning is under way.
bool przerzedzanie_historii_trwa();

// The current register's newest version that can be restored (not a conversion).
std::optional<history::Wersja> ostatnia_wersja();
// Restores a version as the current register's working files: the current files recorded
// first when they are not yet, the version's bytes written as both files together (both or
// neither), a `przywrocenie` version recorded. False, with the reason told, when it fails.
// The caller reopens the register.
bool przywroc_wersje(long long id);
// A working file was found damaged at opening: offers the newest version whose files are
// whole ("Przywrócić wersję z ...?"). True when it was restored.
bool zaproponuj_ostatnia_wersje();

// The current register's item descriptions, each only while its item keeps the number and
// name it was given under; empty when the history is unavailable.
OpisyPozycji opisy_kasy();
OpisPozycji opis_pozycji(int nr);
// Keeps an item's description of the current register; false, with a debug line, when the
// history cannot take it.
bool zapisz_opis_pozycji(int nr, const OpisPozycji& opis);
