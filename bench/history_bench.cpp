// A year of daily use of the full catalogue in the history: a hundred saves a day, each a
// different version, one transaction per simulated day, then the start's thinning of the
// next day. Versions come from a few precompressed variants, so the figure is the store's
// own: the file's size after the year (target: under 60 MB) and the time of one day.
// Then a year never thinned (twenty saves a day), thinned as the running editor does it, off
// its thread, while saves go on: how long a save waits meanwhile.
#include <benchmark/benchmark.h>

#include "checked.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "support/full_catalogue.h"
#include "catalogue/writer.h"
#include "core/dates.h"
#include "history/sha256.h"
#include "history/store.h"
#include "base/debug_log.h"
#include "base/history_service.h"

namespace {

// Two benchmarks fill a history database in their own temporary folder with versions taken in turn
// from a few prepared variants. The first drives a local store through a simulated year and then
// measures the closed file. The second fills a year through a local store, hands the file to the
// global history service, and times saves before and during the background thinning. Both pass
// results out of the loop in plain variables, for the counters and printed lines.
constexpr int kDays = 365;
constexpr int kSavesPerDay = 100;
constexpr int kVariants = 4;
constexpr int kExportEvery = 7;  // days; an export's version is kept for good
constexpr double kTargetMb = 60;

// One ready version: the hash of the plain texts, both texts compressed, and their joint
// uncompressed size, which is only printed.
struct Variant {
    std::string skrot, produkty_z, menu_z;
    std::size_t raw = 0;
};

std::vector<Variant> variants()
{
    std::vector<Variant> out;
    auto k = std::make_unique<Catalogue>();
    fill_full_catalogue(*k);
    // The rises add up, since one catalogue is reused: variant 0 raises items 1, 6, 11..., variant
    // 1 then raises 2, 7, 12... on top of that.
    for (int v = 0; v < kVariants; ++v) {
        // A price rise on every fifth item: each variant differs from the others all over.
        for (int i = 1 + v; i <= kMaxItem; i += 5)
            if (!k->items[i].name.empty()) k->items[i].price += 0.1;
        std::string p = products_bytes(*k, WriteMode::Edit), m = menu_bytes(*k, WriteMode::Edit);
        out.push_back({history::sha256_hex(p, m), *history::compress(p), *history::compress(m), p.size() + m.size()});
    }
    return out;
}

// Saves are six minutes apart from 08:00 and strictly increasing: save 57 gives 13:42:57, and 100,
// used for the export, gives 18:00:40. The hour stays valid for saves below 160.
std::string time_of(core::Day d, int save)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", 8 + save / 10, (save % 10) * 6, save % 60);
    return core::date_to_text(d) + buf;
}

// Counts SQLite's side files too, as recent pages may still be in the WAL. A file that does not
// exist sets the error code and adds nothing.
long long footprint(const std::string& db)
{
    long long total = 0;
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        auto n = std::filesystem::file_size(db + suffix, ec);
        if (!ec) total += static_cast<long long>(n);
    }
    return total;
}

// The single iteration covers the whole year, so the reported time is that of 365 days together;
// divide it to get one day.
void BM_HistoryYear(benchmark::State& state)
{
    const auto vs = variants();
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char tmpl[] = "/tmp/taryfik-history-bench-XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("mkdtemp");
        return;
    }
    const std::string dir = tmpl, db = dir + "/historia.db";
    double mb = 0, kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(db);
        history::Store store;
        if (!store.open(db).ok) {
            state.SkipWithError("open failed");
            break;
        }
        state.ResumeTiming();
        const core::Day first = core::make_day(2025, 1, 1);
        // Runs on across days, so neighbouring saves always differ: a day ends on variant 3 and
        // the next begins on variant 0.
        int n = 0;
        for (int day = 0; day < kDays; ++day) {
            const core::Day d = first + day;
            store.thin(d);
            bool ok =
                store
                    .transaction([&] {
                        long long last = 0;
                        for (int s = 0; s < kSavesPerDay; ++s, ++n) {
                            const Variant& v = vs[n % kVariants];
                            last = store
                                       .insert_compressed("Pelny", "Kasa1", time_of(d, s), "zapis", v.skrot,
                                                          v.produkty_z, v.menu_z)
                                       .id;
                            // An id of 0 means the insert failed; the failure returned here makes
                            // ok false for the day.
                            if (last == 0) return core::Result::failure("");
                        }
                        if (day % kExportEvery == 0) {
                            // n is already past the day's last save, so n - 1 picks that save's
                            // variant: the export carries the same content as the newest version.
                            const Variant& v = vs[(n - 1) % kVariants];
                            long long sent = store
                                                 .insert_compressed("Pelny", "Kasa1", time_of(d, kSavesPerDay),
                                                                    "eksport", v.skrot, v.produkty_z, v.menu_z)
                                                 .id;
                            // The handover refers to the exported version by its id, so the insert
                            // has to come first.
                            if (sent == 0 || store.record_handover("Pelny", "Kasa1", history::kEksport, history::kOk,
                                                                   "", sent, time_of(d, kSavesPerDay))
                                                     .id == 0)
                                return core::Result::failure("");
                        }
                        return core::Result::success();
                    })
                    .ok;
            if (!ok) {
                // The break leaves only the loop over days; the final thinning, the count and the
                // close below still run.
                state.SkipWithError("day not recorded");
                break;
            }
        }
        store.thin(first + kDays);
        kept = static_cast<double>(store.versions("Pelny", "Kasa1").value.size());
        // Versions are counted while the store is open, the size is taken after closing, when
        // SQLite normally folds the WAL into the main file.
        store.close();
        mb = footprint(db) / 1e6;
    }
    state.counters["MB"] = mb;
    state.counters["versions"] = kept;
    std::printf("\none version: %zu KB raw, %zu KB compressed\n", vs[0].raw / 1024,
                (vs[0].produkty_z.size() + vs[0].menu_z.size()) / 1024);
    std::printf("a year of daily use: %.1f MB on disk, %.0f versions kept (target under %.0f MB) %s\n", mb, kept,
                kTargetMb, mb < kTargetMb ? "ok" : "OVER");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

