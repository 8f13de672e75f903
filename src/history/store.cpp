/*
 * Keeps the history of each register's price list in one SQLite file, where a register is named by
 * the pair of firma and kasa. A version holds two compressed files and one hash over both;
 * hand-overs, settings, item descriptions and per-version price changes sit in tables beside it.
 * Opening runs the schema steps first, and the other methods need the handle this leaves in db_.
 * Recording compresses before it takes the write lock, then compares, inserts and works out price
 * rows in a single transaction. Filling old price rows and thinning old versions go in small
 * batches, so that a save can get in between. Two memories per register, last_ for file contents
 * and prices_ for parsed prices, spare work, while the database decides what is newest.
 */
#include "history/store.h"

#include <sqlite3.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <filesystem>

#include "catalogue/catalogue.h"
#include "core/files.h"
#include "history/sha256.h"

namespace history {

namespace {

// Indexed by the numeric value of Rodzaj, so the order here must follow the enum. The words are
// stored in wersje.rodzaj and some are repeated inside SQL, such as 'konwersja' and 'zapis'; a
// changed word would no longer match rows already written.
constexpr const char* kRodzaje[] = {"zapis",        "eksport",       "pobranie", "zatwierdzenie",
                                    "przywrocenie", "przeniesienie", "konwersja"};

// Step 1 of the schema. A file past a step never runs it again, so a change to a table belongs in
// a new step at the end, not in an edit of an old one. The reference from przekazania to wersje is
// enforced, because foreign_keys is switched on at every open.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS wersje(id INTEGER PRIMARY KEY, firma TEXT NOT NULL, kasa TEXT NOT NULL,"
    " czas TEXT NOT NULL, rodzaj TEXT NOT NULL, skrot TEXT NOT NULL, produkty BLOB NOT NULL,"
    " menu BLOB NOT NULL);"
    "CREATE TABLE IF NOT EXISTS przekazania(id INTEGER PRIMARY KEY, firma TEXT, kasa TEXT, czas TEXT,"
    " operacja TEXT, wynik TEXT, szczegoly TEXT, wersja INTEGER REFERENCES wersje(id));"
    "CREATE INDEX IF NOT EXISTS wersje_kasy ON wersje(firma, kasa, id);"
    "CREATE INDEX IF NOT EXISTS przekazania_kasy ON przekazania(firma, kasa, id);"
    "CREATE INDEX IF NOT EXISTS przekazania_wersji ON przekazania(wersja);";

// Version 2: small settings of each register, a text per key.
constexpr const char* kSchemaSettings =
    "CREATE TABLE IF NOT EXISTS ustawienia(firma TEXT NOT NULL, kasa TEXT NOT NULL, klucz TEXT NOT NULL,"
    " wartosc TEXT, PRIMARY KEY(firma, kasa, klucz));";

// Version 3: the server files of each hand-over and whether another computer wrote them.
constexpr const char* kSchemaServerFiles = "ALTER TABLE przekazania ADD COLUMN pliki TEXT;"
                                           "ALTER TABLE przekazania ADD COLUMN inny_komputer TEXT;";

// Version 4: the prices each version changed, so that one item's history is read without
// expanding every version. A deleted version's rows go to the register's next version unless
// it has its own for the item; a next version recorded against a version never filled is
// filled again.
constexpr const char* kSchemaPrices =
    "CREATE TABLE IF NOT EXISTS ceny_wersji(wersja INTEGER NOT NULL, zestaw INTEGER NOT NULL,"
    " numer INTEGER NOT NULL, nazwa TEXT, cena INTEGER NOT NULL, nowa_cena INTEGER NOT NULL,"
    " PRIMARY KEY(zestaw, numer, wersja)) WITHOUT ROWID;"  // an item's rows lie together
    "CREATE INDEX IF NOT EXISTS ceny_wersji_wersji ON ceny_wersji(wersja);"
    "CREATE TABLE IF NOT EXISTS ceny_gotowe(wersja INTEGER PRIMARY KEY);"
    // The list of a register's versions without touching their rows, which lie among their
    // files' pages: a few index pages instead of a read per version.
    "CREATE INDEX IF NOT EXISTS wersje_lista ON wersje(firma, kasa, id, czas, rodzaj, skrot);"
    "CREATE TRIGGER IF NOT EXISTS ceny_usunietej_wersji BEFORE DELETE ON wersje"
    " WHEN OLD.rodzaj<>'konwersja' BEGIN"
    " DELETE FROM ceny_gotowe WHERE wersja=(SELECT min(id) FROM wersje WHERE firma=OLD.firma AND kasa=OLD.kasa"
    "  AND id>OLD.id AND rodzaj<>'konwersja') AND NOT EXISTS(SELECT 1 FROM ceny_gotowe WHERE wersja=OLD.id);"
    " INSERT OR IGNORE INTO ceny_wersji(wersja, zestaw, numer, nazwa, cena, nowa_cena)"
    "  SELECT n.id, c.zestaw, c.numer, c.nazwa, c.cena, c.nowa_cena FROM ceny_wersji c,"
    "  (SELECT min(id) AS id FROM wersje WHERE firma=OLD.firma AND kasa=OLD.kasa AND id>OLD.id"
    "   AND rodzaj<>'konwersja') n WHERE c.wersja=OLD.id AND n.id IN (SELECT wersja FROM ceny_gotowe);"
    " DELETE FROM ceny_wersji WHERE wersja=OLD.id;"
    " DELETE FROM ceny_gotowe WHERE wersja=OLD.id;"
    " END;";
// Version 5: what each item is, beside the register's files.
constexpr const char* kSchemaDescriptions =
    "CREATE TABLE IF NOT EXISTS opisy(firma TEXT NOT NULL, kasa TEXT NOT NULL, nr INTEGER NOT NULL,"
    " nazwa TEXT NOT NULL, porcja TEXT NOT NULL DEFAULT '', alergeny TEXT NOT NULL DEFAULT '',"
    " sklad TEXT NOT NULL DEFAULT '', PRIMARY KEY(firma, kasa, nr, nazwa));";
// Version 6: the descriptions as they were when each version was recorded.
constexpr const char* kSchemaVersionDescriptions =
    "CREATE TABLE IF NOT EXISTS opisy_wersji(wersja INTEGER NOT NULL, nr INTEGER NOT NULL, nazwa TEXT NOT NULL,"
    " porcja TEXT NOT NULL DEFAULT '', alergeny TEXT NOT NULL DEFAULT '', sklad TEXT NOT NULL DEFAULT '',"
    " PRIMARY KEY(wersja, nr)) WITHOUT ROWID;"
    "CREATE TRIGGER IF NOT EXISTS opisy_usunietej_wersji AFTER DELETE ON wersje BEGIN"
    " DELETE FROM opisy_wersji WHERE wersja=OLD.id; END;";

// Extended result codes carry the primary code in their low byte, so that byte alone is compared:
// 267 (SQLITE_CORRUPT_VTAB) & 0xff gives 11, SQLITE_CORRUPT. Only these two codes count as damage;
// a busy, full or unreadable disk must not lead to the file being moved away.
bool is_damage(int rc)
{
    int base = rc & 0xff;
    return base == SQLITE_CORRUPT || base == SQLITE_NOTADB;
}

// The words a user sees for a result code. Grouping is by primary code, so a failed write such as
// 778 (SQLITE_IOERR_WRITE) lands on 10, SQLITE_IOERR. The fallback passes the whole code on, which
// lets SQLite give its own text for it.
std::string reason(int rc)
{
    switch (rc & 0xff) {
    case SQLITE_CANTOPEN: return "nie można otworzyć pliku";
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH: return "brak prawa zapisu";
    case SQLITE_FULL: return "brak miejsca na dysku";
    case SQLITE_BUSY:
    case SQLITE_LOCKED: return "plik zajęty przez inny program";
    case SQLITE_IOERR: return "błąd odczytu lub zapisu na dysku";
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB: return "plik uszkodzony";
    case SQLITE_NOMEM: return "brak pamięci";
    default: return std::string("błąd bazy danych (") + sqlite3_errstr(rc) + ")";
    }
}

// Local time without colons or spaces, fit for the end of a file name.
std::string stamp_text(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

}  // namespace

// A prepared statement that finalizes itself.
class Stmt {
public:
    // Only the first statement of `sql` is compiled. When that fails s_ stays null, so callers
    // look at ok() before they bind or step.
    Stmt(sqlite3* db, const char* sql) { rc_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr); }
    ~Stmt() { sqlite3_finalize(s_); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    bool ok() const { return rc_ == SQLITE_OK && s_; }
    int rc() const { return rc_; }
    // SQLite takes its own copy of the text, so a temporary such as the result of now_text() may
    // be bound. Parameters are numbered from 1, unlike the columns read below.
    Stmt& text(int i, std::string_view v)
    {
        sqlite3_bind_text(s_, i, v.data(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // The bytes are not copied: they must stay alive and unchanged until the statement has been
    // stepped. This spares a second copy of whole price lists.
    Stmt& blob(int i, std::string_view v)
    {
        // An empty blob is still a blob, not NULL.
        sqlite3_bind_blob(s_, i, v.empty() ? "" : v.data(), int(v.size()), SQLITE_STATIC);
        return *this;
    }
    Stmt& integer(int i, long long v)
    {
        sqlite3_bind_int64(s_, i, v);
        return *this;
    }
    Stmt& null(int i)
    {
        sqlite3_bind_null(s_, i);
        return *this;
    }
    // The code is kept as well as returned, so after a step rc() tells how that step went and no
    // longer how the preparation went.
    int step() { return rc_ = sqlite3_step(s_); }
    // The pointer is fetched before the length, because asking for text may convert the value and
    // change its byte count. NULL comes back as an empty string; where the difference matters,
    // col_null() is asked first.
    std::string col_text(int i)
    {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(s_, i));
        return p ? std::string(p, sqlite3_column_bytes(s_, i)) : std::string();
    }
    std::string col_blob(int i)
    {
        auto p = static_cast<const char*>(sqlite3_column_blob(s_, i));
        return p ? std::string(p, sqlite3_column_bytes(s_, i)) : std::string();
    }
    long long col_int(int i) { return sqlite3_column_int64(s_, i); }
    bool col_null(int i) { return sqlite3_column_type(s_, i) == SQLITE_NULL; }
    sqlite3_stmt* get() { return s_; }

private:
    sqlite3_stmt* s_ = nullptr;
    int rc_ = SQLITE_OK;
};

// One line per file: the letter, a space, the hash, a space, the name. A newline ends the record,
// so a name must not contain one.
std::string pliki_text(const std::vector<PlikSerwera>& pliki)
{
    std::string out;
    for (const PlikSerwera& p : pliki) {
        out += p.rodzaj;
        out += ' ' + p.skrot + ' ' + p.nazwa + '\n';
    }
    return out;
}

// The inverse of pliki_text. The shortest line accepted has 68 characters: letter at 0, space at
// 1, hash at 2 to 65, space at 66 and at least one character of name from 67. The name runs to the
// end of the line, so it may hold spaces itself.
std::vector<PlikSerwera> pliki_from_text(std::string_view text)
{
    std::vector<PlikSerwera> out;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The text moves on before the line is judged, so a `continue` below cannot loop on the
        // same line. A last line without a newline is still read.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // "k <64 hex> name"; anything else is not ours and is passed over.
        if (line.size() < 68 || line[1] != ' ' || line[66] != ' ') continue;
        out.push_back({line[0], std::string(line.substr(2, 64)), std::string(line.substr(67))});
    }
    return out;
}

const char* rodzaj_text(Rodzaj r) { return kRodzaje[static_cast<int>(r)]; }

// Exact match only; a word from outside the table gives nullopt, not a default kind.
std::optional<Rodzaj> rodzaj_from_text(std::string_view s)
{
    for (int i = 0; i < int(std::size(kRodzaje)); ++i)
        if (s == kRodzaje[i]) return static_cast<Rodzaj>(i);
    return std::nullopt;
}

// Fixed width with leading zeros, so comparing two of these texts as strings compares the times.
// thin() depends on this, and on the first 10 characters being the day. The time is local, hence a
// day in the history is a local day.
std::string czas_text(std::time_t t)
{
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::optional<std::string> compress(std::string_view bytes)
{
    // compressBound gives the largest size the result can have, so the buffer cannot turn out too
    // small. compress2 then puts the real length in `size`, and the string is cut to it.
    uLongf size = compressBound(uLong(bytes.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  uLong(bytes.size()), kCompressionLevel) != Z_OK)
        return std::nullopt;
    out.resize(size);
    return out;
}

// Unpacks into the caller's string, whose old contents are lost even when this fails. True only
// when the end of the stream was reached: a cut-off stream stops inflate with another code, and
// what was unpacked so far stays in `out`.
bool decompress(std::string_view stream, std::string& out)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = uInt(stream.size());
    // Straight into the string, grown as needed: a walk through many versions reuses one.
    out.resize(std::max(out.capacity(), stream.size() * 4 + 1024));
    std::size_t used = 0;
    int rc;
    do {
        // The buffer doubles only once it is full. A fresh string and a stream of 1000 bytes start
        // with 1000 * 4 + 1024 = 5024 bytes; if those fill up, the next round has 10048 and goes
        // on writing at `used`.
        if (used == out.size()) out.resize(out.size() * 2);
        z.next_out = reinterpret_cast<Bytef*>(out.data() + used);
        z.avail_out = uInt(out.size() - used);
        rc = inflate(&z, Z_NO_FLUSH);
        used = out.size() - z.avail_out;
    } while (rc == Z_OK);
    inflateEnd(&z);
    out.resize(used);
    return rc == Z_STREAM_END;
}

std::optional<std::string> decompress(std::string_view stream)
{
    std::string out;
    if (!decompress(stream, out)) return std::nullopt;
    return out;
}

Store::~Store() { close(); }

void Store::close()
{
    // Path and damage mark are left alone, since open() still reads damaged_ after open_file() has
    // closed the handle. The remembered files must go, as they describe the file just closed.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    last_.clear();
}

// clock_, when set, replaces the system clock for recorded times and for the name of a moved file.
std::time_t Store::now() const { return clock_ ? clock_() : std::time(nullptr); }
std::string Store::now_text() const { return czas_text(now()); }

// Turns a code into words and, on the way, marks the store as damaged when the code says so. A
// caller with no use for the text may still call it for that mark. `what` may be null; otherwise
// it follows in brackets.
std::string Store::fail(int rc, const char* what)
{
    if (is_damage(rc)) damaged_ = true;
    std::string r = reason(rc);
    return what ? r + " (" + what + ")" : r;
}

namespace {
// A busy file is tried again every 2 ms up to kBusyTimeoutMs: a save waits for the step that
// holds the file and little more (SQLite's own timeout sleeps longer and longer).
int wait_a_little(void*, int tries)
{
    constexpr int kStepMs = 2;
    // `tries` counts the waits already made for this lock, from 0. With a limit of 100 ms the
    // tries 0 to 49 sleep 2 ms each, and try 50 returns 0, which makes SQLite give up with
    // SQLITE_BUSY.
    if (tries * kStepMs >= kBusyTimeoutMs) return 0;
    sqlite3_sleep(kStepMs);
    return 1;
}
}  // namespace

// A result that failed, for the reason given.
static void refuse(core::Result& r, std::string reason)
{
    r.ok = false;
    r.reason = std::move(reason);
}

// Creates a missing file. A file found damaged while opening is moved aside and a new one started
// in its place; any other failure, such as a locked file or a newer schema, leaves the file where
// it is and is reported.
Store::Opened Store::open(const std::string& path)
{
    close();
    path_ = path;
    damaged_ = false;
    Opened o = open_file(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!o.ok && damaged_) return replace_damaged();
    return o;
}

// For a file that must exist already: without the create flag a missing one is an error. Damage is
// only reported here, and the file is not replaced.
Store::Opened Store::attach(const std::string& path)
{
    close();
    path_ = path;
    damaged_ = false;
    return open_file(SQLITE_OPEN_READWRITE);
}

// Shared by open(), attach() and replace_damaged(). When the result is not ok, db_ is null again,
// so the other methods see a closed store and not a half-prepared one.
Store::Opened Store::open_file(int flags)
{
    Opened o;
    int rc = sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr);
    // SQLite may hand out a handle even when opening fails, and it has to be closed all the same.
    if (rc != SQLITE_OK) {
        refuse(o, fail(rc));
        close();
        return o;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, wait_a_little, nullptr);
    if (core::Result schema = prepare_schema(); !schema) {
        refuse(o, schema.reason);
        close();
    }
    return o;
}

core::Result Store::prepare_schema()
{
    // Reading the version is the first touch of the file: a file that is no database fails here.
    long long version = 0;
    {
        Stmt v(db_, "PRAGMA user_version");
        if (!v.ok()) {
            return failed(v.rc());
        }
        int rc = v.step();
        if (rc != SQLITE_ROW) {
            return failed(rc);
        }
        version = v.col_int(0);
    }
    // Steps only go upwards, so a file with a higher version is refused before anything in it is
    // changed.
    if (version > kSchemaVersion) {
        return core::Result::failure("plik zapisany przez nowszą wersję programu");
    }
    // Only takes on a new file; set on an existing one it costs a write and its syncs at every open.
    if (version == 0) {
        int rc = sqlite3_exec(db_, "PRAGMA auto_vacuum=INCREMENTAL;", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return failed(rc);
    }
    const char* pragmas = "PRAGMA journal_mode=WAL;"
                          "PRAGMA journal_size_limit=4194304;"  // the log shrinks back after a big day
                          "PRAGMA synchronous=FULL;"            // a commit is on the disk when it returns
                          "PRAGMA foreign_keys=ON;";
    int rc = sqlite3_exec(db_, pragmas, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        return failed(rc);
    }
    // Each step brings the file from version i to i + 1.
    static const char* const kSteps[] = {kSchema,       kSchemaSettings,     kSchemaServerFiles,
                                         kSchemaPrices, kSchemaDescriptions, kSchemaVersionDescriptions};
    static_assert(std::size(kSteps) == kSchemaVersion);
    for (long long i = version; i < kSchemaVersion; ++i) {
        // The step and its new version number are committed together. A file at version 2 runs
        // kSteps[2] and becomes 3; were the number written separately, a crash in between would
        // run the ALTER TABLE of that step twice, and the second run fails on columns that exist.
        std::string sql =
            std::string("BEGIN IMMEDIATE;") + kSteps[i] + "PRAGMA user_version=" + std::to_string(i + 1) + ";COMMIT;";
        rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            // sqlite3_exec stops at the first failing statement, which leaves the transaction
            // begun in the same text open.
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return failed(rc);
        }
    }
    // Tables of a file that only looks like ours: one read of each settles it.
    Stmt probe(db_, "SELECT id, firma, kasa, czas, rodzaj, skrot, produkty, menu FROM wersje ORDER BY id DESC LIMIT 1");
    Stmt probe2(db_, "SELECT id, firma, kasa, czas, operacja, wynik, szczegoly, wersja, pliki, inny_komputer"
                     " FROM przekazania LIMIT 1");
    // A missing table or column already fails the preparation. That is an ordinary SQL error and
    // not a damage code, so such a file is refused by open() and stays in place.
    if (!probe.ok() || !probe2.ok()) {
        return failed(!probe.ok() ? probe.rc() : probe2.rc());
    }
    rc = probe.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        return failed(rc);
    }
    return {};
}

// The handle is closed before the rename, so that nothing here still holds the file. The second of
// the day is part of the new name, and a number from 2 upwards is added while that name is taken.
// The result carries moved_to even if opening the new file fails, so the caller can say where the
// old one went.
Store::Opened Store::replace_damaged()
{
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    last_.clear();
    Opened o;
    std::string target = path_ + ".uszkodzona-" + stamp_text(now());
    for (int n = 2; core::file_exists(target) && n < 100; ++n)
        target = path_ + ".uszkodzona-" + stamp_text(now()) + "-" + std::to_string(n);
    // The journal goes with its file, under the name a reader of the moved file looks for.
    if (core::file_exists(path_) && !core::rename_file(path_, target)) {
        // Without the move there is no room for a new file under path_, and the damaged one is
        // kept as it is.
        refuse(o, "plik uszkodzony i nie można go przenieść");
        return o;
    }
    if (core::file_exists(path_ + "-wal")) core::rename_file(path_ + "-wal", target + "-wal");
    // The -shm file is only an index into the log, which SQLite builds again from the -wal file,
    // so it need not travel along.
    core::remove_file(path_ + "-shm");
    damaged_ = false;
    o = open_file(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    o.moved_to = target;
    return o;
}

// Conversions form a line of their own: they are compared with the last conversion, and the other
// kinds with the last version that is none. Id 0 means there is no version yet, which is a success
// and not a failure.
core::Value<Store::Latest> Store::latest_hash(const std::string& firma, const std::string& kasa, bool konwersja)
{
    Stmt s(db_, konwersja ? "SELECT id, skrot FROM wersje WHERE firma=?1 AND kasa=?2 AND rodzaj='konwersja'"
                            " ORDER BY id DESC LIMIT 1"
                          : "SELECT id, skrot FROM wersje WHERE firma=?1 AND kasa=?2 AND rodzaj<>'konwersja'"
                            " ORDER BY id DESC LIMIT 1");
    if (!s.ok()) return failed(s.rc());
    s.text(1, firma).text(2, kasa);
    int rc = s.step();
    if (rc == SQLITE_ROW) return Latest{s.col_int(0), s.col_text(1)};
    if (rc != SQLITE_DONE) return failed(rc);
    return Latest{};
}

// Called only after a commit, so that a version rolled back is never taken for the last one.
void Store::remember(const std::string& firma, const std::string& kasa, std::string_view produkty,
                     std::string_view menu)
{
    Pliki& p = last_[{firma, kasa}];
    p.produkty.assign(produkty);
    p.menu.assign(menu);
}

// A hint from this process's memory, compared byte by byte. Another program may have recorded
// since, so a match only puts off the compression; the decision is made against the database.
bool Store::same_as_last(const std::string& firma, const std::string& kasa, std::string_view produkty,
                         std::string_view menu) const
{
    auto it = last_.find({firma, kasa});
    return it != last_.end() && it->second.produkty == produkty && it->second.menu == menu;
}

// Runs `fn` between BEGIN and COMMIT, and rolls back when it returns a failure. `fn` must not call
// this again, nor anything that does, such as record_version(): SQLite has no nested BEGIN.
core::Result Store::transaction(const std::function<core::Result()>& fn)
{
    if (!db_) return closed();
    // IMMEDIATE takes the write lock at the start, so the waiting happens here. What `fn` then
    // reads, such as the newest version, cannot be changed by another writer before `fn` writes.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return core::Result::failure(fail(rc));
    core::Result r = fn();
    if (!r) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        // A step may fail without words of its own, as those of set_description() do; the caller
        // still gets a reason.
        if (r.reason.empty()) r.reason = "zapis przerwany";
        return r;
    }
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        r = core::Result::failure(fail(rc));
        // A COMMIT that fails can leave the transaction open, and then the next BEGIN would fail
        // too.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    return r;
}

// Inserts without looking for an equal version and without a transaction of its own, so it can run
// inside one. `skrot` must be the hash of the files before compression, since files() checks the
// unpacked bytes against it.
Store::Recorded Store::insert_compressed(const std::string& firma, const std::string& kasa, const std::string& czas,
                                         const std::string& rodzaj, const std::string& skrot,
                                         std::string_view produkty_z, std::string_view menu_z)
{
    Recorded r;
    if (!db_) {
        refuse(r, closed().reason);
        return r;
    }
    Stmt s(db_, "INSERT INTO wersje(firma, kasa, czas, rodzaj, skrot, produkty, menu) VALUES(?1,?2,?3,?4,?5,?6,?7)");
    if (!s.ok()) {
        refuse(r, fail(s.rc()));
        return r;
    }
    s.text(1, firma).text(2, kasa).text(3, czas).text(4, rodzaj).text(5, skrot).blob(6, produkty_z).blob(7, menu_z);
    int rc = s.step();
    if (rc != SQLITE_DONE) {
        refuse(r, fail(rc));
        return r;
    }
    r.id = sqlite3_last_insert_rowid(db_);
    // The descriptions go with the version; the version stands without them.
    Stmt d(db_, "INSERT OR IGNORE INTO opisy_wersji(wersja, nr, nazwa, porcja, alergeny, sklad)"
                " SELECT ?1, nr, nazwa, porcja, alergeny, sklad FROM opisy WHERE firma=?2 AND kasa=?3");
    // IGNORE is needed because opisy may hold several names for one number, while a version keeps
    // a single row per number. A failure here is deliberately not passed on.
    if (d.ok()) {
        d.integer(1, r.id).text(2, firma).text(3, kasa);
        d.step();
    }
    r.added = true;
    return r;
}

// Records the two files unless the newest version of the same line has their hash; `always`
// records them regardless. An unchanged price list succeeds with the id of the existing version
// and added still false. An empty `czas` means now.
Store::Recorded Store::record_version(const std::string& firma, const std::string& kasa, Rodzaj rodzaj,
                                      std::string_view produkty, std::string_view menu, bool always,
                                      const std::string& czas)
{
    Recorded r;
    if (!db_) {
        refuse(r, closed().reason);
        return r;
    }
    const bool konwersja = rodzaj == Rodzaj::konwersja;
    const std::string skrot = sha256_hex(produkty, menu);
    std::optional<std::vector<Entry>> new_prices;
    // The work that needs no lock comes first.
    std::optional<std::string> pz, mz;
    // Called in one of two places and does the work once, because the results are kept in pz and
    // mz.
    auto ensure_compressed = [&] {
        if (!pz) pz = compress(produkty);
        if (!mz) mz = compress(menu);
        return pz && mz;
    };
    // The lock is held for less time when compression comes first, so it is done here whenever a
    // new version is likely. Conversions always count as likely, since last_ holds no conversions
    // to compare with.
    if (always || !same_as_last(firma, kasa, produkty, menu) || konwersja) {
        if (!ensure_compressed()) {
            refuse(r, "błąd kompresji");
            return r;
        }
    }
    core::Result done = transaction([&] {
        const auto latest = latest_hash(firma, kasa, konwersja);
        if (!latest) return core::Result(latest);
        const long long latest_id = latest.value.id;
        // Read under the write lock, so two programs saving the same files at once cannot both add
        // them.
        if (!always && latest_id != 0 && latest.value.skrot == skrot) {
            r.id = latest_id;
            return core::Result::success();
        }
        // Reached without compressed data when the files match last_ but the database's newest
        // version differs, as after a save by another program.
        if (!ensure_compressed()) return core::Result::failure("błąd kompresji");
        Recorded in =
            insert_compressed(firma, kasa, czas.empty() ? now_text() : czas, rodzaj_text(rodzaj), skrot, *pz, *mz);
        if (in.id == 0) return core::Result::failure(in.reason);
        r = in;
        if (!konwersja) {
            // The prices it changed; a version before that cannot be read leaves them to
            // fill_prices (which will not manage either: the item's history ends there).
            auto& known = prices_[{firma, kasa}];
            std::vector<Entry> loaded, after = price_entries_of_files(produkty, menu);
            const std::vector<Entry>* before = &loaded;
            // The starting point for the comparison, cheapest first: an empty list for a
            // register's first version, which makes every item a change; then the remembered
            // prices, if they belong to the newest version; otherwise that version is unpacked and
            // parsed.
            bool have = latest_id == 0 || known.first == latest_id;
            if (have && latest_id != 0)
                before = &known.second;
            else if (!have)
                have = load_prices(latest_id, loaded).ok;
            if (have) {
                if (core::Result put = insert_price_rows(r.id, *before, after); !put) return put;
                new_prices = std::move(after);
            }
        }
        return core::Result::success();
    });
    if (!done) {
        // The insert may have filled in `r` before a later step failed. After the rollback that id
        // no longer exists, so it must not reach the caller.
        r = Recorded{};
        refuse(r, done.reason);
        return r;
    }
    if (!konwersja) remember(firma, kasa, produkty, menu);
    // New prices are kept under the id of the version they came from, which the next save compares
    // with the newest one. When a version was added without them, the old entry goes.
    if (new_prices)
        prices_[{firma, kasa}] = {r.id, std::move(*new_prices)};
    else if (r.added && !konwersja)
        prices_.erase({firma, kasa});
    if (r.added) checkpoint();
    return r;
}

core::Result Store::load_prices(long long id, std::vector<Entry>& out)
{
    const auto f = files(id);
    if (!f) return f;
    out = price_entries_of_files(f.value->produkty, f.value->menu);
    return {};
}

// Writes what changed between two price lists and marks the version as done, even if nothing
// changed. It needs a surrounding transaction, or a failure halfway would leave part of the rows
// behind. Rows already there are cleared first, so a version can be filled again.
core::Result Store::insert_price_rows(long long id, const std::vector<Entry>& before, const std::vector<Entry>& after)
{
    Stmt clear(db_, "DELETE FROM ceny_wersji WHERE wersja=?1");
    Stmt ins(db_, "INSERT OR REPLACE INTO ceny_wersji(wersja, zestaw, numer, nazwa, cena, nowa_cena)"
                  " VALUES(?1,?2,?3,?4,?5,?6)");
    Stmt done(db_, "INSERT OR REPLACE INTO ceny_gotowe(wersja) VALUES(?1)");
    if (!clear.ok() || !ins.ok() || !done.ok())
        return failed(!clear.ok() ? clear.rc() : !ins.ok() ? ins.rc() : done.rc());
    clear.integer(1, id);
    if (clear.step() != SQLITE_DONE) return failed(clear.rc());
    // A vanished item gets a row too, with no name and both prices 0. That null name is what marks
    // it as gone for price_rows() and prices_changed(). Bindings survive a reset, so each of the
    // six is set anew for every row.
    auto put = [&](const Entry& e, bool gone) {
        sqlite3_reset(ins.get());
        ins.integer(1, id).integer(2, e.set ? 1 : 0).integer(3, e.number);
        if (gone)
            ins.null(4);
        else
            ins.text(4, e.name);
        ins.integer(5, gone ? 0 : e.price).integer(6, gone ? 0 : e.new_price);
        return ins.step() == SQLITE_DONE ? core::Result::success() : failed(ins.rc());
    };
    // Both lists are sorted by (set, number).
    auto key = [](const Entry& e) { return std::make_pair(e.set, e.number); };
    // A merge of two sorted lists, plain items before sets. With 5 at 1000 and 7 at 800 before,
    // and 5 at 1200 and 9 at 600 after: 5 is in both and differs, so it is written with 1200; 7 is
    // smaller than 9 and is written as gone; 9 is left over and is written as new.
    std::size_t i = 0, j = 0;
    core::Result r;
    while (r && (i < before.size() || j < after.size())) {
        if (j == after.size() || (i < before.size() && key(before[i]) < key(after[j]))) {
            r = put(before[i++], true);
        } else if (i == before.size() || key(after[j]) < key(before[i])) {
            r = put(after[j++], false);
        } else {
            // A changed name alone is enough for a row, although prices_changed() does not count
            // it as a price change.
            const Entry &a = before[i++], &b = after[j++];
            if (a.name != b.name || a.price != b.price || a.new_price != b.new_price) r = put(b, false);
        }
    }
    if (!r) return r;
    done.integer(1, id);
    if (done.step() != SQLITE_DONE) return failed(done.rc());
    return {};
}

// Tells whether each version of the register has its price rows, so that an item's history has no
// gaps. The quick test covers the whole file; only when it fails is this one register looked at.
core::Value<bool> Store::prices_complete(const std::string& firma, const std::string& kasa)
{
    if (!db_) return closed();
    // ceny_gotowe only ever names versions there are, conversions never: as many of them as
    // such versions means all are done, told by two counts instead of a look-up per version.
    Stmt all(db_, "SELECT (SELECT count(*) FROM ceny_gotowe)=(SELECT count(*) FROM wersje WHERE rodzaj<>'konwersja')");
    if (!all.ok()) return failed(all.rc());
    if (all.step() != SQLITE_ROW) return failed(all.rc());
    if (all.col_int(0) != 0) return true;
    Stmt s(db_, "SELECT EXISTS(SELECT 1 FROM wersje w WHERE firma=?1 AND kasa=?2 AND rodzaj<>'konwersja'"
                " AND NOT EXISTS(SELECT 1 FROM ceny_gotowe g WHERE g.wersja=w.id))");
    if (!s.ok()) return failed(s.rc());
    s.text(1, firma).text(2, kasa);
    if (s.step() != SQLITE_ROW) return failed(s.rc());
    return s.col_int(0) == 0;
}

// Hands `each` the item's recorded changes in one register, newest first, until it returns false.
// Price rows carry no register, so each row's version has to be found among the register's own.
// Stopping early is a success.
core::Result Store::price_rows(const std::string& firma, const std::string& kasa, bool set, int number,
                               const std::function<bool(const CenaWersji&)>& each)
{
    if (!db_) return closed();
    // The item's rows and the register's versions, both newest first, walked side by side:
    // a long history costs two ordered index scans, not a look-up per row.
    Stmt rows(db_, "SELECT wersja, nazwa, cena, nowa_cena FROM ceny_wersji WHERE zestaw=?1 AND numer=?2"
                   " ORDER BY wersja DESC");
    Stmt vers(db_, "SELECT id, czas FROM wersje WHERE firma=?1 AND kasa=?2 AND id<=?3 ORDER BY id DESC");
    if (!rows.ok()) return failed(rows.rc());
    if (!vers.ok()) return failed(vers.rc());
    rows.integer(1, set ? 1 : 0).integer(2, number);
    vers.text(1, firma).text(2, kasa);
    // A view into SQLite's memory, good only until the statement is stepped or reset. Nothing
    // moves either statement before `each` returns.
    auto text = [](Stmt& s, int i) {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), i));
        return p ? std::string_view(p, std::size_t(sqlite3_column_bytes(s.get(), i))) : std::string_view();
    };
    long long v = -1;  // the version vers stands on; -1: not started
    int rc;
    while ((rc = rows.step()) == SQLITE_ROW) {
        const long long id = rows.col_int(0);
        // Versions of the register between two rows are stepped over; a wide gap (another
        // register's rows, or an item seldom changed) is sought instead.
        for (int steps = 0; v == -1 || v > id; ++steps) {
            // After 16 single steps the scan starts again at the row's version. From version 90 to
            // a row of version 40, with no ids missing, 16 steps reach 74 and the next one lands
            // directly on 40, or on the nearest older version of the register.
            if (v == -1 || steps == 16) {
                sqlite3_reset(vers.get());
                vers.integer(3, id);
            }
            const int r = vers.step();
            if (r == SQLITE_DONE) return core::Result::success();  // no older version of the register
            if (r != SQLITE_ROW) return failed(r);
            v = vers.col_int(0);
        }
        if (v != id) continue;  // another register's version
        CenaWersji c;
        c.wersja = id;
        c.czas = text(vers, 1);
        if (!rows.col_null(1)) c.nazwa = text(rows, 1);
        c.cena = rows.col_int(2);
        c.nowa_cena = rows.col_int(3);
        if (!each(c)) return core::Result::success();
    }
    if (rc != SQLITE_DONE) return failed(rc);
    return core::Result::success();
}

