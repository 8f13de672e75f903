// Read and write of a catalogue filled to capacity, each beside its floor measured in the
// same run: the same bytes read into memory and touched once, or written once.
// After the runs the medians and the ratios to the floors are printed.
#include <benchmark/benchmark.h>

#include "checked.h"
#include "plain_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/wiring.h"
#include "catalogue/catalogue.h"
#include "support/full_catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "core/files.h"
#include "history/store.h"
#include "base/debug_log.h"

namespace {

std::string g_dir;  // temporary working folder with the catalogue files

void prepare_workspace()
{
    char tmpl[] = "/tmp/taryfik-bench-XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    g_dir = tmpl;
    if (chdir(g_dir.c_str()) != 0) std::exit(1);
    debug_log_reset_for_tests(g_dir);
    reset_catalogue();
    if (!write_full_register("Pelny", "Kasa1")) {
        std::fprintf(stderr, "cannot write the catalogue into %s\n", g_dir.c_str());
        std::exit(1);
    }
    // Every photo link names a file, as in a workspace in use.
    std::filesystem::create_directories(g_dir + "/Potrawy");
    for (const auto& it : kat.items)
        if (!it.photo_link.empty()) core::write_file_atomic(it.photo_link, "");
    // In use the photo folder was filled long before: dated an hour back, its listing is kept
    // from one read to the next, as in a run. Just written, every read would list it again.
    struct timespec old[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    if (utimensat(AT_FDCWD, (g_dir + "/Potrawy").c_str(), old, 0) != 0) {
        std::perror("utimensat");
        std::exit(1);
    }
}

// Every byte looked at once, as fast as the C library scans memory (a summing loop is
// vectorized by some build types only, which made the floor depend on the build).
void touch(const std::string& bytes) { benchmark::DoNotOptimize(std::memchr(bytes.data(), '\x01', bytes.size())); }

void BM_ReadFloor(benchmark::State& state)
{
    for (auto _ : state) {
        auto p = core::read_file(kat_ctx.plik_produkty);
        auto m = core::read_file(kat_ctx.plik_menu);
        if (!p || !m) state.SkipWithError("files missing");
        touch(*p);
        touch(*m);
    }
}

void BM_Read(benchmark::State& state)
{
    for (auto _ : state) {
        debug_log_reset_for_tests(g_dir);  // each read starts a new debug log, as a run does
        wczytaj_katalog();
        benchmark::DoNotOptimize(kat.highest_item);
    }
    if (kat.highest_item != kMaxItem) state.SkipWithError("catalogue not read whole");
}

// The parse alone, on bytes in memory, without the photo checks and the debug log.
void BM_ReadParse(benchmark::State& state)
{
    std::string p = *core::read_file(kat_ctx.plik_produkty);
    std::string m = *core::read_file(kat_ctx.plik_menu);
    std::string_view pv(p), mv(m);
    auto k = std::make_unique<Catalogue>();
    for (auto _ : state) {
        read_catalogue(&pv, &mv, *k, ReadEnv{});
        benchmark::DoNotOptimize(k->highest_item);
    }
}

// The same bytes written plainly to both files: the least a write of them costs.
void BM_WriteFloor(benchmark::State& state)
{
    std::string p = products_bytes(kat, WriteMode::Edit);
    std::string m = menu_bytes(kat, WriteMode::Edit);
    for (auto _ : state)
        if (!bench::write_plain(kat_ctx.plik_produkty, p) || !bench::write_plain(kat_ctx.plik_menu, m))
            state.SkipWithError("write failed");
}

// The same bytes replaced as a save replaces them (temporary file, fsync, rename): the part
// of a save that keeps a crash from leaving half a file.
void BM_WriteAtomic(benchmark::State& state)
{
    std::string p = products_bytes(kat, WriteMode::Edit);
    std::string m = menu_bytes(kat, WriteMode::Edit);
    for (auto _ : state) {
        bool ok = core::write_file_atomic(kat_ctx.plik_produkty, p);
        ok = core::write_file_atomic(kat_ctx.plik_menu, m) && ok;
        if (!ok) state.SkipWithError("write failed");
    }
}

void BM_Write(benchmark::State& state)
{
    for (auto _ : state)
        if (!zapisz_katalog(WriteMode::Edit)) state.SkipWithError("write failed");
}

// The history's part of a save. Unchanged: the files' bytes compared with the last ones
// recorded, kept in memory. Changed: both files compressed and one durable insert (the
// bytes alternate between two versions, so each save differs from the latest).
history::Store& bench_store()
{
    static history::Store store;
    if (!store.is_open() && !store.open(g_dir + "/historia.db").ok) std::exit(1);
    return store;
}

void BM_HistoryUnchanged(benchmark::State& state)
{
    std::string p = products_bytes(kat, WriteMode::Edit);
    std::string m = menu_bytes(kat, WriteMode::Edit);
    history::Store& store = bench_store();
    store.record_version("Pelny", "Kasa1", history::Rodzaj::zapis, p, m);
    for (auto _ : state) {
        bool same = store.same_as_last("Pelny", "Kasa1", p, m);
        if (!same) state.SkipWithError("not the same");
        benchmark::DoNotOptimize(same);
    }
}

void BM_HistoryChanged(benchmark::State& state)
{
    std::string p[2] = {products_bytes(kat, WriteMode::Edit), products_bytes(kat, WriteMode::Edit)};
    std::string m = menu_bytes(kat, WriteMode::Edit);
    p[1].insert(p[1].size() / 2, "~");
    history::Store& store = bench_store();
    // Kept from one repetition to the next, so that every save differs from the latest.
    static int n = 0;
    for (auto _ : state)
        if (!store.record_version("Pelny", "Kasa1", history::Rodzaj::zapis, p[++n % 2], m).added)
            state.SkipWithError("not recorded");
}

// The formatting of both files alone, in memory, without the writes (for profiling).
void BM_WriteFormat(benchmark::State& state)
{
    for (auto _ : state) {
        std::string p = products_bytes(kat, WriteMode::Edit);
        std::string m = menu_bytes(kat, WriteMode::Edit);
        benchmark::DoNotOptimize(p.data());
        benchmark::DoNotOptimize(m.data());
    }
}

BENCHMARK(BM_ReadFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Read)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadParse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFloor)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteAtomic)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Write)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteFormat)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryUnchanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HistoryChanged)->Unit(benchmark::kMicrosecond);