BENCHMARK(BM_HistoryYear)->Unit(benchmark::kSecond)->Iterations(1);

double ms_since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t).count();
}

// A save every 20 ms, as the editor records one (compressed, written, committed and
// checkpointed), two variants in turn: the time of each, in ms.
std::vector<double> saves(const std::vector<history::Pliki>& files, const std::function<bool()>& go_on)
{
    // The condition is asked before each save, so the result is empty if it is false at once.
    // files must not be empty, because its size is the divisor below.
    std::vector<double> out;
    for (size_t n = 0; go_on(); ++n) {
        const history::Pliki& f = files[n % files.size()];
        auto t = std::chrono::steady_clock::now();
        historia.baza.record_version("Pelny", "Kasa1", history::Rodzaj::zapis, f.produkty, f.menu);
        // Taken before the sleep, so the pause is not part of the figure.
        out.push_back(ms_since(t));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Callers rely on the ascending order: the last element is the longest save, the middle one
    // the median.
    std::sort(out.begin(), out.end());
    return out;
}

void BM_ThinningBesideSaves(benchmark::State& state)
{
    constexpr int kSaves = 20;
    const auto vs = variants();
    char tmpl[] = "/tmp/taryfik-thinning-bench-XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("mkdtemp");
        return;
    }
    const std::string dir = tmpl, db = dir + "/historia.db";
    double thinning_s = 0, alone_max = 0, beside_max = 0, beside_median = 0, beside_n = 0, left = 0, mb_before = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(db);
        const core::Day today = core::today();
        {
            // The block ends this store's life before the file is measured and the global service
            // opens it.
            history::Store store;
            if (!store.open(db).ok) {
                state.SkipWithError("open failed");
                break;
            }
            int n = 0;
            for (core::Day d = today - kDays; d < today; ++d)
                store.transaction([&] {
                    for (int s = 0; s < kSaves; ++s, ++n) {
                        const Variant& v = vs[n % kVariants];
                        store.insert_compressed("Pelny", "Kasa1", time_of(d, s), "zapis", v.skrot, v.produkty_z,
                                                v.menu_z);
                    }
                    return core::Result::success();
                });
        }
        mb_before = footprint(db) / 1e6;
        if (!historia.baza.open(db).ok) {
            state.SkipWithError("open failed");
            break;
        }
        std::vector<history::Pliki> files;
        // record_version compresses for itself, so it is given plain texts again.
        for (int v = 0; v < 2; ++v)
            files.push_back({*history::decompress(vs[v].produkty_z), *history::decompress(vs[v].menu_z)});
        int k = 0;
        // Exactly twenty saves with no thinning running, as the baseline; the list cannot be
        // empty, so back() is valid.
        auto alone = saves(files, [&] { return k++ < 20; });
        alone_max = alone.back();
        state.ResumeTiming();
        auto t = std::chrono::steady_clock::now();
        // The thinning must be started before the loop that polls it. The measured time can
        // overrun its end by one save and its 20 ms pause.
        przerzedz_historie();
        auto beside = saves(files, [] { return przerzedzanie_historii_trwa(); });
        thinning_s = ms_since(t) / 1000;
        state.PauseTiming();
        beside_n = double(beside.size());
        // A thinning that ends before the first poll leaves no saves to take figures from.
        beside_max = beside.empty() ? 0 : beside.back();
        beside_median = beside.empty() ? 0 : beside[beside.size() / 2];
        // Counts the whole store, so it also covers what the two rounds of saves added to the 7300
        // filled in.
        left = double(historia.baza.versions("Pelny", "Kasa1").value.size());
        zamknij_historie();
        state.ResumeTiming();
    }
    state.counters["thinning_s"] = thinning_s;
    state.counters["save_max_ms"] = beside_max;
    std::printf("\na year never thinned: %.0f versions, %.1f MB; thinned off the window's thread in %.2f s, %.0f "
                "versions left\n",
                double(kDays * kSaves), mb_before, thinning_s, left);
    std::printf(
        "a save meanwhile (%.0f of them): median %.1f ms, longest %.1f ms; without the thinning: longest %.1f ms\n",
        beside_n, beside_median, beside_max, alone_max);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

BENCHMARK(BM_ThinningBesideSaves)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    // What the history service logs goes to a scratch folder, not the home folder.
    char tmpl[] = "/tmp/taryfik-history-log-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    // Set before any benchmark runs, so that the first logged line already goes there.
    debug_log_reset_for_tests(tmpl);
    const int rc = bench::checked_main(argc, argv);
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    return rc;
}
