// Switching the group mode and the list filter on a catalogue filled to capacity: rebuild
// of the list, write and re-read of the catalogue, redraw, and the paint of what changed in
// the window. Two floors: a plain write and read of the same two files' bytes, without
// building or parsing anything, and painting the page's cells as plain text rectangles.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "paint.h"
#include "scratch_program.h"
#include "plain_files.h"
#include "app/wiring.h"
#include "catalogue/catalogue.h"
#include "support/full_catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "core/files.h"
#include "base/registers.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/filters.h"
#include "window/category.h"
#include "window/rows.h"
#include "base/debug_log.h"
#include "base/messages.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

void open_full_register()
{
    reset_catalogue();
    reset_kasy();
    reset_filtrow();
    ks.kasy[1] = {"Pelna", "Kasa1"};
    ustaw_kase(1);
    fill_full_catalogue(kat);
    zapisz_katalog(WriteMode::Edit);
    wczytaj_katalog();
    buduj_okno();
    // The fullest product page, as the operator looks at it.
    int page = 2;
    for (int p = 3; p <= kListPages; ++p)
        if (row_table.page_rows[p] > row_table.page_rows[page]) page = p;
    emeni_Click(page);
    bench::show(okno_glowne());
}

// A plain write of each file, then a plain read of each: the least the switch's save and
// read of these bytes cost.
void BM_Floor(benchmark::State& state)
{
    open_full_register();
    const std::string p = core::read_file(kat_ctx.plik_produkty).value_or("");
    const std::string m = core::read_file(kat_ctx.plik_menu).value_or("");
    for (auto _ : state) {
        if (!bench::write_plain(kat_ctx.plik_produkty, p) || !bench::write_plain(kat_ctx.plik_menu, m))
            state.SkipWithError("write failed");
        auto rp = core::read_file(kat_ctx.plik_produkty);
        auto rm = core::read_file(kat_ctx.plik_menu);
        if (!rp || !rm) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(rp);
        benchmark::DoNotOptimize(rm);
    }
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond)->Apply(bench::timed);

// The current page's cells on a plain widget, painted whole.
void BM_FloorPaintPage(benchmark::State& state)
{
    open_full_register();
    const int k = lista.biezaca_kategoria;
    auto plain = std::make_unique<bench::PlainList>(*widok_listy(), std::vector<const ui::Surface*>{strona(k)});
    plain->switch_to(0);
    bench::show(plain.get());
    bench::PaintCounter painted;
    for (auto _ : state) {
        plain->pages[0]->update();
        bench::paint_changes();
    }
    bench::report(state, painted);
}
BENCHMARK(BM_FloorPaintPage)->Unit(benchmark::kMillisecond)->Apply(bench::timed);

void BM_GroupModeSwitch(benchmark::State& state)
{
    open_full_register();
    bench::PaintCounter painted;
    int mode = 1;
    for (auto _ : state) {
        ustaw_tryb_grup(mode);
        bench::paint_changes();
        mode = 1 - mode;
        shown_messages().clear();
    }
    bench::report(state, painted);
}
BENCHMARK(BM_GroupModeSwitch)->Unit(benchmark::kMillisecond)->Apply(bench::timed);

void BM_FilterSwitch(benchmark::State& state)
{
    open_full_register();
    bench::PaintCounter painted;
    int answer = 1;
    for (auto _ : state) {
        ui::script().popup_answers.push_back(answer);  // a menu, then "Wszystkie"
        ui::click("filtr4", 0, 1);
        bench::paint_changes();
        answer = answer == 1 ? 3 : 1;
        shown_messages().clear();
        ui::script().popups_shown.clear();
        ui::script().waits.clear();
    }
    bench::report(state, painted);
}
BENCHMARK(BM_FilterSwitch)->Unit(benchmark::kMillisecond)->Apply(bench::timed);

}  // namespace

int main(int argc, char** argv)
{
    bench::ScratchProgram program(argc, argv);
    bench::Medians medians;
    const std::size_t ran = bench::run(argc, argv, medians);
    medians.goal("group-mode switch with its paint", "BM_GroupModeSwitch", 33);
    medians.goal("filter switch with its paint", "BM_FilterSwitch", 33);
    medians.ratio("group-mode switch, paint floor", "BM_GroupModeSwitch", "BM_FloorPaintPage");
    medians.ratio("filter switch, paint floor", "BM_FilterSwitch", "BM_FloorPaintPage");
    medians.ratio("group-mode switch, file floor", "BM_GroupModeSwitch", "BM_Floor");
    medians.ratio("filter switch, file floor", "BM_FilterSwitch", "BM_Floor");
    return medians.exit_code(ran);
}
