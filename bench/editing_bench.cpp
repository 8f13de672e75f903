// Price editing on a catalogue filled to capacity, in the real main window (offscreen):
// a Ctrl-click price step, a price typed into the box over the "Nowa" cell (Enter to painted
// row), a modifier-wheel step and the redraw of the edited row, each with the paint of what
// it changed. Floor in the same run: the row's cells painted as plain text rectangles on a
// plain widget.
#include <benchmark/benchmark.h>

#include <memory>

#include "paint.h"
#include <QApplication>
#include <QKeyEvent>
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
#include "editing/typed_price.h"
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
    int control = 0;   // a row of the fullest product page
    int x = 0, y = 0;  // the pointer over that row's new-price cell, twips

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
            if (row_table.page_rows[p] > row_table.page_rows[page]) page = p;
        emeni_Click(page);
        this->page = page;
        // The lowest row on screen with the page at its top, so that its paint is seen.
        const int bottom = widok_listy()->height();
        for (int r = 0; r < row_table.page_rows[page]; ++r) {
            const ui::Label& l = ui::label("enazwa", row_table.page_row_control[page][r]);
            if (l.y + l.h > bottom) break;
            control = row_table.page_row_control[page][r];
        }
        ui::Label& cell = ui::label("enowacena", control);
        x = (cell.x + 2) * ui::kTwips;
        y = (cell.y + 2) * ui::kTwips;
        filtry.tryb_kroku = 1;
        filtry.krok_ceny = 100;
        enazwa_MouseDown(control, 1, 0, 0, 0);
        bench::show(okno_glowne());
    }
};

Workspace& ws()
{
    static Workspace w;
    return w;
}

void BM_PriceStep(benchmark::State& state)
{
    Workspace& w = ws();
    bench::PaintCounter painted;
    for (auto _ : state) {
        enazwa_MouseDown(w.control, 1, 2, 4000, 0);
        bench::paint_changes();
    }
    bench::report(state, painted);
}
BENCHMARK(BM_PriceStep)->Unit(benchmark::kMicrosecond)->Apply(bench::timed);

// Enter in the open price box to the painted row: the price read, stored (with its undo
// record), the box closed and the row drawn. Opening the box and typing stand outside.
void BM_TypedPrice(benchmark::State& state)
{
    Workspace& w = ws();
    const int n = control_position(w.control);
    int k = 0;
    bench::PaintCounter counter;
    long paints = 0;  // of the timed part only
    double pixels = 0;
    for (auto _ : state) {
        state.PauseTiming();
        wpisz_cene_wiersza(n);
        auto* box = dynamic_cast<ui::TextBox*>(ui::find_widget("ewpis"));
        box->setText((++k & 1) ? "12,40" : "13.60");
        bench::paint_changes();
        const long p0 = counter.paints;
        const double px0 = counter.pixels;
        state.ResumeTiming();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
        QApplication::sendEvent(box, &enter);
        bench::paint_changes();
        state.PauseTiming();
        paints += counter.paints - p0;
        pixels += counter.pixels - px0;
        state.ResumeTiming();
    }
    state.counters["paints"] = benchmark::Counter(double(paints), benchmark::Counter::kAvgIterations);
    state.counters["painted_px"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TypedPrice)->Unit(benchmark::kMicrosecond)->Apply(bench::timed);

// Floor of the price step's paint: the row's cells repainted on a plain copy of the page.
void BM_FloorPaintRow(benchmark::State& state)
{
    Workspace& w = ws();
    auto plain = std::make_unique<bench::PlainList>(*widok_listy(), std::vector<const ui::Surface*>{strona(w.page)});
    plain->switch_to(0);
    bench::show(plain.get());
    const ui::Label& cell = ui::label("enazwa", w.control);
    const QRect row(0, cell.y, plain->pages[0]->width(), cell.h);
    bench::PaintCounter painted;
    for (auto _ : state) {
        plain->pages[0]->update(row);
        bench::paint_changes();
    }
    bench::report(state, painted);
}
BENCHMARK(BM_FloorPaintRow)->Unit(benchmark::kMicrosecond)->Apply(bench::timed);

void BM_WheelStep(benchmark::State& state)
{
    Workspace& w = ws();
    int k = 0;
    bench::PaintCounter painted;
    for (auto _ : state) {
        ww_MouseWheel(w.page, 2, (++k & 1) ? 120 : -120, w.x, w.y);
        bench::paint_changes();
    }
    bench::report(state, painted);
}
BENCHMARK(BM_WheelStep)->Unit(benchmark::kMicrosecond)->Apply(bench::timed);

// The row drawn again with nothing changed: compared, nothing painted.
void BM_RowRedraw(benchmark::State& state)
{
    int n = lista.biezacy_wiersz;
    bench::PaintCounter painted;
    for (auto _ : state) {
        pokaz_wiersz(n);
        bench::paint_changes();
    }
    bench::report(state, painted);
}
BENCHMARK(BM_RowRedraw)->Unit(benchmark::kMicrosecond)->Apply(bench::timed);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    podlacz_warstwy();  // the layers connected as the program connects them
    bench::Medians medians;
    const std::size_t ran = bench::run(argc, argv, medians);
    medians.goal("price step, click to painted row", "BM_PriceStep", 1000);
    medians.ratio("price step, paint floor", "BM_PriceStep", "BM_FloorPaintRow");
    medians.goal("typed price, Enter to painted row", "BM_TypedPrice", 1000);
    medians.ratio("typed price, paint floor", "BM_TypedPrice", "BM_FloorPaintRow");
    return medians.exit_code(ran);
}
