// The windows of the history on a year of the full catalogue (the versions a year keeps:
// 1012, four variants in turn, so no two neighbours share their bytes):
//   BM_PriceHistory      "Historia ceny" of one item followed through every version
//   BM_VersionsScreen    the first screen of "Historia zmian": 19 rows, each diffed with
//                        the version before it
// Each beside its floor: the same versions' files only taken out of the store and expanded,
// not read as catalogues.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "support/full_catalogue.h"
#include "catalogue/writer.h"
#include "changes/price_history.h"
#include "history/diff.h"
#include "history/sha256.h"
#include "history/store.h"

namespace {

constexpr int kVersions = 1012;
constexpr int kVariants = 4;
constexpr int kScreenRows = 19;

struct Year {
    std::string dir;
    history::Store store;
    std::vector<history::Wersja> versions;  // newest first
    std::string name;                       // of item 1
    bool ok = false;

    Year()
    {
        char tmpl[] = "/tmp/taryfik-changes-bench-XXXXXX";
        if (!mkdtemp(tmpl)) return;
        dir = tmpl;
        if (!store.open(dir + "/historia.db").ok) return;
        auto k = std::make_unique<Catalogue>();
        fill_full_catalogue(*k);
        name = k->items[1].name;
        struct V {
            std::string skrot, p, m;
        };
        std::vector<V> vs;
        for (int v = 0; v < kVariants; ++v) {
            for (int i = 1 + v; i <= kMaxItem; i += 5)
                if (!k->items[i].name.empty()) k->items[i].price += 0.1;
            std::string p = products_bytes(*k, WriteMode::Edit), m = menu_bytes(*k, WriteMode::Edit);
            vs.push_back({history::sha256_hex(p, m), *history::compress(p), *history::compress(m)});
        }
        ok = store.transaction([&] {
            for (int n = 0; n < kVersions; ++n) {
                char czas[32];
                std::snprintf(czas, sizeof czas, "2025-%02d-%02d %02d:%02d:00", 1 + n / 100 % 12, 1 + n % 28,
                              8 + n % 10, n % 60);
                const V& v = vs[n % kVariants];
                if (store.insert_compressed("Pelny", "Kasa1", czas, "zapis", v.skrot, v.p, v.m).id == 0)
                    return core::Result::failure("");
            }
            return core::Result::success();
        }).ok;
        versions = store.versions("Pelny", "Kasa1");
    }
    ~Year()
    {
        store.close();
        std::error_code ec;
        if (!dir.empty()) std::filesystem::remove_all(dir, ec);
    }
};

Year& year()
{
    static Year y;
    return y;
}

// What the walk cannot avoid: each version's products file out of the store and expanded.
void BM_PriceHistoryFloor(benchmark::State& state)
{
    Year& y = year();
    std::string z, bytes;
    for (auto _ : state)
        for (const auto& w : y.versions) {
            y.store.compressed_files(w.id, &z, nullptr);
            benchmark::DoNotOptimize(history::decompress(z, bytes));
        }
}

void BM_PriceHistory(benchmark::State& state)
{
    Year& y = year();
    if (!y.ok) {
        state.SkipWithError("no history");
        return;
    }
    std::size_t points = 0;
    for (auto _ : state) points = zmiany_ceny(y.store, "Pelny", "Kasa1", false, 1, y.name).size();
    state.counters["points"] = double(points);
}

void BM_VersionsScreenFloor(benchmark::State& state)
{
    Year& y = year();
    for (auto _ : state)
        for (int r = 0; r <= kScreenRows; ++r) benchmark::DoNotOptimize(y.store.files(y.versions[r].id));
}

void BM_VersionsScreen(benchmark::State& state)
{
    Year& y = year();
    for (auto _ : state) {
        // The window keeps each version read; every row compares it with the one before.
        std::vector<history::Snapshot> s;
        for (int r = 0; r <= kScreenRows; ++r) {
            auto f = y.store.files(y.versions[r].id);
            s.push_back(history::snapshot_of_files(f->produkty, f->menu));
        }
        int changed = 0;
        for (int r = 0; r < kScreenRows; ++r) changed += history::changed_prices(history::diff(s[r + 1], s[r]));
        benchmark::DoNotOptimize(changed);
    }
}

BENCHMARK(BM_PriceHistoryFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PriceHistory)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VersionsScreenFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VersionsScreen)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