// Counts the items whose price or pending price the version changed, with added and removed items
// included. The result is -1 for a register's first version, which has nothing to compare with,
// and -2 when it is not known: no such version, a conversion, rows not filled yet, or an error.
core::Value<int> Store::prices_changed(long long id)
{
    if (!db_) return {closed(), -2};
    Stmt v(db_, "SELECT w.firma, w.kasa, EXISTS(SELECT 1 FROM ceny_gotowe WHERE wersja=w.id),"
                " EXISTS(SELECT 1 FROM wersje b WHERE b.firma=w.firma AND b.kasa=w.kasa AND b.id<w.id"
                "  AND b.rodzaj<>'konwersja') FROM wersje w WHERE w.id=?1 AND w.rodzaj<>'konwersja'");
    if (!v.ok()) return {failed(v.rc()), -2};
    v.integer(1, id);
    if (v.step() != SQLITE_ROW || v.col_int(2) == 0) return -2;
    if (v.col_int(3) == 0) return -1;
    const std::string firma = v.col_text(0), kasa = v.col_text(1);
    // Each row against the item's row before it: a row may repeat what was (a thinned version's).
    Stmt s(db_, "SELECT c.nazwa IS NULL, c.cena, c.nowa_cena, p.nazwa IS NULL, p.cena, p.nowa_cena, p.wersja IS NULL"
                " FROM ceny_wersji c LEFT JOIN ceny_wersji p ON p.zestaw=c.zestaw AND p.numer=c.numer"
                "  AND p.wersja=(SELECT max(q.wersja) FROM ceny_wersji q JOIN wersje w ON w.id=q.wersja"
                "   WHERE q.zestaw=c.zestaw AND q.numer=c.numer AND q.wersja<c.wersja AND w.firma=?2 AND w.kasa=?3)"
                " WHERE c.wersja=?1");
    if (!s.ok()) return {failed(s.rc()), -2};
    s.integer(1, id).text(2, firma).text(3, kasa);
    int n = 0, rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        // An item is absent before when it has no earlier row in this register or when that row
        // says it was gone. A gone row after such an absence changes nothing and is passed over.
        const bool gone = s.col_int(0) != 0, was_gone = s.col_int(6) != 0 || s.col_int(3) != 0;
        if (gone && was_gone) continue;
        // Appearing or vanishing counts once. Otherwise one of the two prices must differ: 1000 to
        // 1200 counts, while a row written for a new name with the same prices does not.
        if (gone != was_gone || s.col_int(1) != s.col_int(4) || s.col_int(2) != s.col_int(5)) ++n;
    }
    if (rc != SQLITE_DONE) return {failed(rc), -2};
    return n;
}

