#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <regex>
#include <thread>

#include "catalogue/catalogue.h"
#include "core/dates.h"
#include "core/files.h"
#include "history/sha256.h"
#include "history/store.h"
#include "history_fixture.h"

using namespace history;

namespace {

const std::string kF = "Smakosz", kK = "Kasa1";

// Numbered lines starting with the tag: different tags give different contents, and the line count
// sets how large the stored data gets.
std::string bytes_of(const std::string& tag, int n = 2000)
{
    std::string s;
    for (int i = 0; i < n; ++i) s += tag + " " + std::to_string(i) + "\r\n";
    return s;
}

// 2026-03-10 12:00:00 local time.
std::time_t noon(int y, int m, int d)
{
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so March 2026 is 126 and 2.
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_hour = 12;
    // A negative value lets mktime work out whether summer time applies; a fixed 0 could move the
    // result by an hour in summer.
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

}  // namespace

using Store_ = HistoryDir;

TEST_F(Store_, NewFileHasTheFixedSchemaInWalWithAVersionNumber)
{
    Store s;
    auto o = s.open(db());
    ASSERT_TRUE(o.ok) << o.reason;
    EXPECT_TRUE(o.moved_to.empty());
    s.close();
    EXPECT_EQ(query("PRAGMA journal_mode")[0][0], "wal");
    EXPECT_EQ(query("PRAGMA user_version")[0][0], std::to_string(kSchemaVersion));
    auto columns = [&](const char* table) {
        std::string out;
        for (auto& r : query(std::string("PRAGMA table_info(") + table + ")"))
            out += r[1] + " " + r[2] + (r[3] == "1" ? " NOT NULL" : "") + (r[5] != "0" ? " PK" : "") + ";";
        return out;
    };
    EXPECT_EQ(columns("wersje"),
              "id INTEGER PK;firma TEXT NOT NULL;kasa TEXT NOT NULL;czas TEXT NOT NULL;rodzaj TEXT NOT NULL;"
              "skrot TEXT NOT NULL;produkty BLOB NOT NULL;menu BLOB NOT NULL;");
    EXPECT_EQ(columns("przekazania"),
              "id INTEGER PK;firma TEXT;kasa TEXT;czas TEXT;operacja TEXT;wynik TEXT;szczegoly TEXT;wersja INTEGER;"
              "pliki TEXT;inny_komputer TEXT;");
    EXPECT_EQ(query("PRAGMA foreign_key_list(przekazania)")[0][2], "wersje");
    EXPECT_EQ(query("PRAGMA auto_vacuum")[0][0], "2");  // incremental
    // Opening again changes nothing: not a page goes into the log (a start waits for no sync).
    ASSERT_TRUE(s.open(db()).ok);
    EXPECT_LE(core::file_size(db() + "-wal"), 0);
    EXPECT_EQ(query("PRAGMA auto_vacuum")[0][0], "2");
}

TEST_F(Store_, AVersionPerChangedSaveAndNoneForAnUnchangedOne)
{
    Store s;
    ASSERT_TRUE(s.open(db()).ok);
    const std::string p1 = bytes_of("p1"), m1 = bytes_of("m1", 50), p2 = bytes_of("p2");
    EXPECT_FALSE(s.same_as_last(kF, kK, p1, m1));
    auto a = s.record_version(kF, kK, Rodzaj::zapis, p1, m1);
    ASSERT_TRUE(a.added) << a.reason;
    EXPECT_TRUE(s.same_as_last(kF, kK, p1, m1));
    auto same = s.record_version(kF, kK, Rodzaj::zapis, p1, m1);
    EXPECT_FALSE(same.added);
    EXPECT_EQ(same.id, a.id);
    auto b = s.record_version(kF, kK, Rodzaj::zapis, p2, m1);
    ASSERT_TRUE(b.added);
    // Back to the first bytes: the latest differs, so it is a new version.
    auto back = s.record_version(kF, kK, Rodzaj::przywrocenie, p1, m1);
    ASSERT_TRUE(back.added);
    // What was sent gets its own row even when equal; another register is its own line.
    EXPECT_TRUE(s.record_version(kF, kK, Rodzaj::eksport, p1, m1, true).added);
    EXPECT_TRUE(s.record_version(kF, "Kasa2", Rodzaj::zapis, p1, m1).added);
    // The register's form written by the conversion is compared only with its own kind.
    EXPECT_TRUE(s.record_version(kF, kK, Rodzaj::konwersja, p2, m1).added);
    EXPECT_FALSE(s.record_version(kF, kK, Rodzaj::konwersja, p2, m1).added);
    EXPECT_FALSE(s.record_version(kF, kK, Rodzaj::zapis, p1, m1).added);

    auto v = s.versions(kF, kK).value;
    ASSERT_EQ(v.size(), 5u);
    EXPECT_EQ(v[0].rodzaj, "konwersja");
    EXPECT_EQ(v[1].rodzaj, "eksport");
    EXPECT_EQ(v[4].id, a.id);
    EXPECT_EQ(v[4].skrot, sha256_hex(p1 + m1));
    EXPECT_TRUE(std::regex_match(v[4].czas, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << v[4].czas;
    auto f = s.files(b.id).value;
    ASSERT_TRUE(f);
    EXPECT_EQ(f->produkty, p2);
    EXPECT_EQ(f->menu, m1);
    EXPECT_EQ(s.latest(kF, kK).value->rodzaj, "eksport");
    EXPECT_EQ(s.latest(kF, kK, true).value->rodzaj, "konwersja");

    // A second store (a new run) meets the latest bytes in the file, not in memory.
    Store again;
    ASSERT_TRUE(again.open(db()).ok);
    EXPECT_FALSE(again.record_version(kF, kK, Rodzaj::zapis, p1, m1).added);
    EXPECT_TRUE(again.same_as_last(kF, kK, p1, m1));
}

// A crash that loses the log file (-wal) loses no version or hand-over recorded before it:
// each one is in the file itself when its call returns.
TEST_F(Store_, ALostLogLosesNoRecordedVersion)
{
    Store s;
    ASSERT_TRUE(s.open(db()).ok);
    long long last = 0;
    for (int i = 0; i < 8; ++i) {
        auto r = s.record_version(kF, kK, Rodzaj::zapis, bytes_of("p" + std::to_string(i)), bytes_of("m", 50));
        ASSERT_TRUE(r.added) << r.reason;
        last = r.id;
    }
    ASSERT_TRUE(s.record_handover(kF, kK, kEksport, kOk, "Rozi zostały wysłane.", last).added);
    // The file as the disk holds it while the store is still open, without its log.
    const std::string copy = dir() + "/kopia.db";
    std::filesystem::copy_file(db(), copy);
    Store lost;
    ASSERT_TRUE(lost.open(copy).ok);
    EXPECT_EQ(lost.versions(kF, kK).value.size(), 8u);
    EXPECT_EQ(lost.last_sent(kF, kK).value, last);
    auto f = lost.files(last).value;
    ASSERT_TRUE(f);
    EXPECT_EQ(f->produkty, bytes_of("p7"));
}

// An outside tool reads the file: Python's sqlite3 and zlib give back the bytes and the hash.
TEST_F(Store_, OutsideToolsReadTheFiles)
{
    Store s;
    ASSERT_TRUE(s.open(db()).ok);
    const std::string p = bytes_of("zupa \xB3\xF3\xBF"), m = bytes_of("menu", 10);
    auto r = s.record_version(kF, kK, Rodzaj::zapis, p, m);
    ASSERT_TRUE(r.added);
    core::write_file_atomic(dir() + "/p.expected", p);
    core::write_file_atomic(dir() + "/m.expected", m);
    s.close();
    std::string script = dir() + "/read.py";
    std::ofstream(script)
        << "import sqlite3, zlib, hashlib, sys\n"
           "d = sys.argv[1]\n"
           "row = sqlite3.connect(d + '/historia.db').execute(\n"
           "  'select produkty, menu, skrot from wersje').fetchone()\n"
           "p, m = zlib.decompress(row[0]), zlib.decompress(row[1])\n"
           "ok = p == open(d + '/p.expected', 'rb').read() and m == open(d + '/m.expected', 'rb').read()\n"
           "ok = ok and hashlib.sha256(p + m).hexdigest() == row[2]\n"
           "sys.exit(0 if ok else 1)\n";
    EXPECT_EQ(std::system(("/usr/bin/python3 '" + script + "' '" + dir() + "'").c_str()), 0);
}

TEST_F(Store_, HandoversPointAtVersionsAndNameTheLastSent)
{
    Store s;
    ASSERT_TRUE(s.open(db()).ok);
    auto v1 = s.record_version(kF, kK, Rodzaj::eksport, "a", "b", true);
    auto v2 = s.record_version(kF, kK, Rodzaj::eksport, "c", "d", true);
    EXPECT_EQ(s.last_sent(kF, kK).value, 0);
    ASSERT_TRUE(s.record_handover(kF, kK, kEksport, kOk, "Wysłano", v1.id).added);
    ASSERT_TRUE(s.record_handover(kF, kK, kEksport, kBlad, "Brak połączenia", v2.id).added);
    ASSERT_TRUE(s.record_handover(kF, kK, kStatus, kOk, "status 2").added);
    ASSERT_TRUE(s.record_handover(kF, "Kasa2", kEksport, kOk, "", v2.id).added);
    EXPECT_EQ(s.last_sent(kF, kK).value, v1.id);
    EXPECT_EQ(s.last_sent(kF, "Kasa2").value, v2.id);
    auto h = s.handovers(kF, kK).value;
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0].operacja, "status");
    EXPECT_EQ(h[0].wersja, 0);
    EXPECT_EQ(h[1].wynik, "blad");
    EXPECT_EQ(h[1].szczegoly, "Brak połączenia");
    EXPECT_EQ(h[2].wersja, v1.id);
    EXPECT_EQ(query("select count(*) from przekazania where wersja is null")[0][0], "1");
}

// A transaction whose step fails keeps nothing of it and answers with the step's reason, or
// with its own words when the step gave none.
TEST_F(Store_, AFailedTransactionUndoesItsStepsAndSaysWhy)
{
    Store s;
    ASSERT_TRUE(s.open(db()).ok);
    const struct {
        std::string reason, expected;
    } cases[] = {{"dysk pełny", "dysk pełny"}, {"", "zapis przerwany"}};
    for (const auto& c : cases) {
        const core::Result r = s.transaction([&] {
            EXPECT_TRUE(s.record_handover(kF, kK, kEksport, kOk, "Wysłano").added);
            return core::Result::failure(c.reason);
        });
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, c.expected);
    }
    EXPECT_TRUE(s.handovers(kF, kK).value.empty());
    EXPECT_TRUE(s.transaction([&] { return s.record_handover(kF, kK, kEksport, kOk, "Wysłano"); }).ok);
    EXPECT_EQ(s.handovers(kF, kK).value.size(), 1u);
}

