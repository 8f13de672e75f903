// Switching the group mode and the list filter on a catalogue filled to capacity: rebuild
// of the list, write and re-read of the catalogue, redraw. The floor writes and reads the
// same two files' bytes without building or parsing anything.
#include <benchmark/benchmark.h>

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
}

void BM_Floor(benchmark::State& state)
{
    open_full_register();
    std::string p = core::read_file(kat_ctx.plik_produkty).value_or("");
    std::string m = core::read_file(kat_ctx.plik_menu).value_or("");
    for (auto _ : state) {
        core::write_file_atomic(kat_ctx.plik_produkty, p);
        core::write_file_atomic(kat_ctx.plik_menu, m);
        benchmark::DoNotOptimize(core::read_file(kat_ctx.plik_produkty));
        benchmark::DoNotOptimize(core::read_file(kat_ctx.plik_menu));
    }
}
BENCHMARK(BM_Floor)->Unit(benchmark::kMillisecond);

void BM_GroupModeSwitch(benchmark::State& state)
{
    open_full_register();
    int mode = 1;
    for (auto _ : state) {
        ustaw_tryb_grup(mode);
        mode = 1 - mode;
        shown_messages().clear();
    }
}
BENCHMARK(BM_GroupModeSwitch)->Unit(benchmark::kMillisecond);

void BM_FilterSwitch(benchmark::State& state)
{
    open_full_register();
    int answer = 1;
    for (auto _ : state) {
        ui::script().popup_answers.push_back(answer);  // a menu, then "Wszystkie"
        ui::click("filtr4", 0, 1);
        answer = answer == 1 ? 3 : 1;
        shown_messages().clear();
        ui::script().popups_shown.clear();
        ui::script().waits.clear();
    }
}
BENCHMARK(BM_FilterSwitch)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    podlacz_warstwy();  // the layers connected as the program connects them
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    debug_log_reset_for_tests(dir.path().toStdString());  // the log stays in the scratch folder
    ui::reset_for_tests();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    ui::reset_for_tests();
    return 0;
}
