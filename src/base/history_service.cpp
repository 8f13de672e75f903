/*
 * Keeps versions of the current register's two catalogue files and rows about hand-overs in one
 * history store, through the shared `historia` state. Editing saves are queued with their bytes
 * and recorded from a zero-delay timer, while conversions and unattended runs record at once.
 * Failures to record pass through one path that replaces a damaged store or tells the operator
 * once that the history is unavailable. Thinning runs on a worker thread with its own connection
 * and must be stopped before the history closes. Restoring records the files on disk first, then
 * writes the chosen version over them and records that too.
 */
#include "base/history_service.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "catalogue/catalogue.h"
#include "catalogue/damage.h"
#include "catalogue/writer.h"
#include "core/dates.h"
#include "core/files.h"
#include "history/sha256.h"
#include "base/debug_log.h"
#include "base/messages.h"
#include "base/shell_state.h"
#include "ui/ui.h"

HistoryState historia;

namespace {

// In either case a queued save cannot count on an event loop to run its timer, so `written`
// records it straight away.
bool unattended() { return shell.tryb_startu == "zatwierdz" || !QCoreApplication::instance(); }

// The history is opened before the application exists: what it says then waits for the window.
void tell(const std::string& text)
{
    zapisz_debug(text);
    if (shell.tryb_startu == "zatwierdz") return;
    if (QCoreApplication::instance())
        komunikat_wynik(text);
    else
        historia.do_powiedzenia = text;
}

void unavailable(const std::string& reason)
{
    // The flag is set before the message goes out, so further failures stay silent until
    // `zamknij_historie` clears it; `otworz_historie` carries it over a reopening.
    if (historia.zgloszona) return;
    historia.zgloszona = true;
    tell("Historia zmian niedostępna: " + reason);
}

void moved_aside(const std::string& moved_to)
{
    tell("Plik historii zmian był uszkodzony. Przeniesiono go do " + moved_to + " i rozpoczęto nową historię.");
}

// A file found damaged is moved aside and a new one started; the operator is told once.
void after_failure(const std::string& reason)
{
    // Only damage justifies starting a new file; with another failure the existing history stays
    // where it is.
    if (!historia.baza.damaged()) {
        unavailable(reason);
        return;
    }
    auto o = historia.baza.replace_damaged();
    if (!o.ok) {
        unavailable(o.reason);
        return;
    }
    moved_aside(o.moved_to);
}

long long record(const std::string& firma, const std::string& kasa, history::Rodzaj rodzaj, std::string_view p,
                 std::string_view m, bool always)
{
    auto r = historia.baza.record_version(firma, kasa, rodzaj, p, m, always);
    if (!r) after_failure(r.reason);
    return r.id;
}

// `Fix` leaves no version and `FixEx` is recorded immediately as a conversion. Other modes are
// queued under the cause held in `historia.przyczyna`.
void written(WriteMode mode, std::string_view p, std::string_view m)
{
    if (!historia.baza.is_open() || mode == WriteMode::Fix) return;
    if (mode == WriteMode::FixEx) {
        record(kat_ctx.firma, kat_ctx.kasa, history::Rodzaj::konwersja, p, m, false);
        return;
    }
    if (historia.baza.same_as_last(kat_ctx.firma, kat_ctx.kasa, p, m)) return;
    // The register and the bytes are copied because the views may be gone, and `kat_ctx` may name
    // another register, by the time the timer fires.
    historia.oczekujace.push_back({kat_ctx.firma, kat_ctx.kasa, historia.przyczyna, std::string(p), std::string(m)});
    if (unattended()) {
        zapisz_oczekujace_wersje();
    } else if (!historia.zaplanowana) {
        // One timer serves a whole batch: three saves before the event loop turns give three
        // entries and a single call.
        historia.zaplanowana = true;
        QTimer::singleShot(0, QCoreApplication::instance(), [] { zapisz_oczekujace_wersje(); });
    }
}

}  // namespace

void historia_po_zapisie(WriteMode mode, std::string_view products, std::string_view menu)
{
    written(mode, products, menu);
}