// Every version of the last 7 days stays; older `zapis` ones keep the day's last; other
// kinds and versions a hand-over points at stay for good.
TEST_F(Store_, ThinningKeepsWhatMatters)
{
    Store s;
    ASSERT_TRUE(s.open(db()).ok);
    const core::Day today = core::make_day(2026, 3, 20);
    struct Row {
        int days_ago;
        const char* time;
        Rodzaj kind;
        const char* kasa;
        bool kept;
        bool handed = false;
    } rows[] = {
        {10, "08:00:00", Rodzaj::zapis, "Kasa1", false},
        {10, "09:00:00", Rodzaj::zapis, "Kasa1", false, true},  // sent: kept anyway
        {10, "09:00:00", Rodzaj::zapis, "Kasa1", false},
        {10, "10:00:00", Rodzaj::zapis, "Kasa1", true},  // the day's last
        {10, "11:00:00", Rodzaj::eksport, "Kasa1", true},
        {10, "12:00:00", Rodzaj::zapis, "Kasa2", true},  // another register's day
        {9, "08:00:00", Rodzaj::konwersja, "Kasa1", true},
        {9, "09:00:00", Rodzaj::przywrocenie, "Kasa1", true},
        {7, "23:59:59", Rodzaj::zapis, "Kasa1", false},
        {7, "23:59:59", Rodzaj::zapis, "Kasa1", true},
        {6, "00:00:00", Rodzaj::zapis, "Kasa1", true},  // within the last 7 days
        {6, "00:00:01", Rodzaj::zapis, "Kasa1", true},
        {0, "08:00:00", Rodzaj::zapis, "Kasa1", true},
        {0, "08:00:01", Rodzaj::zapis, "Kasa1", true},
    };
    std::vector<long long> kept;
    int n = 0;
    for (auto& r : rows) {
        std::string czas = core::date_to_text(today - r.days_ago) + " " + r.time;
        auto v = s.record_version(kF, r.kasa, r.kind, "p" + std::to_string(n), "m", false, czas);
        ++n;
        ASSERT_TRUE(v.added) << v.reason;
        if (r.handed) r.kept = s.record_handover(kF, r.kasa, kEksport, kOk, "", v.id).added;
        if (r.kept) kept.push_back(v.id);
    }
    EXPECT_EQ(s.thin(today).value, 3);
    std::vector<long long> left;
    for (auto& row : query("select id from wersje order by id")) left.push_back(std::stoll(row[0]));
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
    EXPECT_EQ(s.thin(today).value, 0);
}

