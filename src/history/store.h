#pragma once
// The history of each register's price list: every version of its two working files and
// every hand-over to the server, in one SQLite file that outside tools can read.
//
//   wersje(id, firma, kasa, czas, rodzaj, skrot, produkty, menu)
//     czas     local time "YYYY-MM-DD HH:MM:SS"
//     skrot    SHA-256 (hex) of the products bytes followed by the menu bytes
//     produkty, menu   the files' exact bytes as plain zlib streams
//   przekazania(id, firma, kasa, czas, operacja, wynik, szczegoly, wersja -> wersje.id,
//               pliki, inny_komputer)
//     pliki          the server files the hand-over wrote or read, a line each (version 3):
//                    kind letter, SHA-256 (hex), name; see PlikSerwera
//     inny_komputer  the server's time of the files read when another computer wrote them
//                    ("YYYY-MM-DD HH:MM:SS", "" when the server gives none); NULL: this one
//   ustawienia(firma, kasa, klucz, wartosc)   small settings of a register (version 2)
//   ceny_wersji(wersja, zestaw, numer, nazwa, cena, nowa_cena)   (version 4)
//                  the items whose name, price or pending price a version changed from the
//                  register's version before it (conversions left out), as they are in it;
//                  nazwa NULL: the item is gone. A version's first ones: all its items.
//   ceny_gotowe(wersja)   the versions whose changed prices are all in ceny_wersji
//   A trigger keeps both true when a version is deleted (its rows go to the next version).
//   opisy(firma, kasa, nr, nazwa, porcja, alergeny, sklad)   what each item is (version 5):
//                  keyed by the item's number and name, so a renumbered or renamed item
//                  loses it; alergeny the numbers "1,7", porcja "" for none
//   opisy_wersji(wersja, nr, nazwa, porcja, alergeny, sklad)   the register's descriptions as
//                  they were when the version was recorded (version 6); gone with the version
//
// Nothing here ever stops the caller: every failure is a Polish reason in the result, and a
// read answers with its value in a core::Value. Every call on a closed store fails.
#include <ctime>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/descriptions.h"
#include "core/dates.h"
#include "core/result.h"
#include "history/diff.h"

struct sqlite3;

namespace history {

// What caused a version; the text is the word the store writes.
enum class Rodzaj { zapis, eksport, pobranie, zatwierdzenie, przywrocenie, przeniesienie, konwersja };
const char* rodzaj_text(Rodzaj r);
std::optional<Rodzaj> rodzaj_from_text(std::string_view s);

// Hand-over operations and outcomes, as written.
inline constexpr const char* kZapisNaSerwerze = "zapis na serwerze";
inline constexpr const char* kPobranie = "pobranie";
inline constexpr const char* kEksport = "eksport";
inline constexpr const char* kZatwierdzenie = "zatwierdzenie";
inline constexpr const char* kStatus = "status";
inline constexpr const char* kOk = "ok";
inline constexpr const char* kBlad = "blad";
inline constexpr const char* kPominieto = "pominieto";

inline constexpr const char* kPlikHistorii = "historia.db";
inline constexpr int kSchemaVersion = 6;  // PRAGMA user_version of the layout above
inline constexpr int kDaysKeptWhole = 7;  // every version of the last 7 days is kept
inline constexpr int kCompressionLevel = 6;
inline constexpr int kBusyTimeoutMs = 5000;

struct Wersja {
    long long id = 0;
    std::string firma, kasa, czas, rodzaj, skrot;
};

// One row of ceny_wersji with its version's time, as a walk hands it over: the texts are
// valid only during the call.
struct CenaWersji {
    long long wersja = 0;
    std::string_view czas;
    std::optional<std::string_view> nazwa;  // nullopt: the item is gone in this version
    long long cena = 0, nowa_cena = 0;
};

struct Pliki {
    std::string produkty, menu;
    bool operator==(const Pliki&) const = default;
};

struct Przekazanie {
    long long id = 0;
    std::string firma, kasa, czas, operacja, wynik, szczegoly;
    long long wersja = 0;                      // 0: none
    std::string pliki;                         // as written, see PlikSerwera
    std::optional<std::string> inny_komputer;  // set: the files read came from another computer
};

// One server file a hand-over touched. 'w': written there by this folder; 'r': read and taken
// into the working files; 'p': only read to compare (it says nothing of what this folder knows).
struct PlikSerwera {
    char rodzaj = 'w';
    std::string skrot;  // SHA-256 (hex) of its bytes
    std::string nazwa;
    bool operator==(const PlikSerwera&) const = default;
};
std::string pliki_text(const std::vector<PlikSerwera>& pliki);
std::vector<PlikSerwera> pliki_from_text(std::string_view text);

// "YYYY-MM-DD HH:MM:SS" in local time.
std::string czas_text(std::time_t t);

// zlib (plain stream) of the bytes at the store's level, and back. nullopt on failure.
std::optional<std::string> compress(std::string_view bytes);
std::optional<std::string> decompress(std::string_view stream);
// The same into `out`, reusing its room; false on failure.
bool decompress(std::string_view stream, std::string& out);

class Stmt;

class Store {
public:
    Store() = default;
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Failed: the reason why the history is unavailable.
    struct Opened : core::Result {
        std::string moved_to;  // a damaged file was moved here and a new one started
    };
    // Opens the database, creating it when missing. A file that is not a readable database
    // is moved aside to path + ".uszkodzona-YYYYMMDD-HHMMSS" and a new one is started.
    Opened open(const std::string& path);
    // A second connection to a file another one keeps open (another thread): never creates
    // the file nor moves it aside.
    Opened attach(const std::string& path);
    void close();
    bool is_open() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }

