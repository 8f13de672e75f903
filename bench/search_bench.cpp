// The search list on a catalogue filled to capacity: one keystroke in the search box, the
// list matched again and the window's changed cells painted. Its floor paints the window's
// cells whole as plain text rectangles, without matching anything.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "paint.h"
#include "scratch_program.h"
#include "app/wiring.h"
#include "base/debug_log.h"
#include "base/registers.h"
#include "catalogue/catalogue.h"
#include "catalogue/reader.h"
#include "catalogue/writer.h"
#include "changes/search_window.h"
#include "support/full_catalogue.h"
#include "ui/ui.h"
#include "window/build.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

namespace {

void open_search()
{
    reset_catalogue();
    reset_kasy();
    ks.kasy[1] = {"Pelna", "Kasa1"};
    ustaw_kase(1);
    fill_full_catalogue(kat);
    zapisz_katalog(WriteMode::Edit);
    wczytaj_katalog();
    buduj_okno();
    bench::show(okno_glowne());
    szukaj_otworz();
    bench::show(ui::find_surface("eszukaj"));
}

// What the operator types, a key at a time: words, a number, a key taken back.
std::vector<std::string> keystrokes()
{
    std::vector<std::string> out;
    for (const std::string word : {"zestaw", "pozycja 12", "żurek", "999"})
        for (size_t n = 1; n <= word.size(); ++n) out.push_back(word.substr(0, n));
    out.push_back("99");
    return out;
}

void BM_SearchKeystroke(benchmark::State& state)
{
    open_search();
    const std::vector<std::string> keys = keystrokes();
    ui::TextBox& box = ui::text_box("eszukaj_tekst");
    bench::PaintCounter painted;
    size_t k = 0;
    for (auto _ : state) {
        box.set_value(keys[k++ % keys.size()]);
        szukaj_wpisano();
        bench::paint_changes();
    }
    bench::report(state, painted);
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond)->Apply(bench::timed);

// The search window's cells, filled as a keystroke leaves them, painted whole on a plain widget.
void BM_FloorSearchPaint(benchmark::State& state)
{
    open_search();
    ui::text_box("eszukaj_tekst").set_value("z");
    szukaj_wpisano();
    bench::paint_changes();
    auto plain = std::make_unique<bench::PlainPage>(*ui::find_surface("eszukaj"));
    bench::show(plain.get());
    bench::PaintCounter painted;
    for (auto _ : state) {
        plain->update();
        bench::paint_changes();
    }
    bench::report(state, painted);
}
BENCHMARK(BM_FloorSearchPaint)->Unit(benchmark::kMillisecond)->Apply(bench::timed);

}  // namespace

int main(int argc, char** argv)
{
    bench::ScratchProgram program(argc, argv);
    bench::Medians medians;
    const std::size_t ran = bench::run(argc, argv, medians);
    medians.goal("search keystroke with its paint", "BM_SearchKeystroke", 16.7);
    medians.ratio("search keystroke, paint floor", "BM_SearchKeystroke", "BM_FloorSearchPaint");
    return medians.exit_code(ran);
}