void otworz_historie()
{
    // What was told this run stays told.
    const bool told = historia.zgloszona;
    // Closing clears this text as well as the flag, so both are taken out first and put back
    // afterwards.
    std::string to_tell = std::move(historia.do_powiedzenia);
    zamknij_historie();
    historia.zgloszona = told;
    historia.do_powiedzenia = std::move(to_tell);
    auto o = historia.baza.open(history::kPlikHistorii);
    if (!o.ok) {
        unavailable(o.reason);
        return;
    }
    if (!o.moved_to.empty()) moved_aside(o.moved_to);
}

void zamknij_historie()
{
    // Comes before the store is closed, so that no worker is still using the file through its own
    // connection.
    zatrzymaj_przerzedzanie_historii();
    // Saves still waiting are dropped here, not recorded. A timer already set then finds an empty
    // list and does nothing.
    historia.oczekujace.clear();
    historia.zaplanowana = false;
    historia.baza.close();
    historia.zgloszona = false;
    historia.do_powiedzenia.clear();
    historia.przyczyna = history::Rodzaj::zapis;
}

void powiedz_o_historii()
{
    // Without an application the text is kept for a later call.
    if (historia.do_powiedzenia.empty() || !QCoreApplication::instance()) return;
    const std::string text = std::move(historia.do_powiedzenia);
    // Emptied before the message is shown, because showing it processes events and a nested call
    // must find nothing left to tell.
    historia.do_powiedzenia.clear();
    komunikat_wynik(text);
}

void zapisz_oczekujace_wersje()
{
    // The flag is lowered and the list taken before recording, since a failure message processes
    // events: a save made meanwhile starts a new batch with its own timer.
    historia.zaplanowana = false;
    auto waiting = std::move(historia.oczekujace);
    historia.oczekujace.clear();
    for (auto& w : waiting) record(w.firma, w.kasa, w.rodzaj, w.produkty, w.menu, false);
}

long long zapisz_wersje_plikow(history::Rodzaj rodzaj, bool zawsze)
{
    if (!historia.baza.is_open()) return 0;
    auto p = core::read_file(kat_ctx.plik_produkty);
    auto m = core::read_file(kat_ctx.plik_menu);
    // A version is always the pair, so one unreadable file means none is recorded.
    if (!p || !m) return 0;
    // A save of the same bytes still waiting is this version: recorded once, as this kind.
    std::erase_if(historia.oczekujace, [&](const HistoryState::Oczekujaca& w) {
        return w.firma == kat_ctx.firma && w.kasa == kat_ctx.kasa && w.produkty == *p && w.menu == *m;
    });
    // Earlier saves go in first to keep the order. With X and Y waiting and Y on the disk, Y
    // leaves the queue, X is recorded as a save, then Y as `rodzaj`.
    zapisz_oczekujace_wersje();
    return record(kat_ctx.firma, kat_ctx.kasa, rodzaj, *p, *m, zawsze);
}

void zapamietaj_plik_serwera(char rodzaj, const std::string& nazwa, std::string_view bytes)
{
    auto& list = historia.pliki_serwera;
    // Only the hash and the name are kept, not the bytes. The same name under another `rodzaj` is
    // a separate entry.
    history::PlikSerwera p{rodzaj, history::sha256_hex(bytes), nazwa};
    // A file written after it was read to compare is noted once, as written.
    std::erase_if(list, [&](const history::PlikSerwera& q) { return q.nazwa == nazwa && q.rodzaj == rodzaj; });
    list.push_back(std::move(p));
}

void nowe_przekazanie()
{
    historia.pliki_serwera.clear();
    historia.inny_komputer.reset();
}

void zapisz_przekazanie(const char* operacja, bool ok, const std::string& szczegoly, long long wersja)
{
    zapisz_przekazanie_wynik(operacja, ok ? history::kOk : history::kBlad, szczegoly, wersja);
}