// Writes the price rows of versions that have none yet, oldest first, and returns how many it
// filled. `stop` is asked before each batch; batches already committed stay, so a later call
// carries on from there.
core::Value<int> Store::fill_prices(const std::function<bool()>& stop)
{
    if (!db_) return {closed(), -1};
    constexpr int kBatch = 20;  // versions per transaction
    int filled = 0;
    std::set<long long> unreadable;  // left as they are: their items' history ends there
    struct Known {
        long long id = 0;
        std::vector<Entry> prices;
    };
    // The last parsed prices of each register, with the version they belong to; id 0 means none to
    // rely on. Filling versions 11, 12 and 13 after 10 thus unpacks four versions and not six,
    // since each one's prices serve as the starting point of the next.
    std::map<std::pair<std::string, std::string>, Known> known;
    for (;;) {
        if (stop && stop()) break;
        struct Todo {
            long long id, before;
            std::string firma, kasa;
            std::vector<Entry> before_prices, prices;
        };
        std::vector<Todo> todo;
        {
            Stmt s(db_, "SELECT w.id, w.firma, w.kasa, (SELECT max(b.id) FROM wersje b WHERE b.firma=w.firma"
                        " AND b.kasa=w.kasa AND b.id<w.id AND b.rodzaj<>'konwersja') FROM wersje w"
                        " WHERE w.rodzaj<>'konwersja' AND w.id>?1 AND NOT EXISTS(SELECT 1 FROM ceny_gotowe g"
                        " WHERE g.wersja=w.id) ORDER BY w.id LIMIT ?2");
            if (!s.ok()) return {failed(s.rc()), -1};
            // The search resumes after the highest version that could not be read. Such a version
            // never gets its mark, and without this lower bound the same ones would come back in
            // every round and the loop would not end.
            s.integer(1, unreadable.empty() ? 0 : *unreadable.rbegin()).integer(2, kBatch);
            int rc;
            while ((rc = s.step()) == SQLITE_ROW)
                todo.push_back({s.col_int(0), s.col_null(3) ? 0 : s.col_int(3), s.col_text(1), s.col_text(2), {}, {}});
            if (rc != SQLITE_DONE) return {failed(rc), -1};
        }
        if (todo.empty()) break;
        // The reading and parsing outside the write lock.
        std::vector<Todo> ready;
        for (Todo& t : todo) {
            Known& k = known[{t.firma, t.kasa}];
            // The version before is loaded only if it is not the one remembered. If it cannot be
            // read there is nothing to compare with, so this version is given up as well.
            if (t.before != 0 && k.id != t.before && !load_prices(t.before, k.prices)) {
                unreadable.insert(t.id);
                k.id = 0;
                continue;
            }
            if (t.before == 0) k.prices.clear();
            const auto f = files(t.id);
            if (!f) {
                unreadable.insert(t.id);
                k.id = 0;
                continue;
            }
            t.before_prices = std::move(k.prices);
            t.prices = price_entries_of_files(f.value->produkty, f.value->menu);
            k.id = t.id;
            k.prices = t.prices;
            ready.push_back(std::move(t));
        }
        core::Result done = transaction([&] {
            Stmt again(db_, "SELECT (SELECT max(b.id) FROM wersje b WHERE b.firma=w.firma AND b.kasa=w.kasa"
                            " AND b.id<w.id AND b.rodzaj<>'konwersja'), EXISTS(SELECT 1 FROM ceny_gotowe g"
                            " WHERE g.wersja=w.id) FROM wersje w WHERE w.id=?1");
            if (!again.ok()) return failed(again.rc());
            for (const Todo& t : ready) {
                // Thinned or recorded meanwhile: the next round looks again.
                sqlite3_reset(again.get());
                again.integer(1, t.id);
                if (again.step() != SQLITE_ROW) continue;
                const long long before = again.col_null(0) ? 0 : again.col_int(0);
                // Between the reading and the lock another program may have removed the version
                // before, or filled this one. The comparison made from the old state is then
                // dropped, and the reset id forces a fresh load next time.
                if (before != t.before || again.col_int(1) != 0) {
                    known[{t.firma, t.kasa}].id = 0;
                    continue;
                }
                if (core::Result put = insert_price_rows(t.id, t.before_prices, t.prices); !put) return put;
                ++filled;
            }
            return core::Result::success();
        });
        if (!done) return {done, -1};
        sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    }
    return filled;
}