TEST_F(Store_, ADamagedFileIsMovedAsideAndANewOneStarted)
{
    const std::string garbage = "To nie jest baza danych.\n" + std::string(5000, 'x');
    ASSERT_TRUE(core::write_file_atomic(db(), garbage));
    Store s;
    s.set_clock_for_tests([] { return noon(2026, 3, 10); });
    auto o = s.open(db());
    ASSERT_TRUE(o.ok) << o.reason;
    EXPECT_EQ(o.moved_to, db() + ".uszkodzona-20260310-120000");
    EXPECT_EQ(core::read_file(o.moved_to).value_or(""), garbage);
    EXPECT_TRUE(s.record_version(kF, kK, Rodzaj::zapis, "p", "m").added);
    EXPECT_EQ(s.versions(kF, kK).value[0].czas, "2026-03-10 12:00:00");
}

// Damage inside a valid file is found by the check, and the file is replaced on request.
TEST_F(Store_, DamageInsideTheFileIsFoundByTheCheck)
{
    {
        Store s;
        ASSERT_TRUE(s.open(db()).ok);
        for (int i = 0; i < 40; ++i)
            s.record_version(kF, kK, Rodzaj::zapis, bytes_of("v" + std::to_string(i), 3000), "m");
        ASSERT_TRUE(s.check());
        s.close();
    }
    // Checkpointed on close: the pages are in the main file. Overwrite a run of them.
    auto bytes = core::read_file(db());
    ASSERT_TRUE(bytes && bytes->size() > 60000) << (bytes ? bytes->size() : 0);
    for (std::size_t i = 4096 * 2; i < bytes->size() / 2; ++i) (*bytes)[i] = char(0x5A);
    ASSERT_TRUE(core::write_file_atomic(db(), *bytes));

    Store s;
    auto o = s.open(db());
    ASSERT_TRUE(o.ok) << o.reason;
    // Found at opening when the damage lies on the way to the newest row, else by the check.
    if (o.moved_to.empty()) {
        const core::Result checked = s.check();
        EXPECT_FALSE(checked);
        EXPECT_TRUE(s.damaged());
        EXPECT_EQ(checked.reason, "plik uszkodzony");
        o = s.replace_damaged();
        ASSERT_TRUE(o.ok) << o.reason;
        EXPECT_FALSE(o.moved_to.empty());
    }
    EXPECT_TRUE(core::file_exists(o.moved_to));
    EXPECT_TRUE(s.versions(kF, kK).value.empty());
    EXPECT_TRUE(s.record_version(kF, kK, Rodzaj::zapis, "p", "m").added);
}

