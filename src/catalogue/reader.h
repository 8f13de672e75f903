#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "catalogue/damage.h"
#include "core/dates.h"

struct Catalogue;

// Reads the working files kat_ctx.plik_produkty and kat_ctx.plik_menu into kat, damaged or
// not; gives the damage found in them, if any.
std::optional<CatalogueDamage> wczytaj_katalog();

// What a read needs from outside besides the bytes.
struct ReadEnv {
    bool tryb_grup = false;                                // reconcile items with their groups
    std::function<bool(const std::string&)> photo_exists;  // null: every link counts as missing
    std::function<void(const std::string&)> log;           // "Błąd -> " lines; null: dropped
    // Asked before an item's missing photo is logged: false when it was already told (null:
    // every read tells it).
    std::function<bool(int item, const std::string& link)> first_photo_report;
};

// The whole read on bytes: products and menu file contents (null = file missing).
// Replaces the catalogue as wczytaj_katalog does, mirror pass and default names included;
// gives how far the read found each file free of control bytes, for find_damage.
CleanPrefix read_catalogue(const std::string_view* products, const std::string_view* menu, Catalogue& k,
                           const ReadEnv& env);

// The working files read into k, in group mode or not, as wczytaj_katalog reads them but
// without log lines, hooks or damage check: to see what a read would give.
void read_working_files(Catalogue& k, bool tryb_grup);

// The parts, for tests; each gives its file's prefix found free of control bytes.
size_t read_products(std::string_view bytes, Catalogue& k, const ReadEnv& env);
size_t read_menu(std::string_view bytes, Catalogue& k);

// Called by wczytaj_katalog; app/wiring.cpp sets them.
struct ReaderHooks {
    std::function<void(bool both_files)> files_status;  // the register button's look
    // Where the read's "Błąd -> " lines go (null: dropped), and the start (true) and end
    // (false) of one read, so that the sink can keep its file open meanwhile.
    std::function<void(const std::string&)> log;
    std::function<void(bool start)> log_batch;
};
ReaderHooks& reader_hooks();

// wczytaj_katalog tells a register's missing photo once per item and link while the program
// runs; this forgets what was told (a new run, tests).
void forget_photo_reports();