    // The last operation met a damaged file (the reader, not the disk).
    bool damaged() const { return damaged_; }
    // Moves the open (damaged) file aside and starts a new one.
    Opened replace_damaged();

    struct Recorded : core::Result {
        long long id = 0;    // the version recorded, or the equal latest one; 0 on failure
        bool added = false;  // a new row was written
    };
    // Records the files as a version of the register unless they equal its latest version
    // (`konwersja` ones are compared with the latest `konwersja`, the rest with the latest
    // of the rest); `always` records even then (what was sent or fetched gets its own row).
    // Durable when it returns, and in the file itself: a lost log loses no version recorded
    // before. An empty `czas` is now.
    Recorded record_version(const std::string& firma, const std::string& kasa, Rodzaj rodzaj, std::string_view produkty,
                            std::string_view menu, bool always = false, const std::string& czas = {});

    // True when the bytes are the last ones this store recorded or met as the register's
    // latest (not `konwersja`): a save that changed nothing costs this comparison.
    bool same_as_last(const std::string& firma, const std::string& kasa, std::string_view produkty,
                      std::string_view menu) const;

    // Precompressed bytes straight in, no comparison (tools and benchmarks).
    Recorded insert_compressed(const std::string& firma, const std::string& kasa, const std::string& czas,
                               const std::string& rodzaj, const std::string& skrot, std::string_view produkty_z,
                               std::string_view menu_z);
    // Runs fn inside one transaction; failed (and everything undone) when fn or the commit fails,
    // with fn's reason or else "zapis przerwany".
    core::Result transaction(const std::function<core::Result()>& fn);

    Recorded record_handover(const std::string& firma, const std::string& kasa, const std::string& operacja,
                             const std::string& wynik, const std::string& szczegoly, long long wersja = 0,
                             const std::string& czas = {});
    // The server files of a recorded hand-over, and the other computer's time when the
    // files read were not this folder's.
    core::Result set_handover_files(long long id, const std::vector<PlikSerwera>& pliki,
                                    const std::optional<std::string>& inny_komputer);
    // What this folder last knew of a server file of the register: the SHA-256 of the newest
    // hand-over that wrote it there or took it from there; nullopt when none did.
    core::Value<std::optional<std::string>> known_server_file(const std::string& firma, const std::string& kasa,
                                                              const std::string& nazwa);
    // The version behind the newest hand-over that wrote or took the register's working
    // files (hand-overs of older files: the newest successful export, fetch, save or
    // confirmation with a version); 0 when none.
    core::Value<long long> last_exchanged(const std::string& firma, const std::string& kasa);

    // The register's versions (without their files) and hand-overs, newest first.
    core::Value<std::vector<Wersja>> versions(const std::string& firma, const std::string& kasa);
    core::Value<std::vector<Przekazanie>> handovers(const std::string& firma, const std::string& kasa);
    core::Value<std::optional<Wersja>> version(long long id);
    // The version's files; failed when missing or when they do not match their hash.
    core::Value<std::optional<Pliki>> files(long long id);
    // The version's files as stored (zlib streams), neither expanded nor checked: equal
    // streams are equal files, which lets a walk through many versions skip the unchanged.
    // Without `menu`, only the products stream.
    core::Value<Pliki> compressed_files(long long id, bool menu = true);
    // Newest version of the register (konwersja: the newest `konwersja`, else the newest other).
    core::Value<std::optional<Wersja>> latest(const std::string& firma, const std::string& kasa,
                                              bool konwersja = false);
    // The version the newest `eksport` hand-over with `ok` points at; 0 when none.
    core::Value<long long> last_sent(const std::string& firma, const std::string& kasa);