// A folder where no file can be made: every call answers with a reason, nothing throws.
TEST_F(Store_, AnUnwritablePlaceGivesReasonsNotFailures)
{
    ASSERT_TRUE(core::write_file_atomic(dir() + "/plik", "x"));
    Store s;
    auto o = s.open(dir() + "/plik/historia.db");  // a file where the folder should be
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.reason, "nie można otworzyć pliku");
    auto r = s.record_version(kF, kK, Rodzaj::zapis, "p", "m");
    EXPECT_FALSE(r.added);
    EXPECT_EQ(r.id, 0);
    EXPECT_FALSE(r.reason.empty());
    EXPECT_FALSE(s.record_handover(kF, kK, kStatus, kOk, "").added);
    EXPECT_TRUE(s.versions(kF, kK).value.empty());
    EXPECT_EQ(s.last_sent(kF, kK).value, 0);
    EXPECT_EQ(s.thin(core::make_day(2026, 1, 1)).value, -1);

    // Every read says why it has nothing, with the value it gives for none.
    const std::pair<const char*, core::Result> reads[] = {
        {"versions", s.versions(kF, kK)},
        {"handovers", s.handovers(kF, kK)},
        {"version", s.version(1)},
        {"files", s.files(1)},
        {"compressed_files", s.compressed_files(1)},
        {"latest", s.latest(kF, kK)},
        {"last_sent", s.last_sent(kF, kK)},
        {"last_exchanged", s.last_exchanged(kF, kK)},
        {"known_server_file", s.known_server_file(kF, kK, "produkty")},
        {"sent", s.sent(kF, kK)},
        {"prices_complete", s.prices_complete(kF, kK)},
        {"price_rows", s.price_rows(kF, kK, false, 1, [](const history::CenaWersji&) { return true; })},
        {"prices_changed", s.prices_changed(1)},
        {"fill_prices", s.fill_prices()},
        {"setting", s.setting(kF, kK, "klucz")},
        {"descriptions", s.descriptions(kF, kK)},
        {"version_descriptions", s.version_descriptions(1)},
        {"set_description", s.set_description(kF, kK, 1, "Zupa", OpisPozycji{"0,5 l", 0, ""})},
        {"check", s.check()},
    };
    for (const auto& [what, r] : reads) {
        EXPECT_FALSE(r.ok) << what;
        EXPECT_EQ(r.reason, "baza nie jest otwarta") << what;
    }
    EXPECT_FALSE(s.latest(kF, kK).value);
    EXPECT_FALSE(s.files(1).value);
    EXPECT_FALSE(s.prices_complete(kF, kK).value);
    EXPECT_EQ(s.prices_changed(1).value, -2);
    EXPECT_EQ(s.fill_prices().value, -1);
}