void Store::checkpoint()
{
    // A log lost after a crash then costs at most the record being written. Waits for readers
    // within the busy timeout; what it cannot move now, the next record moves. Inside a caller's
    // transaction it waits for a later record.
    if (!sqlite3_get_autocommit(db_)) return;
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    // The record is already committed, so a failure here is not reported to the caller. fail() is
    // called only for its damage mark; being busy is expected and left to a later record.
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) fail(rc, "checkpoint");
}

// Adds one hand-over, with no comparison to earlier ones. It opens no transaction, so it may be
// called inside one. An empty `czas` means now.
Store::Recorded Store::record_handover(const std::string& firma, const std::string& kasa, const std::string& operacja,
                                       const std::string& wynik, const std::string& szczegoly, long long wersja,
                                       const std::string& czas)
{
    Recorded r;
    if (!db_) {
        refuse(r, closed().reason);
        return r;
    }
    Stmt s(db_, "INSERT INTO przekazania(firma, kasa, czas, operacja, wynik, szczegoly, wersja)"
                " VALUES(?1,?2,?3,?4,?5,?6,?7)");
    if (!s.ok()) {
        refuse(r, fail(s.rc()));
        return r;
    }
    s.text(1, firma).text(2, kasa).text(3, czas.empty() ? now_text() : czas).text(4, operacja).text(5, wynik);
    s.text(6, szczegoly);
    // Zero or less stands for no version and is stored as NULL. A 0 would be refused by the
    // foreign key, as there is no such row in wersje.
    if (wersja > 0)
        s.integer(7, wersja);
    else
        s.null(7);
    int rc = s.step();
    if (rc != SQLITE_DONE) {
        refuse(r, fail(rc));
        return r;
    }
    r.id = sqlite3_last_insert_rowid(db_);
    r.added = true;
    checkpoint();
    return r;
}