// Keeps the median of each benchmark for the ratio lines.
class MedianReporter : public bench::Checked {
public:
    std::map<std::string, double> medians;  // run name -> real time, in the benchmark's unit
    std::map<std::string, double> cpu;      // run name -> CPU time

    void ReportRuns(const std::vector<Run>& runs) override
    {
        Checked::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const bool single = r.run_type == Run::RT_Iteration && !medians.count(r.run_name.function_name);
            if (median || single) {
                medians[r.run_name.function_name] = r.GetAdjustedRealTime();
                cpu[r.run_name.function_name] = r.GetAdjustedCPUTime();
            }
        }
    }
};

}  // namespace

int main(int argc, char** argv)
{
    podlacz_warstwy();  // the layers connected as the program connects them
    // Medians of several repetitions unless the caller asks otherwise.
    std::vector<char*> args(argv, argv + argc);
    bool reps = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0) reps = true;
    std::string rep_arg = "--benchmark_repetitions=9";
    std::string agg_arg = "--benchmark_report_aggregates_only=true";
    // Repetitions of the benchmarks and their floors interleaved, so a change in the machine's
    // load (fsync times above all) reaches both alike.
    std::string mix_arg = "--benchmark_enable_random_interleaving=true";
    if (!reps) {
        args.push_back(rep_arg.data());
        args.push_back(agg_arg.data());
        args.push_back(mix_arg.data());
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;

    prepare_workspace();
    MedianReporter reporter;
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    auto ratio = [&](const char* what, const char* run, const char* floor, double target) {
        auto r = reporter.medians.find(run);
        auto f = reporter.medians.find(floor);
        if (r == reporter.medians.end() || f == reporter.medians.end() || f->second <= 0) return;
        double x = r->second / f->second;
        if (target > 0)
            std::printf("%s: median %.0f us, floor %.0f us, ratio %.2fx (target %gx) %s\n", what, r->second, f->second,
                        x, target, x <= target ? "ok" : "OVER");
        else
            std::printf("%s: median %.0f us, floor %.0f us, ratio %.2fx\n", what, r->second, f->second, x);
    };
    std::printf("\n");
    ratio("read", "BM_Read", "BM_ReadFloor", 10);
    ratio("read, parse only", "BM_ReadParse", "BM_ReadFloor", 10);
    ratio("write", "BM_Write", "BM_WriteFloor", 0);
    // The write's goal is in CPU time: the two fsync calls are the disk's, and the floor makes them too.
    if (reporter.cpu.count("BM_Write") && reporter.cpu.count("BM_WriteFloor") && reporter.cpu["BM_WriteFloor"] > 0) {
        const double x = reporter.cpu["BM_Write"] / reporter.cpu["BM_WriteFloor"];
        std::printf("write, CPU: median %.0f us, floor %.0f us, ratio %.2fx (target 5x) %s\n", reporter.cpu["BM_Write"],
                    reporter.cpu["BM_WriteFloor"], x, x <= 5 ? "ok" : "OVER");
    }
    ratio("atomic replace of both files", "BM_WriteAtomic", "BM_WriteFloor", 0);
    ratio("history, unchanged save, to the atomic replace", "BM_HistoryUnchanged", "BM_WriteAtomic", 0.1);
    ratio("history, changed save, to the atomic replace", "BM_HistoryChanged", "BM_WriteAtomic", 10);

    std::error_code ec;
    std::filesystem::remove_all(g_dir, ec);
    return reporter.exit_code(ran);
}