void zapisz_przekazanie_wynik(const char* operacja, const char* wynik, const std::string& szczegoly, long long wersja)
{
    // Taken before the check for an open history, so that a hand-over that cannot be recorded
    // leaves nothing behind for the next row.
    auto pliki = std::move(historia.pliki_serwera);
    auto inny = std::move(historia.inny_komputer);
    // Needed even after the moves: a moved-from optional still counts as holding a value until it
    // is reset.
    nowe_przekazanie();
    if (!historia.baza.is_open()) return;
    // The row and its files together.
    const core::Result done = historia.baza.transaction([&] {
        auto r = historia.baza.record_handover(kat_ctx.firma, kat_ctx.kasa, operacja, wynik, szczegoly, wersja);
        if (!r) return core::Result::failure(r.reason, r.detail);
        if (pliki.empty() && !inny) return core::Result::success();
        return historia.baza.set_handover_files(r.id, pliki, inny);
    });
    if (!done) after_failure(done.reason);
}

namespace {
// The window's thread and the worker share only the two atomics. The destructor joins because
// destroying a joinable `std::thread` terminates the program.
struct Thinning {
    std::thread worker;
    std::atomic<bool> running{false};
    std::atomic<bool> stop{false};
    ~Thinning() { finish(); }
    void finish()
    {
        stop = true;
        if (worker.joinable()) worker.join();
        // Lowered again after the join, or the next thinning would be told to stop at its first
        // step.
        stop = false;
    }
};
Thinning& thinning()
{
    static Thinning t;
    return t;
}
}  // namespace

void przerzedz_historie()
{
    Thinning& t = thinning();
    if (!historia.baza.is_open() || t.running) return;
    // A thread that has ended stays joinable until joined, and assigning a new one over it would
    // terminate the program.
    t.finish();  // the last one's thread, ended
    std::error_code ec;
    // Made absolute here so that the worker does not depend on the current folder at the time it
    // opens the file.
    const std::string path = std::filesystem::absolute(historia.baza.path(), ec).string();
    const core::Day today = core::today();
    // Raised before the thread starts, so that a second call made right away already sees a
    // thinning under way.
    t.running = true;
    t.worker = std::thread([&t, path, today] {
        history::Store store;
        auto o = store.attach(path);
        // A pause before each step lets a save of the window's thread take the file meanwhile.
        auto give_way = [&t] {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            // The pause is paid at each call: 200 calls add at least one second to the run.
            return t.stop.load();
        };
        // The changed prices of versions recorded before they were kept come first: a version
        // thinned before that would leave the next one's story short.
        core::Value<int> done{o, -1};
        // A negative value marks failure. When attaching fails, `done` stays at -1, both steps are
        // skipped and the reason reaches the debug line below.
        if (o.ok) done = store.fill_prices(give_way);
        if (done.value >= 0) done = store.thin(today, give_way);
        store.close();
        if (done.value < 0)
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(
                    app, [error = done.reason] { zapisz_debug("Przerzedzenie historii zmian nieudane: " + error); },
                    Qt::QueuedConnection);
        // Lowered last, after the store is closed, so false means the worker has finished with the
        // file.
        t.running = false;
    });
}

void zaplanuj_przerzedzenie_historii(QWidget* window)
{
    // At the first idle moment after the window's first paint.
    if (window) {
        ui::after_paint(window, [] { przerzedz_historie(); });
        return;
    }
    if (QCoreApplication* app = QCoreApplication::instance()) QTimer::singleShot(0, app, [] { przerzedz_historie(); });
}

void zatrzymaj_przerzedzanie_historii() { thinning().finish(); }

bool przerzedzanie_historii_trwa() { return thinning().running; }

std::optional<history::Wersja> ostatnia_wersja()
{
    if (!historia.baza.is_open() || kat_ctx.firma.empty() || kat_ctx.kasa.empty()) return std::nullopt;
    return historia.baza.latest(kat_ctx.firma, kat_ctx.kasa).value;
}

