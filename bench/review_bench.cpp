// The review before sending on a catalogue filled to capacity: the review worked out (the
// catalogue written as the export would save it, read back, compared with the version last
// sent, checked) and its window built and painted. The floor, in the same run, is one read
// of the same bytes by the catalogue reader.
#include <benchmark/benchmark.h>

#include "checked.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "base/debug_log.h"
#include "catalogue/catalogue.h"
#include "support/full_catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/set_pricing.h"
#include "catalogue/writer.h"
#include "core/numbers.h"
#include "changes/review_window.h"
#include "history/diff.h"
#include "server/export_review.h"
#include "ui/ui.h"

namespace {

struct Fixture {
    std::unique_ptr<Catalogue> now = std::make_unique<Catalogue>();
    ExportComparison sent;
    std::string produkty, menu;
};

// The version sent, and the catalogue now with a price change on every `every`-th item.
Fixture& fixture(int every)
{
    static Fixture f[2];
    Fixture& x = f[every == 1 ? 0 : 1];
    if (!x.produkty.empty()) return x;
    fill_full_catalogue(*x.now);
    normalise_sets(*x.now);
    x.produkty = products_bytes(*x.now, WriteMode::Edit);
    x.menu = menu_bytes(*x.now, WriteMode::Edit);
    x.sent.before = history::snapshot_of_files(x.produkty, x.menu);
    x.sent.before_ok = true;
    for (int i = 1; i <= kMaxItem; i += every)
        if (!x.now->items[i].name.empty()) x.now->items[i].new_price = core::to_grosze(x.now->items[i].price * 1.1);
    return x;
}

void BM_ReviewOpen(benchmark::State& state)
{
    Fixture& f = fixture(int(state.range(0)));
    size_t rows = 0;
    for (auto _ : state) {
        history::Review r = przeglad_eksportu(*f.now, f.sent);
        changes::pokaz_przeglad("Przegląd zmian przed wysłaniem - F K", "opis", r, changes::przyciski_wysylki());
        QPixmap shown = ui::surface("eprzeglad").grab();
        benchmark::DoNotOptimize(shown);
        rows = r.prices.size();
    }
    state.counters["price_rows"] = double(rows);
}
BENCHMARK(BM_ReviewOpen)->Arg(5)->Arg(1)->Unit(benchmark::kMillisecond);

// Floor: the reader on the same two files' bytes, once.
void BM_FloorReadCatalogue(benchmark::State& state)
{
    Fixture& f = fixture(5);
    auto k = std::make_unique<Catalogue>();
    for (auto _ : state) {
        std::string_view p = f.produkty, m = f.menu;
        read_catalogue(&p, &m, *k, ReadEnv{});
        benchmark::DoNotOptimize(k->items[1].price);
    }
}
BENCHMARK(BM_FloorReadCatalogue)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir log_dir;
    debug_log_reset_for_tests(log_dir.path().toStdString());  // the log stays in a scratch folder
    ui::reset_for_tests();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench::Checked reporter;
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.exit_code(ran);
}