// Replaces both columns of a hand-over already recorded. An empty file list becomes NULL, which
// known_server_file() skips. The other computer is NULL when not given, which is kept apart from
// an empty name. An id that matches no row still gives success.
core::Result Store::set_handover_files(long long id, const std::vector<PlikSerwera>& pliki,
                                       const std::optional<std::string>& inny_komputer)
{
    if (!db_) return closed();
    Stmt s(db_, "UPDATE przekazania SET pliki=?2, inny_komputer=?3 WHERE id=?1");
    if (!s.ok()) return core::Result::failure(fail(s.rc()));
    s.integer(1, id);
    if (pliki.empty())
        s.null(2);
    else
        s.text(2, pliki_text(pliki));
    if (inny_komputer)
        s.text(3, *inny_komputer);
    else
        s.null(3);
    int rc = s.step();
    return rc == SQLITE_DONE ? core::Result::success() : core::Result::failure(fail(rc));
}

// The hash under which the register's hand-overs last knew a server file of this name, or nullopt.
// Hand-overs are searched from the newest, and an entry counts only with the letter 'w' or 'r';
// one with another letter is passed over and the search goes on to older ones.
core::Value<std::optional<std::string>> Store::known_server_file(const std::string& firma, const std::string& kasa,
                                                                 const std::string& nazwa)
{
    if (!db_) return closed();
    Stmt s(db_, "SELECT pliki FROM przekazania WHERE firma=?1 AND kasa=?2 AND pliki IS NOT NULL ORDER BY id DESC");
    if (!s.ok()) return failed(s.rc());
    s.text(1, firma).text(2, kasa);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW)
        for (const PlikSerwera& p : pliki_from_text(s.col_text(0)))
            if (p.nazwa == nazwa && (p.rodzaj == 'w' || p.rodzaj == 'r')) return p.skrot;
    if (rc != SQLITE_DONE) return failed(rc);
    return std::nullopt;
}

