// The list of the main window on a catalogue filled to capacity: building the window and its
// pages, switching categories, and redrawing one row. Each figure stands beside a floor
// measured in the same run: the same cells as plain text rectangles, made, touched or
// painted without the ui layer.
#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "paint.h"
#include "app/wiring.h"
#include "base/debug_log.h"
#include "catalogue/catalogue.h"
#include "support/full_catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "app/startup.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"
#include "window/category.h"

namespace {

constexpr const char* kCells[] = {"enazwa",   "enazwb", "ecena",  "enowacena", "erodzaj",  "ecenamax",
                                  "ecenamay", "efirma", "erabat", "ecenamap",  "ecenamaq", "ecenamaz"};

// The full catalogue as the current register's, its files in a scratch folder.
void load_full()
{
    static QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    reset_catalogue();
    reset_shell();
    reset_list_state();
    kat_ctx.tryb_grup = false;  // one row per item: the most rows
    write_full_register("Pełna", "Kasa");
    wczytaj_katalog();
}

void fresh_window()
{
    ui::reset_for_tests();
    reset_okna();
    load_full();
}

void BM_WindowFirstBuild(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        fresh_window();
        state.ResumeTiming();
        buduj_okno();
    }
    state.counters["rows"] = row_table.row_count;
}
BENCHMARK(BM_WindowFirstBuild)->Unit(benchmark::kMillisecond);

void BM_WindowRebuild(benchmark::State& state)
{
    fresh_window();
    buduj_okno();
    for (auto _ : state) buduj_okno();
}
BENCHMARK(BM_WindowRebuild)->Unit(benchmark::kMillisecond);

void BM_PageBuilder(benchmark::State& state)
{
    fresh_window();
    buduj_okno();
    for (auto _ : state) buduj_wiersze();
}
BENCHMARK(BM_PageBuilder)->Unit(benchmark::kMillisecond);

// A cell of the floors below: a text rectangle with its colours, in a plain vector, as the
// least a row's cell can be.
struct PlainCell {
    QRect rect;
    std::string caption;
    ui::Rgb back, fore;
};

// The plain cells of the built rows (a row kind leaves out the cells it does not use).
std::vector<PlainCell> built_cells(int from_row, int to_row)
{
    std::vector<PlainCell> cells;
    for (int n = from_row; n <= to_row; ++n)
        for (const char* name : kCells)
            if (const ui::Label* l = ui::try_label(name, row_control(n)))
                cells.push_back({l->rect(), l->caption, l->back, l->fore});
    return cells;
}

// Floor of the page builder: the same cells made as plain cells, captions and colours
// included, without the ui layer.
void BM_FloorCreateLabels(benchmark::State& state)
{
    fresh_window();
    buduj_okno();
    const std::vector<PlainCell> source = built_cells(1, row_table.row_count);
    for (auto _ : state) {
        std::vector<PlainCell> made;
        made.reserve(source.size());
        for (const PlainCell& c : source) made.push_back({c.rect, c.caption, c.back, c.fore});
        benchmark::DoNotOptimize(made.data());
    }
    state.counters["rows"] = row_table.row_count;
    state.counters["cells"] = double(source.size());
}
BENCHMARK(BM_FloorCreateLabels)->Unit(benchmark::kMillisecond);

// The category switch as the operator waits for it: writes and re-reads the catalogue,
// redraws every row and paints the window's changes (the new page above all).
void BM_CategorySwitch(benchmark::State& state)
{
    fresh_window();
    buduj_okno();
    bench::show(okno_glowne());
    bench::PaintCounter painted;
    int k = 2;
    for (auto _ : state) {
        emeni_Click(k);
        bench::paint_changes();
        k = k == 8 ? 1 : k + 1;
    }
    bench::report(state, painted);
}
BENCHMARK(BM_CategorySwitch)->Unit(benchmark::kMillisecond)->Apply(bench::timed);

// Floor of the switch's paint: the same pages' cells as plain text rectangles on plain
// widgets, the next page shown and painted.
void BM_FloorPaintPage(benchmark::State& state)
{
    fresh_window();
    buduj_okno();
    std::vector<const ui::Surface*> pages;
    for (int k = 1; k <= kStrony; ++k) pages.push_back(strona(k));
    auto plain = std::make_unique<bench::PlainList>(*widok_listy(), pages);
    bench::show(plain.get());
    bench::PaintCounter painted;
    size_t k = 1;
    for (auto _ : state) {
        plain->switch_to(k);
        bench::paint_changes();
        k = (k + 1) % pages.size();
    }
    bench::report(state, painted);
}
BENCHMARK(BM_FloorPaintPage)->Unit(benchmark::kMillisecond)->Apply(bench::timed);

// All rows redrawn as one bulk redraw.
void BM_RedrawAllRows(benchmark::State& state)
{
    fresh_window();
    buduj_okno();
    for (auto _ : state) pokaz_wszystkie_wiersze();
    state.counters["rows"] = row_table.row_count;
}
BENCHMARK(BM_RedrawAllRows)->Unit(benchmark::kMillisecond);

// One row: the current, selected row with its side panel; arg 0 a product row, 1 a set row.
void BM_RedrawOneRow(benchmark::State& state)
{
    fresh_window();
    buduj_okno();
    int n = state.range(0) == 0 ? item_position(12) : slot_position(slot_code(0, 1, 2));
    row_table.row_selected[size_t(n)] = 1;
    lista.biezacy_wiersz = n;
    for (auto _ : state) pokaz_wiersz(n);
}
BENCHMARK(BM_RedrawOneRow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Floor of one row: its plain cells given a caption and a colour, without a lookup.
void BM_FloorTouchOneRow(benchmark::State& state)
{
    fresh_window();
    buduj_okno();
    const int n = item_position(12);
    std::vector<PlainCell> row = built_cells(n, n);
    int k = 0;
    for (auto _ : state) {
        for (PlainCell& c : row) {
            c.caption = (++k & 1) ? "12.50 zł." : "13.50 zł.";
            c.back = ui::rgb(245, 245, k & 255);
        }
        benchmark::DoNotOptimize(row.data());
    }
    state.counters["cells"] = double(row.size());
}
BENCHMARK(BM_FloorTouchOneRow)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    podlacz_warstwy();  // the layers connected as the program connects them
    QTemporaryDir log_dir;
    debug_log_reset_for_tests(log_dir.path().toStdString());  // the log stays in a scratch folder
    bench::Medians medians;
    const std::size_t ran = bench::run(argc, argv, medians);
    medians.goal("category switch with its paint", "BM_CategorySwitch", 16.7);
    medians.ratio("category switch with its paint", "BM_CategorySwitch", "BM_FloorPaintPage");
    medians.ratio("page builder, plain cells", "BM_PageBuilder", "BM_FloorCreateLabels");
    medians.ratio("one product row redrawn, plain cells", "BM_RedrawOneRow/0", "BM_FloorTouchOneRow");
    return medians.exit_code(ran);
}
