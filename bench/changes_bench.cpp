// The windows of the history on the full catalogue, read through the prices each version
// changed, on three histories of one register:
//   /0  a year of twenty saves a day as the thinning leaves it (the last of each day, the
//       last seven days whole)
//   /1  the same year never thinned (7 300 versions)
//   /2  ten thousand versions
// Each save changes a few prices, item 2's among them, so item 2 has a row in every version:
// its "Historia ceny" is the longest there is.
//   BM_PriceHistory/h    "Historia ceny" of item 2
//   BM_VersionsScreen/h  the counts of the first screen of "Historia zmian" (19 rows)
//   BM_PriceHistoryWindow/h  the window "Historia ceny" of item 2 opened to its first paint
//   BM_HistoryWindow/h   the window "Historia zmian" opened to its first paint
//   BM_PriceHistoryWalk  the same "Historia ceny" read from every version's files, as before
//                        the prices were recorded (on the thinned year only: it is linear)
// The histories are made with the versions' files alone, then filled as the first start
// after the update fills them (BM_Fill* report how long that took, off the window's thread).
#include <benchmark/benchmark.h>

#include "checked.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>

#include "app/wiring.h"
#include "base/debug_log.h"
#include "base/history_service.h"
#include "catalogue/catalogue.h"
#include "changes/history_window.h"
#include "paint.h"
#include "ui/ui.h"
#include "catalogue/writer.h"
#include "core/dates.h"
#include "changes/price_history.h"
#include "history/sha256.h"
#include "history/store.h"
#include "support/full_catalogue.h"

namespace {

constexpr int kVariants = 4;
constexpr int kScreenRows = 19;
constexpr int kItem = 2;
// The histories: versions made and whether thinned afterwards.
const std::pair<int, bool> kHistories[] = {{7300, true}, {7300, false}, {10000, false}};

struct History {
    std::string dir;
    history::Store store;
    std::vector<history::Wersja> versions;  // newest first
    std::string name;                       // of the item followed
    double fill_s = 0;
    bool ok = false;