// The version of the newest successful hand-over among the four operations listed; last_sent()
// takes the export alone. The operation names must match the texts given to record_handover()
// exactly. 0 means none.
core::Value<long long> Store::last_exchanged(const std::string& firma, const std::string& kasa)
{
    return newest_version(
        firma, kasa,
        "SELECT wersja FROM przekazania WHERE firma=?1 AND kasa=?2 AND wynik='ok' AND wersja IS NOT NULL"
        " AND operacja IN ('eksport', 'pobranie', 'zapis na serwerze', 'zatwierdzenie')"
        " ORDER BY id DESC LIMIT 1");
}

// `sql` has to take firma as ?1 and kasa as ?2, and give the version id in its first column. Only
// the first row is read, so the ordering belongs in the query. No row gives 0.
core::Value<long long> Store::newest_version(const std::string& firma, const std::string& kasa, const char* sql)
{
    if (!db_) return closed();
    Stmt s(db_, sql);
    if (!s.ok()) return failed(s.rc());
    s.text(1, firma).text(2, kasa);
    int rc = s.step();
    if (rc == SQLITE_ROW) return s.col_int(0);
    if (rc != SQLITE_DONE) return failed(rc);
    return 0;
}

// Newest first, conversions included, and without the files. The columns asked for are all in the
// index wersje_lista, so the rows with their large blobs need not be read. If a step fails, the
// rows read so far are returned with the failure.
core::Value<std::vector<Wersja>> Store::versions(const std::string& firma, const std::string& kasa)
{
    std::vector<Wersja> out;
    if (!db_) return closed();
    Stmt s(db_, "SELECT id, firma, kasa, czas, rodzaj, skrot FROM wersje WHERE firma=?1 AND kasa=?2 ORDER BY id DESC");
    if (!s.ok()) return failed(s.rc());
    s.text(1, firma).text(2, kasa);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW)
        out.push_back({s.col_int(0), firma, kasa, s.col_text(3), s.col_text(4), s.col_text(5)});
    if (rc != SQLITE_DONE) return {failed(rc), std::move(out)};
    return out;
}

