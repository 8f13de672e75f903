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
#include <vector>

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

}  // namespace bench
