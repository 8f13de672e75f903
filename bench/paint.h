#pragma once
// What the operator waits for is pixels: the window is shown on the offscreen platform (its
// backing store is an image in memory), and each action is followed by the event-loop turn that
// compares the labels it reached and paints what changed into that image.
//
// The floors here do not go through the ui layer: a plain QWidget that paints the same text
// rectangles (the same places, captions, colours and fonts) as the labels of a surface.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "checked.h"
#include "ui/ui.h"

namespace bench {

// Counts paint events and painted pixels of every widget.
class PaintCounter : public QObject {
public:
    PaintCounter() { qApp->installEventFilter(this); }
    ~PaintCounter() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) pixels += double(r.width()) * r.height();
        }
        return false;
    }
    long paints = 0;
    double pixels = 0;
};

// The event-loop turn after an action: changed labels found, their rectangles painted.
inline void paint_changes()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
}

// Shows a top-level window and lets its first paint happen, so that later paints are only
// what an action changed.
inline void show(QWidget* w)
{
    w->show();
    for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
    paint_changes();
}

inline void report(benchmark::State& state, const PaintCounter& c)
{
    state.counters["paints"] = benchmark::Counter(double(c.paints), benchmark::Counter::kAvgIterations);
    state.counters["painted_px"] = benchmark::Counter(c.pixels, benchmark::Counter::kAvgIterations);
}

// The floor of a surface: its visible labels as plain text rectangles on a plain widget.
class PlainPage : public QWidget {
public:
    struct Cell {
        QRect rect;
        QString text;
        QColor back, fore;
        QFont font;
    };

    explicit PlainPage(const ui::Surface& s, QWidget* parent = nullptr) : QWidget(parent)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(s.size());
        for (const ui::Label* l : s.labels()) {
            if (!l || !l->visible || l->w <= 0 || l->h <= 0) continue;
            cells.push_back({l->rect(), QString::fromStdString(l->caption), QColor(l->back.r, l->back.g, l->back.b),
                             QColor(l->fore.r, l->fore.g, l->fore.b), ui::font_for(l->font, l->font_size, l->bold)});
        }
    }
    std::vector<Cell> cells;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        QPainter p(this);
        const QRect dirty = e->rect();
        p.fillRect(dirty, QColor(170, 170, 170));
        for (const Cell& c : cells) {
            if (!c.rect.intersects(dirty)) continue;
            p.fillRect(c.rect, c.back);
            p.setFont(c.font);
            p.setPen(c.fore);
            p.drawText(c.rect.adjusted(1, 0, -1, 0), Qt::AlignLeft | Qt::AlignVCenter, c.text);
        }
    }
};

// The floor of the list: a plain top-level widget the size of the viewport holding a plain
// page for each list page, at the page's place; one page shown at a time.
class PlainList : public QWidget {
public:
    PlainList(const ui::Surface& viewport, const std::vector<const ui::Surface*>& pages)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(viewport.size());
        for (const ui::Surface* s : pages) {
            auto* p = new PlainPage(*s, this);
            p->move(s->pos());
            p->hide();
            this->pages.push_back(p);
        }
    }
    // Shows page k (0-based) alone, as a category switch does.
    void switch_to(size_t k)
    {
        for (size_t i = 0; i < pages.size(); ++i)
            if (i != k) pages[i]->hide();
        pages[k]->show();
    }
    std::vector<PlainPage*> pages;

protected:
    void paintEvent(QPaintEvent* e) override { QPainter(this).fillRect(e->rect(), QColor(170, 170, 170)); }
};

// Real time, and CPU time of the whole process (Qt may paint or load fonts on other threads),
// with the fastest and slowest repetition beside the median and the coefficient of variation.
// Use: BENCHMARK(BM_X)->Apply(bench::timed).
inline void timed(benchmark::internal::Benchmark* b)
{
    auto lo = [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); };
    auto hi = [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); };
    b->MeasureProcessCPUTime()->UseRealTime()->ComputeStatistics("min", lo)->ComputeStatistics("max", hi);
}

// Keeps the median real and CPU time of each benchmark for the lines after the table.
class Medians : public Checked {
public:
    struct Times {
        double real = 0, cpu = 0;  // in the benchmark's unit
        const char* unit = "";
    };
    std::map<std::string, Times> medians;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        Checked::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            // "BM_Name" or "BM_Name/arg", without the timing suffixes
            std::string key = r.run_name.function_name;
            if (!r.run_name.args.empty()) key += "/" + r.run_name.args;
            const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            const bool single = r.run_type == Run::RT_Iteration && !medians.count(key);
            if (median || single)
                medians[key] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime(),
                                benchmark::GetTimeUnitString(r.time_unit)};
        }
    }

    // "what: CPU x (real y), goal z: met / NOT MET" for a goal in the benchmark's unit.
    void goal(const char* what, const std::string& run, double cpu_goal) const
    {
        auto r = medians.find(run);
        if (r == medians.end()) return;
        std::printf("%s: CPU %.3g %s (real %.3g), goal %g %s of CPU: %s\n", what, r->second.cpu, r->second.unit,
                    r->second.real, cpu_goal, r->second.unit, r->second.cpu <= cpu_goal ? "met" : "NOT MET");
    }
    // "what: x times its floor (CPU), y (real)".
    void ratio(const char* what, const std::string& run, const std::string& floor) const
    {
        auto r = medians.find(run);
        auto f = medians.find(floor);
        if (r == medians.end() || f == medians.end() || f->second.cpu <= 0 || f->second.real <= 0) return;
        std::printf("%s: %.2fx its floor in CPU time, %.2fx in real time\n", what, r->second.cpu / f->second.cpu,
                    r->second.real / f->second.real);
    }
};

// Runs the benchmarks: nine repetitions reported as aggregates unless the command line
// chooses the repetitions.
inline std::size_t run(int argc, char** argv, Medians& reporter)
{
    std::vector<char*> args(argv, argv + argc);
    bool reps = false;
    for (int i = 1; i < argc; ++i)
        if (std::string(argv[i]).rfind("--benchmark_repetitions", 0) == 0) reps = true;
    static std::string rep_arg = "--benchmark_repetitions=9";
    static std::string agg_arg = "--benchmark_report_aggregates_only=true";
    if (!reps) {
        args.push_back(rep_arg.data());
        args.push_back(agg_arg.data());
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) std::exit(1);
    const std::size_t ran = benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\n");
    return ran;
}

}  // namespace bench