core::Value<std::vector<Przekazanie>> Store::handovers(const std::string& firma, const std::string& kasa)
{
    std::vector<Przekazanie> out;
    if (!db_) return closed();
    Stmt s(db_, "SELECT id, firma, kasa, czas, operacja, wynik, szczegoly, wersja, pliki, inny_komputer"
                " FROM przekazania WHERE firma=?1 AND kasa=?2 ORDER BY id DESC");
    if (!s.ok()) return failed(s.rc());
    s.text(1, firma).text(2, kasa);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        // A hand-over without a version gets 0 here, as NULL reads as 0. The file list stays in
        // its text form, for pliki_from_text() to take apart.
        Przekazanie p{s.col_int(0),  s.col_text(1), s.col_text(2), s.col_text(3), s.col_text(4),
                      s.col_text(5), s.col_text(6), s.col_int(7),  s.col_text(8), std::nullopt};
        if (!s.col_null(9)) p.inny_komputer = s.col_text(9);
        out.push_back(std::move(p));
    }
    if (rc != SQLITE_DONE) return {failed(rc), std::move(out)};
    return out;
}

core::Value<std::optional<Wersja>> Store::version(long long id)
{
    if (!db_) return closed();
    Stmt s(db_, "SELECT id, firma, kasa, czas, rodzaj, skrot FROM wersje WHERE id=?1");
    if (!s.ok()) return failed(s.rc());
    s.integer(1, id);
    int rc = s.step();
    if (rc == SQLITE_ROW)
        return Wersja{s.col_int(0), s.col_text(1), s.col_text(2), s.col_text(3), s.col_text(4), s.col_text(5)};
    if (rc != SQLITE_DONE) return failed(rc);
    return std::nullopt;
}

// Unpacks a version and checks it against its stored hash before handing it out. On success the
// optional is always filled, and an unknown id is a failure, so callers may use the value once the
// result is ok.
core::Value<std::optional<Pliki>> Store::files(long long id)
{
    if (!db_) return closed();
    Stmt s(db_, "SELECT skrot, produkty, menu FROM wersje WHERE id=?1");
    if (!s.ok()) return failed(s.rc());
    s.integer(1, id);
    int rc = s.step();
    if (rc != SQLITE_ROW) return rc != SQLITE_DONE ? failed(rc) : core::Result::failure("brak wersji");
    std::string skrot = s.col_text(0);
    auto p = decompress(s.col_blob(1));
    auto m = decompress(s.col_blob(2));
    // The hash covers both files together, so a change in either one rejects the whole version.
    if (!p || !m || sha256_hex(*p, *m) != skrot) return core::Result::failure("zapisana wersja jest uszkodzona");
    return Pliki{std::move(*p), std::move(*m)};
}

// The blobs as stored, neither unpacked nor checked against the hash; the caller gets compressed
// bytes in a Pliki. Without `menu` that field stays empty.
core::Value<Pliki> Store::compressed_files(long long id, bool menu)
{
    if (!db_) return closed();
    Stmt s(db_, "SELECT produkty, menu FROM wersje WHERE id=?1");
    if (!s.ok()) return failed(s.rc());
    s.integer(1, id);
    int rc = s.step();
    if (rc != SQLITE_ROW) return rc != SQLITE_DONE ? failed(rc) : core::Result::failure("brak wersji");
    Pliki z;
    z.produkty = s.col_blob(0);
    if (menu) z.menu = s.col_blob(1);
    return z;
}

core::Value<std::optional<Wersja>> Store::latest(const std::string& firma, const std::string& kasa, bool konwersja)
{
    if (!db_) return closed();
    const auto h = latest_hash(firma, kasa, konwersja);
    if (!h) return h;
    if (h.value.id == 0) return std::nullopt;
    return version(h.value.id);
}

core::Value<long long> Store::last_sent(const std::string& firma, const std::string& kasa)
{
    return newest_version(
        firma, kasa,
        "SELECT wersja FROM przekazania WHERE firma=?1 AND kasa=?2 AND operacja='eksport' AND wynik='ok'"
        " AND wersja IS NOT NULL ORDER BY id DESC LIMIT 1");
}

// Time and version of each successful export that names a version. The oldest comes first, unlike
// in versions() and handovers().
core::Value<std::vector<std::pair<std::string, long long>>> Store::sent(const std::string& firma,
                                                                        const std::string& kasa)
{
    std::vector<std::pair<std::string, long long>> out;
    if (!db_) return closed();
    Stmt s(db_, "SELECT czas, wersja FROM przekazania WHERE firma=?1 AND kasa=?2 AND operacja='eksport' AND wynik='ok'"
                " AND wersja IS NOT NULL ORDER BY id");
    if (!s.ok()) return failed(s.rc());
    s.text(1, firma).text(2, kasa);
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) out.emplace_back(s.col_text(0), s.col_int(1));
    if (rc != SQLITE_DONE) return {failed(rc), std::move(out)};
    return out;
}

// nullopt means the key was never set; a stored empty text comes back as an empty text.
core::Value<std::optional<std::string>> Store::setting(const std::string& firma, const std::string& kasa,
                                                       const std::string& klucz)
{
    if (!db_) return closed();
    Stmt s(db_, "SELECT wartosc FROM ustawienia WHERE firma=?1 AND kasa=?2 AND klucz=?3");
    if (!s.ok()) return failed(s.rc());
    s.text(1, firma).text(2, kasa).text(3, klucz);
    int rc = s.step();
    if (rc == SQLITE_ROW) return s.col_text(0);
    if (rc != SQLITE_DONE) return failed(rc);
    return std::nullopt;
}

// The primary key is the register and the key together, so setting a value again overwrites the
// one row and no old values are kept.
core::Result Store::set_setting(const std::string& firma, const std::string& kasa, const std::string& klucz,
                                const std::string& wartosc)
{
    if (!db_) return closed();
    Stmt s(db_, "INSERT INTO ustawienia(firma, kasa, klucz, wartosc) VALUES(?1, ?2, ?3, ?4)"
                " ON CONFLICT(firma, kasa, klucz) DO UPDATE SET wartosc=excluded.wartosc");
    if (!s.ok()) return core::Result::failure(fail(s.rc()));
    s.text(1, firma).text(2, kasa).text(3, klucz).text(4, wartosc);
    int rc = s.step();
    return rc == SQLITE_DONE ? core::Result::success() : core::Result::failure(fail(rc));
}