    History(int count, bool thinned)
    {
        char tmpl[] = "/tmp/taryfik-changes-bench-XXXXXX";
        if (!mkdtemp(tmpl)) return;
        dir = tmpl;
        if (!store.open(dir + "/historia.db").ok) return;
        auto k = std::make_unique<Catalogue>();
        fill_full_catalogue(*k);
        name = k->items[kItem].name;
        struct V {
            std::string skrot, p, m;
        };
        std::vector<V> vs;
        const double base = k->items[kItem].price;
        for (int v = 0; v < kVariants; ++v) {
            // Each variant: item 2 at a price of its own and three other items changed.
            k->items[kItem].price = base + 0.1 * v;
            for (int i = 10 + 3 * v; i < 13 + 3 * v; ++i) k->items[i].price += 0.1;
            std::string p = products_bytes(*k, WriteMode::Edit), m = menu_bytes(*k, WriteMode::Edit);
            vs.push_back({history::sha256_hex(p, m), *history::compress(p), *history::compress(m)});
        }
        const core::Day today = core::today();
        ok = store
                 .transaction([&] {
                     for (int n = 0; n < count; ++n) {
                         // The year up to yesterday, the saves of a day from 8:00 a minute apart.
                         const int per_day = (count + 364) / 365;
                         char clock[16];
                         std::snprintf(clock, sizeof clock, " %02d:%02d:00", 8 + n % per_day / 60, n % per_day % 60);
                         const std::string czas = core::date_to_text(today - 365 + n / per_day) + clock;
                         const V& v = vs[n % kVariants];
                         if (store.insert_compressed("Pelny", "Kasa1", czas, "zapis", v.skrot, v.p, v.m).id == 0)
                             return core::Result::failure("");
                     }
                     return core::Result::success();
                 })
                 .ok;
        const auto t = std::chrono::steady_clock::now();
        ok = ok && store.fill_prices().value == count && store.prices_complete("Pelny", "Kasa1").value;
        fill_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
        ok = ok && (!thinned || store.thin(today).value > 0) && store.prices_complete("Pelny", "Kasa1").value;
        versions = store.versions("Pelny", "Kasa1").value;
    }
    ~History()
    {
        store.close();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

History& history_of(int index)
{
    static std::unique_ptr<History> h[std::size(kHistories)];
    if (!h[index]) h[index] = std::make_unique<History>(kHistories[index].first, kHistories[index].second);
    return *h[index];
}

void BM_Fill(benchmark::State& state)
{
    History& h = history_of(int(state.range(0)));
    if (!h.ok) {
        state.SkipWithError("no history");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(h.ok);
    state.counters["versions"] = double(h.versions.size());
    state.counters["fill_s"] = h.fill_s;
}

void BM_PriceHistory(benchmark::State& state)
{
    History& h = history_of(int(state.range(0)));
    if (!h.ok) {
        state.SkipWithError("no history");
        return;
    }
    std::size_t points = 0;
    for (auto _ : state) points = zmiany_ceny(h.store, "Pelny", "Kasa1", false, kItem, h.name).value.size();
    if (points == 0) state.SkipWithError("no line");
    state.counters["points"] = double(points);
}

void BM_PriceHistoryWalk(benchmark::State& state)
{
    History& h = history_of(0);
    if (!h.ok) {
        state.SkipWithError("no history");
        return;
    }
    std::size_t points = 0;
    for (auto _ : state) points = zmiany_ceny_z_wersji(h.store, "Pelny", "Kasa1", false, kItem, h.name).value.size();
    if (points == 0) state.SkipWithError("no line");
    state.counters["points"] = double(points);
}

void BM_VersionsScreen(benchmark::State& state)
{
    History& h = history_of(int(state.range(0)));
    if (!h.ok) {
        state.SkipWithError("no history");
        return;
    }
    for (auto _ : state) {
        int changed = 0;
        for (int r = 0; r < kScreenRows; ++r) changed += h.store.prices_changed(h.versions[r].id).value;
        if (changed <= 0) state.SkipWithError("no counts");
        benchmark::DoNotOptimize(changed);
    }
}

// The program's state over the history: its register's files in the history's folder, its
// history open on that file.
bool open_in_program(History& h)
{
    zamknij_historie();
    ui::reset_for_tests();
    QDir::setCurrent(QString::fromStdString(h.dir));
    debug_log_reset_for_tests(h.dir);
    if (!write_full_register("Pelny", "Kasa1")) return false;
    otworz_historie();
    return historia.baza.is_open();
}

void painted_window()
{
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    bench::paint_changes();
}

void BM_PriceHistoryWindow(benchmark::State& state)
{
    History& h = history_of(int(state.range(0)));
    if (!h.ok || !open_in_program(h)) {
        state.SkipWithError("no history");
        return;
    }
    bench::PaintCounter painted;
    for (auto _ : state) {
        historia_ceny(false, kItem);
        painted_window();
        state.PauseTiming();
        if (historia_ceny_okno.zmiany.empty()) state.SkipWithError("no line");
        historia_ceny_zamknij();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["points"] = double(historia_ceny_okno.zmiany.size());
    bench::report(state, painted);
}

void BM_HistoryWindow(benchmark::State& state)
{
    History& h = history_of(int(state.range(0)));
    if (!h.ok || !open_in_program(h)) {
        state.SkipWithError("no history");
        return;
    }
    bench::PaintCounter painted;
    for (auto _ : state) {
        historia_zmian();
        painted_window();
        state.PauseTiming();
        if (okno_historii.wersje.size() < h.versions.size()) state.SkipWithError("versions missing");
        historia_zamknij();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    bench::report(state, painted);
}

BENCHMARK(BM_Fill)->DenseRange(0, 2)->Iterations(1);
BENCHMARK(BM_PriceHistory)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VersionsScreen)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceHistoryWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceHistoryWindow)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Apply(bench::timed);
BENCHMARK(BM_HistoryWindow)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->Apply(bench::timed);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    podlacz_warstwy();  // the layers connected as the program connects them
    const int rc = bench::checked_main(argc, argv);
    zamknij_historie();
    ui::reset_for_tests();
    return rc;
}
