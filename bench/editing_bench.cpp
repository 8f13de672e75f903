// Price editing on a catalogue filled to capacity, in the real main window (offscreen):
// a Ctrl-click price step, a modifier-wheel step and the redraw of the edited row.
// Each figure stands beside the floor of one label caption change in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include "app/program_state.h"
#include "app/wiring.h"
#include "catalogue/catalogue.h"
#include "support/full_catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "editing/editing.h"
#include "editing/row_clicks.h"
#include "editing/scrolling.h"
#include "base/debug_log.h"
#include "ui/ui.h"
#include "window/build.h"
#include "window/rows.h"
#include "window/category.h"
#include "window/filters.h"

namespace {

struct Workspace {
    QTemporaryDir dir;
    int page = 2;
    int control = 0;  // a row in the middle of the fullest product page
    int x = 0, y = 0; // the pointer over that row's new-price cell, twips

    Workspace()
    {
        QDir::setCurrent(dir.path());
        qputenv("HOME", dir.path().toUtf8());
        debug_log_reset_for_tests(dir.path().toStdString());
        reset_program_state();
        kat_ctx.tryb_grup = false;
        write_full_register("Firma", "Kasa");
        wczytaj_katalog();
        buduj_okno();
        podlacz_edycje();
        int page = 2;
        for (int p = 3; p <= kListPages; ++p)
            if (lista.page_rows[p] > lista.page_rows[page]) page = p;
        emeni_Click(page);
        this->page = page;
        control = lista.page_row_control[page][lista.page_rows[page] / 2];
        ui::Label& cell = ui::label("enowacena", control);
        x = (cell.x + 2) * ui::kTwips;
        y = (cell.y + 2) * ui::kTwips;
        filtry.tryb_kroku = 1;
        filtry.krok_ceny = 100;
        enazwa_MouseDown(control, 1, 0, 0, 0);
    }
};

Workspace& ws()
{
    static Workspace w;
    return w;
}

void BM_Floor_Caption(benchmark::State& state)
{
    ui::Label& l = ui::label("enowacena", ws().control);
    int k = 0;
    for (auto _ : state) {
        l.caption = (++k & 1) ? "12.00 zł." : "13.00 zł.";
        l.touch();
        benchmark::DoNotOptimize(l.caption.data());
    }
}
BENCHMARK(BM_Floor_Caption);

void BM_PriceStep(benchmark::State& state)
{
    Workspace& w = ws();
    for (auto _ : state) enazwa_MouseDown(w.control, 1, 2, 4000, 0);
}
BENCHMARK(BM_PriceStep)->Unit(benchmark::kMicrosecond);

void BM_WheelStep(benchmark::State& state)
{
    Workspace& w = ws();
    int k = 0;
    for (auto _ : state) ww_MouseWheel(w.page, 2, (++k & 1) ? 120 : -120, w.x, w.y);
}
BENCHMARK(BM_WheelStep)->Unit(benchmark::kMicrosecond);

void BM_RowRedraw(benchmark::State& state)
{
    int n = lista.biezacy_wiersz;
    for (auto _ : state) pokaz_wiersz(n);
}
BENCHMARK(BM_RowRedraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    podlacz_warstwy();  // the layers connected as the program connects them
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
