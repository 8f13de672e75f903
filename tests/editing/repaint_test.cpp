// What a price step paints again: the parts of the window recorded from real paint events.
#include "editing_fixture.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <vector>

#include "sets/composition.h"
#include "support/settle.h"

namespace {

constexpr int kCtrl = 2;

// Every paint of a widget while it lives: which widget and the region painted.
class PaintRecorder : public QObject {
public:
    PaintRecorder() { qApp->installEventFilter(this); }
    ~PaintRecorder() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            if (auto* w = qobject_cast<QWidget*>(o))
                paints.push_back({w, static_cast<QPaintEvent*>(e)->region()});
        return false;
    }
    struct Paint {
        QWidget* widget;
        QRegion region;
    };
    std::vector<Paint> paints;
};

// An item in no group and in no set's components, listed on a product page.
int lone_item()
{
    for (int i = 1; i <= kMaxItem; ++i) {
        const CatalogueItem& it = kat.items[size_t(i)];
        if (it.name.empty() || it.group != 0 || item_position(i) == 0) continue;
        bool in_set = false;
        for (const MenuSlot& s : kat.slots)
            if (jest_zestawem(s))
                for (int k = 0; k < 8; ++k) in_set = in_set || s.items[size_t(k)] == i;
        if (!in_set) return i;
    }
    return 0;
}

}  // namespace

TEST_F(EditingTest, APriceStepPaintsOnlyItsRow)
{
    kat_ctx.tryb_grup = false;
    const int i = lone_item();
    ASSERT_GT(i, 0);
    emeni_Click(kat.items[size_t(i)].category + 2);
    filtry.krok_ceny = 100;
    filtry.tryb_kroku = 1;
    okno_glowne()->show();
    const int c = ctl(i);
    ui::click("enowacena", c, 1, kCtrl, 150);  // the row becomes the current one
    settle();

    PaintRecorder rec;
    ui::click("enowacena", c, 1, kCtrl, 150);
    settle();

    // The list: only the row's page paints, and only inside the row. (The price tag preview,
    // rebuilt for the current row, paints its own part of the window besides.)
    const ui::Label& name = ui::label("enazwa", c);
    const QRect row(0, name.y, name.surface->width(), name.h);
    int page_paints = 0;
    for (const auto& p : rec.paints) {
        auto* s = dynamic_cast<ui::Surface*>(p.widget);
        if (!s || s->control_name() != "ww") continue;
        ++page_paints;
        EXPECT_EQ(s, name.surface) << "page " << s->control_index();
        EXPECT_TRUE((p.region - row).isEmpty()) << p.region.boundingRect().y() << " " << p.region.boundingRect().height();
    }
    EXPECT_GT(page_paints, 0);
}
