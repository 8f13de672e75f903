// "Drukuj cennik" on a catalogue filled to capacity, every item with a portion, allergens and
// a composition: the price list composed, laid out on its pages and the preview painted (every
// page at the preview's scale, as its widget paints them, into an image the viewport's size).
// Its floor draws the same texts, already placed, in the same fonts: no composition, no layout.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <memory>

#include "paint.h"
#include "scratch_program.h"
#include "app/wiring.h"
#include "base/debug_log.h"
#include "catalogue/catalogue.h"
#include "support/full_catalogue.h"
#include "tags/documents.h"
#include "tags/price_list.h"
#include "ui/ui.h"

namespace {

constexpr double kScale = 0.7;  // as the preview shows a page
constexpr int kViewW = 600, kViewH = 610;

const std::array<std::string, 7> kKategorie = {"Mięso", "Garmażerka", "Dodatki",  "Surówki",
                                               "Zupy",  "Napoje",     "Pozostałe"};

struct Full {
    std::unique_ptr<Catalogue> cat = std::make_unique<Catalogue>();
    OpisyPozycji opisy;
    Full()
    {
        fill_full_catalogue(*cat);
        for (int i = 1; i <= kMaxItem; ++i)
            if (!cat->items[size_t(i)].name.empty())
                opisy[i] = {std::to_string(100 + i % 400) + " g", unsigned(i * 37) & 0x3fff,
                            "Składniki pozycji numer " + std::to_string(i) + ": mąka, jaja, mleko, seler"};
    }
};

const Full& full()
{
    static Full f;
    return f;
}

void paint_preview(const tags::StronyCennika& strony, QImage& view)
{
    QPainter p(&view);
    p.fillRect(view.rect(), QColor(120, 120, 120));
    for (int i = 0; i < strony.count(); ++i) {
        p.save();
        p.translate(10, 10 + i * (int(tags::kPageHeight * kScale) + 10));
        p.scale(kScale, kScale);
        strony.paint(p, i);
        p.restore();
    }
}

void BM_PriceList(benchmark::State& state)
{
    const Full& f = full();
    QImage view(kViewW, kViewH, QImage::Format_RGB32);
    int pages = 0;
    for (auto _ : state) {
        tags::StronyCennika strony(tags::sklad_cennika(*f.cat, kKategorie, f.opisy, "Firma", 0, false));
        paint_preview(strony, view);
        pages = strony.count();
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_PriceList)->Unit(benchmark::kMillisecond)->Apply(bench::timed);

// The same texts in place, drawn in one font each, onto the same image.
void BM_FloorPriceListText(benchmark::State& state)
{
    const Full& f = full();
    const tags::StronyCennika strony(tags::sklad_cennika(*f.cat, kKategorie, f.opisy, "Firma", 0, false));
    const QFont font = ui::font_for("arial", 11, false);
    QImage view(kViewW, kViewH, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter p(&view);
        p.fillRect(view.rect(), QColor(120, 120, 120));
        p.setFont(font);
        for (int i = 0; i < strony.count(); ++i) {
            p.save();
            p.translate(10, 10 + i * (int(tags::kPageHeight * kScale) + 10));
            p.scale(kScale, kScale);
            p.fillRect(QRectF(0, 0, tags::kPageWidth, tags::kPageHeight), Qt::white);
            for (const auto& t : strony.pages()[size_t(i)])
                p.drawText(QRectF(t.x, t.y, t.w, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                           QString::fromStdString(t.text));
            p.restore();
        }
    }
}
BENCHMARK(BM_FloorPriceListText)->Unit(benchmark::kMillisecond)->Apply(bench::timed);

}  // namespace

int main(int argc, char** argv)
{
    bench::ScratchProgram program(argc, argv);
    bench::Medians medians;
    const std::size_t ran = bench::run(argc, argv, medians);
    medians.goal("price list composed and its preview painted", "BM_PriceList", 200);
    medians.ratio("price list, text floor", "BM_PriceList", "BM_FloorPriceListText");
    return medians.exit_code(ran);
}