    // The hand-overs that sent the register a version (`eksport` with `ok`), oldest first: the
    // hand-over's time and the version.
    core::Value<std::vector<std::pair<std::string, long long>>> sent(const std::string& firma, const std::string& kasa);

    // True when every version of the register (conversions aside) has its changed prices
    // recorded; only then do the two below tell the whole story.
    core::Value<bool> prices_complete(const std::string& firma, const std::string& kasa);
    // The item's rows of ceny_wersji in the register's versions, newest first, each handed to
    // `each` until it returns false.
    core::Result price_rows(const std::string& firma, const std::string& kasa, bool set, int number,
                            const std::function<bool(const CenaWersji&)>& each);
    // How many items' price or pending price the version changed from the one before it (added
    // and removed ones included); -1 when no version is before it, -2 when not recorded.
    core::Value<int> prices_changed(long long id);
    // Records the changed prices of the versions that lack them, oldest first, in short steps
    // like thin(). The number of versions done; -1 on failure.
    core::Value<int> fill_prices(const std::function<bool()>& stop = {});

    // A register's setting; nullopt when it was never set (or the store is unavailable).
    core::Value<std::optional<std::string>> setting(const std::string& firma, const std::string& kasa,
                                                    const std::string& klucz);
    core::Result set_setting(const std::string& firma, const std::string& kasa, const std::string& klucz,
                             const std::string& wartosc);

    // The register's item descriptions by number, each only where its stored name is the
    // item's name in `nazwy` (indexed by item number; nullptr: every one as stored).
    core::Value<OpisyPozycji> descriptions(const std::string& firma, const std::string& kasa,
                                           const std::vector<std::string>* nazwy = nullptr);
    // The descriptions kept with a version, filtered by `nazwy` as descriptions() filters.
    core::Value<OpisyPozycji> version_descriptions(long long wersja, const std::vector<std::string>* nazwy = nullptr);
    // Sets one item's description; an empty one is removed. Another name's row of the same
    // number is dropped: it belonged to an item that is gone.
    core::Result set_description(const std::string& firma, const std::string& kasa, int nr, const std::string& nazwa,
                                 const OpisPozycji& opis);

    // Older `zapis` versions thinned to the last one of each day: those recorded before the
    // last kDaysKeptWhole days (today counted) and pointed at by no hand-over. Freed pages
    // go back to the disk. The number removed; -1 on failure. Done in short steps, so
    // that another connection's write waits for one of them at most; `stop`, when given, is
    // called before each step (it may give way there) and ends the thinning early by true.
    core::Value<int> thin(core::Day today, const std::function<bool()>& stop = {});
    // The database's own consistency check; a failed one marks the file damaged.
    core::Result check();

    // The clock of `czas` and of the damaged file's name (tests).
    void set_clock_for_tests(std::function<std::time_t()> clock) { clock_ = std::move(clock); }

private:
    Opened open_file(int flags);
    core::Result prepare_schema();
    std::string fail(int rc, const char* what = nullptr);
    // A failure of the given SQLite code, in the store's words.
    core::Result failed(int rc) { return core::Result::failure(fail(rc)); }
    static core::Result closed() { return core::Result::failure("baza nie jest otwarta"); }
    // The version of the register's newest hand-over row that `sql` (binding firma, kasa) picks.
    core::Value<long long> newest_version(const std::string& firma, const std::string& kasa, const char* sql);
    std::string now_text() const;
    std::time_t now() const;
    // The id and hash of the register's latest version; id 0 when none.
    struct Latest {
        long long id = 0;
        std::string skrot;
    };
    core::Value<Latest> latest_hash(const std::string& firma, const std::string& kasa, bool konwersja);
    // Moves what the log holds into the file itself.
    void checkpoint();
    void remember(const std::string& firma, const std::string& kasa, std::string_view produkty, std::string_view menu);

    sqlite3* db_ = nullptr;
    std::string path_;
    bool damaged_ = false;
    std::function<std::time_t()> clock_;
    // The last bytes recorded or met as latest, per register (not `konwersja`).
    std::map<std::pair<std::string, std::string>, Pliki> last_;
    // The prices of the register's latest version this store recorded: its id and entries.
    std::map<std::pair<std::string, std::string>, std::pair<long long, std::vector<Entry>>> prices_;
    core::Result load_prices(long long id, std::vector<Entry>& out);
    core::Result insert_price_rows(long long id, const std::vector<Entry>& before, const std::vector<Entry>& after);
};

}  // namespace history