// The file of a newer program is left alone.
TEST_F(Store_, ANewerFileIsNotTouched)
{
    {
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open(db().c_str(), &c), SQLITE_OK);
        sqlite3_exec(c, "PRAGMA user_version=99; CREATE TABLE inne(x);", nullptr, nullptr, nullptr);
        sqlite3_close(c);
    }
    Store s;
    auto o = s.open(db());
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.reason, "plik zapisany przez nowszą wersję programu");
    EXPECT_TRUE(o.moved_to.empty());
    EXPECT_EQ(query("PRAGMA user_version")[0][0], "99");
}

namespace {

// The default file system of SQLite with its sleep counted: a connection that finds the
// write lock taken sleeps in its busy handler, so a count above zero means it is waiting.
class SleepsCounted {
public:
    SleepsCounted() : base_(sqlite3_vfs_find(nullptr))
    {
        vfs_ = *base_;
        vfs_.zName = "taryfik-sleeps";
        vfs_.pNext = nullptr;
        vfs_.xSleep = [](sqlite3_vfs*, int us) {
            ++sleeps;
            return current->base_->xSleep(current->base_, us);
        };
        current = this;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~SleepsCounted()
    {
        sqlite3_vfs_register(base_, 1);
        sqlite3_vfs_unregister(&vfs_);
        current = nullptr;
    }
    SleepsCounted(const SleepsCounted&) = delete;
    SleepsCounted& operator=(const SleepsCounted&) = delete;

    static inline std::atomic<int> sleeps{0};

private:
    static inline SleepsCounted* current = nullptr;
    sqlite3_vfs* base_;
    sqlite3_vfs vfs_;
};

}  // namespace

// Another program holding the write lock (the unattended conversion) is waited for; both
// writers' versions land.
TEST_F(Store_, AWriterWaitsForAnotherOne)
{
    SleepsCounted counted;
    Store editor, conversion;
    ASSERT_TRUE(editor.open(db()).ok);
    ASSERT_TRUE(conversion.open(db()).ok);
    std::atomic<bool> locked{false};
    std::thread other([&] {
        sqlite3* c = nullptr;
        sqlite3_open(db().c_str(), &c);
        sqlite3_exec(c, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        SleepsCounted::sleeps = 0;
        locked = true;
        // Held until the editor waits for it (bounded, so a writer that never waits fails
        // below instead of hanging).
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (SleepsCounted::sleeps == 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        sqlite3_exec(c, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(c);
        EXPECT_TRUE(conversion.record_version(kF, kK, Rodzaj::konwersja, "kp", "km").added);
    });
    while (!locked) std::this_thread::yield();
    auto r = editor.record_version(kF, kK, Rodzaj::zapis, "ep", "em");
    other.join();
    EXPECT_GT(SleepsCounted::sleeps, 0);
    EXPECT_TRUE(r.added) << r.reason;
    EXPECT_EQ(query("select group_concat(rodzaj) from (select rodzaj from wersje order by rodzaj)")[0][0],
              "konwersja,zapis");
    EXPECT_EQ(query("select count(*) from wersje")[0][0], "2");
}

TEST_F(Store_, AVersionWhoseBytesDoNotMatchItsHashIsRefused)
{
    Store s;
    ASSERT_TRUE(s.open(db()).ok);
    auto z = compress("inne");
    auto r = s.insert_compressed(kF, kK, "2026-01-01 00:00:00", "zapis", sha256_hex("p", "m"), *z, *z);
    ASSERT_TRUE(r.added);
    const auto damaged = s.files(r.id);
    EXPECT_FALSE(damaged.value);
    EXPECT_EQ(damaged.reason, "zapisana wersja jest uszkodzona");
    const auto missing = s.files(r.id + 100);
    EXPECT_FALSE(missing.value);
    EXPECT_EQ(missing.reason, "brak wersji");
}

TEST(HistoryCompression, RoundTripsAndIsAPlainZlibStream)
{
    // The empty string, a single byte and 300006 highly repetitive bytes, whose packed form is far
    // smaller than the result.
    for (std::string s : {std::string(), std::string("a"), std::string(300000, '\xB3') + "koniec"}) {
        auto z = compress(s);
        ASSERT_TRUE(z);
        ASSERT_GE(z->size(), 2u);
        EXPECT_EQ(static_cast<unsigned char>((*z)[0]), 0x78);  // zlib header, 32K window
        EXPECT_EQ(decompress(*z), s);
    }
    EXPECT_FALSE(decompress("nie zlib"));
    auto z = compress(std::string(1000, 'a'));
    // A zlib stream ends in a four-byte checksum. Cutting three bytes leaves the data whole and
    // the checksum incomplete, and that must count as failure too.
    EXPECT_FALSE(decompress(z->substr(0, z->size() - 3)));
    // Into a string that held something longer: exactly the bytes, its room reused.
    std::string out(500000, 'x');
    const std::string big = std::string(300000, '\xB3') + "koniec";
    ASSERT_TRUE(decompress(*compress(big), out));
    EXPECT_EQ(out, big);
    ASSERT_TRUE(decompress(*compress("a"), out));
    EXPECT_EQ(out, "a");
    EXPECT_FALSE(decompress(z->substr(0, z->size() - 3), out));
}

// A file of the first layout gains the settings table and keeps what it held.
TEST_F(Store_, SettingsTableAddedToAnOlderFile)
{
    {
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open(db().c_str(), &c), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(c,
                               "CREATE TABLE wersje(id INTEGER PRIMARY KEY, firma TEXT NOT NULL, kasa TEXT NOT NULL,"
                               " czas TEXT NOT NULL, rodzaj TEXT NOT NULL, skrot TEXT NOT NULL, produkty BLOB NOT NULL,"
                               " menu BLOB NOT NULL);"
                               "CREATE TABLE przekazania(id INTEGER PRIMARY KEY, firma TEXT, kasa TEXT, czas TEXT,"
                               " operacja TEXT, wynik TEXT, szczegoly TEXT, wersja INTEGER REFERENCES wersje(id));"
                               "INSERT INTO przekazania(firma, kasa, operacja, wynik) VALUES('F', 'K', 'status', 'ok');"
                               "PRAGMA user_version=1;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(c);
    }
    history::Store s;
    ASSERT_TRUE(s.open(db()).ok);
    EXPECT_EQ(query("PRAGMA user_version")[0][0], std::to_string(kSchemaVersion));
    EXPECT_EQ(s.handovers("F", "K").value.size(), 1u);
    EXPECT_FALSE(s.setting("F", "K", "a").value);
    EXPECT_TRUE(s.set_setting("F", "K", "a", "1").ok);
    EXPECT_TRUE(s.set_setting("F", "K", "a", "0").ok);
    EXPECT_TRUE(s.set_setting("F", "K2", "a", "1").ok);
    EXPECT_EQ(s.setting("F", "K", "a").value, "0");
    EXPECT_EQ(query("SELECT firma, kasa, klucz, wartosc FROM ustawienia ORDER BY kasa"),
              (std::vector<std::vector<std::string>>{{"F", "K", "a", "0"}, {"F", "K2", "a", "1"}}));
}

// A hand-over's server files: written with the row, read back whole; what this folder knows of
// a server file is the newest row that wrote or took it, never one that only compared it. A
// file of the second layout gains the columns and keeps its rows.
TEST_F(Store_, ServerFilesOfHandoversAndWhatTheFolderKnows)
{
    {
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open(db().c_str(), &c), SQLITE_OK);
        ASSERT_EQ(
            sqlite3_exec(
                c,
                "CREATE TABLE wersje(id INTEGER PRIMARY KEY, firma TEXT NOT NULL, kasa TEXT NOT NULL,"
                " czas TEXT NOT NULL, rodzaj TEXT NOT NULL, skrot TEXT NOT NULL, produkty BLOB NOT NULL,"
                " menu BLOB NOT NULL);"
                "CREATE TABLE przekazania(id INTEGER PRIMARY KEY, firma TEXT, kasa TEXT, czas TEXT,"
                " operacja TEXT, wynik TEXT, szczegoly TEXT, wersja INTEGER REFERENCES wersje(id));"
                "CREATE TABLE ustawienia(firma TEXT NOT NULL, kasa TEXT NOT NULL, klucz TEXT NOT NULL,"
                " wartosc TEXT, PRIMARY KEY(firma, kasa, klucz));"
                "INSERT INTO przekazania(firma, kasa, operacja, wynik) VALUES('Smakosz', 'Kasa1', 'status', 'ok');"
                "PRAGMA user_version=2;",
                nullptr, nullptr, nullptr),
            SQLITE_OK);
        sqlite3_close(c);
    }
    Store s;
    ASSERT_TRUE(s.open(db()).ok);
    EXPECT_EQ(query("PRAGMA user_version")[0][0], std::to_string(kSchemaVersion));
    auto old = s.handovers(kF, kK).value;
    ASSERT_EQ(old.size(), 1u);
    EXPECT_EQ(old[0].pliki, "");
    EXPECT_FALSE(old[0].inny_komputer);

    const std::string h1(64, 'a'), h2(64, 'b'), h3(64, 'c');
    auto row = [&](std::vector<PlikSerwera> files, std::optional<std::string> other) {
        auto r = s.record_handover(kF, kK, kEksport, kOk, "");
        ASSERT_TRUE(r.added);
        ASSERT_TRUE(s.set_handover_files(r.id, files, other).ok);
    };
    EXPECT_FALSE(s.known_server_file(kF, kK, "p.baz").value);
    row({{'w', h1, "p.baz"}, {'w', h1, "nazwa z odstępem.baz"}}, std::nullopt);
    row({{'p', h2, "p.baz"}}, std::string("2027-01-04 21:55:10"));
    EXPECT_EQ(s.known_server_file(kF, kK, "p.baz").value, h1);
    EXPECT_EQ(s.known_server_file(kF, kK, "nazwa z odstępem.baz").value, h1);
    EXPECT_FALSE(s.known_server_file(kF, "Kasa2", "p.baz").value);
    row({{'r', h3, "p.baz"}}, std::string(""));
    EXPECT_EQ(s.known_server_file(kF, kK, "p.baz").value, h3);

    auto rows = s.handovers(kF, kK).value;
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].inny_komputer, std::string(""));
    EXPECT_EQ(rows[1].inny_komputer, std::string("2027-01-04 21:55:10"));
    EXPECT_FALSE(rows[2].inny_komputer);
    EXPECT_EQ(pliki_from_text(rows[2].pliki),
              (std::vector<PlikSerwera>{{'w', h1, "p.baz"}, {'w', h1, "nazwa z odstępem.baz"}}));
}

// Item descriptions: a file of the fourth layout gains their table; a row belongs to the
// item's number and name, so a renamed item reads none and a new one under the number
// replaces the old row; an empty description removes it; registers keep their own.
TEST_F(Store_, ItemDescriptionsKeyedByNumberAndName)
{
    {
        Store old;
        ASSERT_TRUE(old.open(db()).ok);
        old.close();
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open(db().c_str(), &c), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(c, "DROP TABLE opisy; PRAGMA user_version=4;", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(c);
    }
    Store s;
    ASSERT_TRUE(s.open(db()).ok);
    EXPECT_EQ(query("PRAGMA user_version")[0][0], std::to_string(kSchemaVersion));
    const OpisPozycji zupa{"300 ml", (1u << 0) | (1u << 8), "Pomidory, śmietana"};
    const OpisPozycji frytki{"150 g", 0, ""};
    ASSERT_TRUE(s.set_description(kF, kK, 1, "Zupa", zupa));
    ASSERT_TRUE(s.set_description(kF, kK, 2, "Frytki", frytki));
    ASSERT_TRUE(s.set_description(kF, "Kasa2", 1, "Zupa", frytki));
    EXPECT_EQ(query("SELECT nr, nazwa, porcja, alergeny, sklad FROM opisy WHERE kasa='Kasa1' ORDER BY nr"),
              (std::vector<std::vector<std::string>>{{"1", "Zupa", "300 ml", "1,9", "Pomidory, śmietana"},
                                                     {"2", "Frytki", "150 g", "", ""}}));

    std::vector<std::string> names(kMaxItem + 1);
    names[1] = "Zupa";
    names[2] = "Frytki duże";  // renamed: its row is not its own any more
    EXPECT_EQ(s.descriptions(kF, kK, &names).value, (OpisyPozycji{{1, zupa}}));
    EXPECT_EQ(s.descriptions(kF, kK).value, (OpisyPozycji{{1, zupa}, {2, frytki}}));
    EXPECT_EQ(s.descriptions(kF, "Kasa2").value, (OpisyPozycji{{1, frytki}}));

    ASSERT_TRUE(s.set_description(kF, kK, 2, "Frytki duże", zupa));
    ASSERT_TRUE(s.set_description(kF, kK, 1, "Zupa", OpisPozycji{}));
    EXPECT_EQ(s.descriptions(kF, kK).value, (OpisyPozycji{{2, zupa}}));
}

// A version keeps the descriptions of its register as they were when it was recorded; a later
// change of them is the next version's; they go when their version is deleted.
TEST_F(Store_, AVersionKeepsTheDescriptionsOfItsTime)
{
    Store s;
    ASSERT_TRUE(s.open(db()).ok);
    const OpisPozycji zupa{"300 ml", 1u << 0, "Pomidory"};
    ASSERT_TRUE(s.set_description(kF, kK, 1, "Zupa", zupa));
    ASSERT_TRUE(s.set_description(kF, "Kasa2", 2, "Frytki", zupa));
    const auto a = s.record_version(kF, kK, Rodzaj::zapis, bytes_of("p1"), bytes_of("m1"));
    ASSERT_TRUE(a.added);
    ASSERT_TRUE(s.set_description(kF, kK, 1, "Zupa", OpisPozycji{"0,5 l", 0, ""}));
    const auto b = s.record_version(kF, kK, Rodzaj::zapis, bytes_of("p2"), bytes_of("m1"));
    ASSERT_TRUE(b.added);

    EXPECT_EQ(s.version_descriptions(a.id).value, (OpisyPozycji{{1, zupa}}));
    EXPECT_EQ(s.version_descriptions(b.id).value, (OpisyPozycji{{1, {"0,5 l", 0, ""}}}));
    std::vector<std::string> names(kMaxItem + 1);
    names[1] = "Zupa pomidorowa";  // renamed since: not its description
    EXPECT_EQ(s.version_descriptions(a.id, &names).value, OpisyPozycji{});

    s.close();
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(db().c_str(), &c), SQLITE_OK);
    const std::string del = "DELETE FROM wersje WHERE id=" + std::to_string(a.id);
    ASSERT_EQ(sqlite3_exec(c, del.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(c);
    EXPECT_EQ(query("SELECT DISTINCT wersja FROM opisy_wersji"),
              (std::vector<std::vector<std::string>>{{std::to_string(b.id)}}));
}