bool przywroc_wersje(long long id)
{
    // Returns false so that each failure below can be told and returned in one statement.
    auto tell = [](const std::string& reason) {
        zapisz_debug("Przywrócenie wersji nieudane: " + reason);
        komunikat_wynik("Nie udało się przywrócić wersji: " + reason);
        return false;
    };
    if (!historia.baza.is_open()) return tell("historia zmian niedostępna");
    // The old bytes are fetched before anything is written, so a version that cannot be read
    // leaves the working files untouched.
    const auto files = historia.baza.files(id);
    if (!files) return tell(files.reason);
    // What is there now stays in the history (a damaged file's bytes too).
    zapisz_wersje_plikow(history::Rodzaj::zapis, false);
    std::string failed;
    int err = 0;
    if (!core::replace_pair(kat_ctx.plik_produkty, files.value->produkty, kat_ctx.plik_menu, files.value->menu, &failed,
                            &err))
        return tell(core::write_error_text(err) + ": " + failed);
    // Read back from the disk and added as a new entry; the restored version keeps its own place
    // in the history.
    zapisz_wersje_plikow(history::Rodzaj::przywrocenie, false);
    return true;
}

namespace {

// The register's newest version whose files are whole: a version recorded from damaged
// files is no way back.
std::optional<history::Wersja> ostatnia_cala_wersja()
{
    if (!historia.baza.is_open() || kat_ctx.firma.empty() || kat_ctx.kasa.empty()) return std::nullopt;
    const auto versions = historia.baza.versions(kat_ctx.firma, kat_ctx.kasa);
    for (const history::Wersja& v : versions.value) {
        // Conversions are passed over before their files are read. Files are then loaded one
        // version at a time, and the search ends at the first undamaged pair.
        if (v.rodzaj == history::rodzaj_text(history::Rodzaj::konwersja)) continue;
        const auto files = historia.baza.files(v.id).value;
        if (files && !find_pair_damage(files->produkty, files->menu)) return v;
        zapisz_debug("Wersja z " + v.czas + " uszkodzona, nie jest proponowana do przywrócenia");
    }
    return std::nullopt;
}

}  // namespace

bool zaproponuj_ostatnia_wersje()
{
    auto v = ostatnia_cala_wersja();
    if (!v) return false;
    // A refusal gives the same false as having nothing to offer, so the caller cannot tell the two
    // apart.
    if (!zapytaj("Przywrócić wersję z " + v->czas + "?")) return false;
    return przywroc_wersje(v->id);
}

namespace {

std::vector<std::string> item_names()
{
    // One element more than `kMaxItem`, so that an item's number is its index; element 0 stays
    // empty.
    std::vector<std::string> names(kMaxItem + 1);
    for (int i = 1; i <= kMaxItem; ++i) names[size_t(i)] = kat.items[size_t(i)].name;
    return names;
}

}  // namespace

OpisyPozycji opisy_kasy()
{
    if (!historia.baza.is_open() || kat_ctx.firma.empty() || kat_ctx.kasa.empty()) return {};
    const std::vector<std::string> names = item_names();
    auto read = historia.baza.descriptions(kat_ctx.firma, kat_ctx.kasa, &names);
    if (!read) zapisz_debug("Historia: opisy pozycji nieczytelne: " + read.reason);
    return std::move(read.value);
}

OpisPozycji opis_pozycji(int nr)
{
    if (!item_exists(nr)) return {};
    // Reads the whole register's descriptions to pick one, so a loop over many items is better
    // served by a single `opisy_kasy` call.
    OpisyPozycji all = opisy_kasy();
    auto it = all.find(nr);
    return it == all.end() ? OpisPozycji{} : it->second;
}

bool zapisz_opis_pozycji(int nr, const OpisPozycji& opis)
{
    if (!item_exists(nr) || kat_ctx.firma.empty() || kat_ctx.kasa.empty()) return false;
    // The item's present name is stored with the description. A closed history is turned into a
    // failure result so that it ends in the same debug line as a failed write.
    const core::Result done = historia.baza.is_open() ? historia.baza.set_description(kat_ctx.firma, kat_ctx.kasa, nr,
                                                                                      kat.items[size_t(nr)].name, opis)
                                                      : core::Result::failure("historia niedostępna");
    if (done) return true;
    zapisz_debug("Historia: opis pozycji " + std::to_string(nr) + " nie zapisany: " + done.reason);
    return false;
}