// The rows of a description query (nr, nazwa, porcja, alergeny, sklad); with `nazwy`, only the
// items whose number still carries the same name. `rc` is the last step's code.
OpisyPozycji read_descriptions(Stmt& s, const std::vector<std::string>* nazwy, int& rc)
{
    OpisyPozycji out;
    while ((rc = s.step()) == SQLITE_ROW) {
        long long nr = s.col_int(0);
        // Checked while still a long long, before the number is narrowed to int or used as an
        // index.
        if (nr < 1 || nr > kMaxItem) continue;
        // `nazwy` is indexed by the item's number itself. A description whose number lies past the
        // list or now carries another name is left out, so a reused number does not inherit the
        // text of the old item.
        if (nazwy && (size_t(nr) >= nazwy->size() || (*nazwy)[size_t(nr)] != s.col_text(1))) continue;
        OpisPozycji o;
        o.porcja = s.col_text(2);
        // A list of allergens that cannot be read counts as none, and the rest of the description
        // is kept.
        o.alergeny = alergeny_z_tekstu(s.col_text(3)).value_or(0);
        o.sklad = s.col_text(4);
        if (!o.empty()) out[int(nr)] = std::move(o);
    }
    return out;
}

core::Value<OpisyPozycji> Store::descriptions(const std::string& firma, const std::string& kasa,
                                              const std::vector<std::string>* nazwy)
{
    if (!db_) return closed();
    Stmt s(db_, "SELECT nr, nazwa, porcja, alergeny, sklad FROM opisy WHERE firma=?1 AND kasa=?2");
    if (!s.ok()) return failed(s.rc());
    s.text(1, firma).text(2, kasa);
    int rc = SQLITE_DONE;
    OpisyPozycji out = read_descriptions(s, nazwy, rc);
    if (rc != SQLITE_DONE) return {failed(rc), std::move(out)};
    return out;
}

// Reads the copy made when the version was inserted, so later edits by set_description() do not
// show here.
core::Value<OpisyPozycji> Store::version_descriptions(long long wersja, const std::vector<std::string>* nazwy)
{
    if (!db_) return closed();
    Stmt s(db_, "SELECT nr, nazwa, porcja, alergeny, sklad FROM opisy_wersji WHERE wersja=?1");
    if (!s.ok()) return failed(s.rc());
    s.integer(1, wersja);
    int rc = SQLITE_DONE;
    OpisyPozycji out = read_descriptions(s, nazwy, rc);
    if (rc != SQLITE_DONE) return {failed(rc), std::move(out)};
    return out;
}

// Stores the description of one item number, or removes it when `opis` is empty. Versions already
// recorded keep their own copies.
core::Result Store::set_description(const std::string& firma, const std::string& kasa, int nr, const std::string& nazwa,
                                    const OpisPozycji& opis)
{
    if (!db_) return closed();
    return transaction([&] {
        // The name is part of the primary key, so an insert alone would leave the row of a former
        // name beside the new one. Deleting by number first keeps a single description per number,
        // and the transaction keeps the old one if the insert fails.
        Stmt d(db_, "DELETE FROM opisy WHERE firma=?1 AND kasa=?2 AND nr=?3");
        if (!d.ok()) return core::Result::failure("");
        d.text(1, firma).text(2, kasa).integer(3, nr);
        if (d.step() != SQLITE_DONE) return core::Result::failure("");
        if (opis.empty()) return core::Result::success();
        Stmt s(db_, "INSERT INTO opisy(firma, kasa, nr, nazwa, porcja, alergeny, sklad)"
                    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
        if (!s.ok()) return core::Result::failure("");
        std::string numbers = alergeny_numery(opis.alergeny);
        numbers.erase(std::remove(numbers.begin(), numbers.end(), ' '), numbers.end());
        s.text(1, firma)
            .text(2, kasa)
            .integer(3, nr)
            .text(4, nazwa)
            .text(5, opis.porcja)
            .text(6, numbers)
            .text(7, opis.sklad);
        return s.step() == SQLITE_DONE ? core::Result::success() : core::Result::failure("");
    });
}

// Removes old versions of kind 'zapis' except the last one of each day and register, and those a
// hand-over refers to. Returns how many went, or -1 on failure, though batches committed before it
// stay removed. Other kinds are never touched. `stop` is asked between batches.
core::Value<int> Store::thin(core::Day today, const std::function<bool()>& stop)
{
    if (!db_) return {closed(), -1};
    // Versions of this day and the six before it stay whole.
    const std::string cutoff = core::date_to_text(today - (kDaysKeptWhole - 1));
    constexpr int kBatch = 20;  // rows per transaction: a few milliseconds
    // Each step's pages go into the file at once, without waiting for anyone, so that the
    // checkpoint of the next save finds little to move.
    auto give_log_back = [&] { sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); };
    int removed = 0;
    for (bool more = true; more;) {
        if (stop && stop()) break;
        core::Result done = transaction([&] {
            // With 31, 32 and 33 saved on one old day and 32 named by a hand-over, only 31 goes,
            // since 33 is the day's last. The NOT NULL filter matters: one NULL in a NOT IN list
            // would make the test never true, and nothing would be deleted. Deleting a row also
            // fires the triggers, which hand its price changes to the next version.
            Stmt s(db_, "DELETE FROM wersje WHERE id IN (SELECT id FROM wersje WHERE rodzaj='zapis' AND czas < ?1"
                        " AND id NOT IN (SELECT wersja FROM przekazania WHERE wersja IS NOT NULL)"
                        " AND id NOT IN (SELECT max(id) FROM wersje WHERE rodzaj='zapis' AND czas < ?1"
                        "  GROUP BY firma, kasa, substr(czas, 1, 10))"
                        " LIMIT ?2)");
            if (!s.ok()) return failed(s.rc());
            // On the 20th, with 7 days kept, the cutoff is the date of the 14th. A time text of
            // that day is longer than the bare date and sorts after it, so midnight of the 14th is
            // kept, while the last second of the 13th is not.
            s.text(1, cutoff).integer(2, kBatch);
            int rc = s.step();
            if (rc != SQLITE_DONE) return failed(rc);
            // Counts only the versions themselves, not the rows the triggers changed, so it can be
            // compared with the batch size.
            int n = sqlite3_changes(db_);
            removed += n;
            // A full batch means there may be more: 45 versions go as 20, 20 and 5, and 40 as 20,
            // 20 and an empty batch that ends the loop.
            more = n == kBatch;
            return core::Result::success();
        });
        if (!done) return {done, -1};
        give_log_back();
    }
    // The freed pages back to the disk, half a megabyte at a time.
    // (A file made before incremental vacuum was turned on keeps them: the count stays.)
    auto free_pages = [&] {
        Stmt f(db_, "PRAGMA freelist_count");
        return f.ok() && f.step() == SQLITE_ROW ? f.col_int(0) : 0;
    };
    // Skipped when nothing was removed. Failing to give pages back is no error: the versions are
    // gone already, and free pages are used again by later writes.
    for (long long left = removed > 0 ? free_pages() : 0; left > 0 && !(stop && stop());) {
        if (sqlite3_exec(db_, "PRAGMA incremental_vacuum(128)", nullptr, nullptr, nullptr) != SQLITE_OK) break;
        give_log_back();
        long long now_left = free_pages();
        // No progress ends the loop, which otherwise would run forever on a file that cannot
        // shrink this way.
        if (now_left >= left) break;
        left = now_left;
    }
    return removed;
}

// Reads through the whole file, so it takes longer as the history grows. Damage is marked and
// reported, but nothing is moved or repaired here.
core::Result Store::check()
{
    if (!db_) return closed();
    Stmt s(db_, "PRAGMA quick_check");
    if (!s.ok()) return failed(s.rc());
    int rc = s.step();
    if (rc == SQLITE_ROW && s.col_text(0) == "ok") return {};
    // quick_check reports trouble as rows of text, so a row other than "ok" is damage even though
    // the step itself succeeded. A failure such as a busy file says nothing about the contents and
    // is reported under its own reason.
    if (rc == SQLITE_ROW || is_damage(rc)) {
        damaged_ = true;
        return core::Result::failure("plik uszkodzony");
    }
    return failed(rc);
}

}  // namespace history
