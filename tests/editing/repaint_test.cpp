// What a price step paints again: the parts of the window recorded from real paint events.
#include "editing_fixture.h"

#include <QApplication>
#include <QPaintEvent>
#include <QRegion>
#include <vector>

#include "sets/composition.h"
#include "editing/scrolling.h"
#include "support/full_catalogue.h"
#include "support/pixels.h"
#include "window/panel.h"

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
            if (auto* w = qobject_cast<QWidget*>(o)) paints.push_back({w, static_cast<QPaintEvent*>(e)->region()});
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
    pixels::flush();

    PaintRecorder rec;
    ui::click("enowacena", c, 1, kCtrl, 150);
    pixels::flush();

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
        EXPECT_TRUE((p.region - row).isEmpty())
            << p.region.boundingRect().y() << " " << p.region.boundingRect().height();
    }
    EXPECT_GT(page_paints, 0);
}

// The popups of the window's top layer are seen at once and leave nothing when they close.
TEST_F(EditingTest, ThePriceStepPopupAndTheFieldOverlayAreSeenAtOnce)
{
    QWidget* w = okno_glowne();
    w->show();
    pixels::flush();

    ui::script().popup_answers.push_back(0);  // "Edycja"
    ui::click("filtr3", 0, 2);
    EXPECT_TRUE(pixels::drawn(ui::label("kroklabel")));
    EXPECT_TRUE(pixels::drawn(ui::label("kroklabel_c")));
    ui::click("kroklabel_c");
    EXPECT_TRUE(pixels::not_drawn(ui::label("kroklabel")));

    const int i = first_item(2);
    ui::click("enazwa", ctl(i));
    const int name_field = panel::field_value(panel::kName);
    ui::click("eedit", name_field);
    ASSERT_TRUE(ui::label("etb").visible);
    EXPECT_TRUE(pixels::drawn(ui::label("etb")));
    ui::click("enazwa", ctl(first_item(2)));  // another row: the overlay goes
    EXPECT_TRUE(pixels::not_drawn(ui::label("etb")));
}

// A long page ends with its last row at the bottom of the list, by the wheel and by the bar.
TEST_F(EditingTest, ALongPageEndsWithItsLastRowAtTheBottom)
{
    ASSERT_TRUE(write_full_register("Smakosz", "Kasa1"));
    wczytaj_katalog();
    przebuduj_liste();
    emeni_Click(3);  // "Mięso"
    const int rows = row_table.page_rows[3];
    ASSERT_GT(rows, 100);
    QWidget* w = okno_glowne();
    w->show();
    const QRect view = pixels::in_window(widok_listy());
    const ui::Label& last = ui::label("enazwa", row_table.page_row_control[3][rows - 1]);
    auto last_row_at_bottom = [&](const char* how) {
        SCOPED_TRACE(how);
        const QRect r = pixels::in_window(last);
        EXPECT_TRUE(view.contains(r)) << r.y() << " " << r.bottom() << " in " << view.y() << " " << view.bottom();
        EXPECT_EQ(r.bottom(), view.bottom());
        EXPECT_TRUE(pixels::drawn(last));
    };

    for (int k = 0; k < 400; ++k) ww_MouseWheel(3, 0, -120, 0, 0);
    last_row_at_bottom("wheel");

    emeni_Click(2);
    emeni_Click(3);
    ui::ScrollBar& bar = ui::scroll_bar("przewin");
    bar.setValue(bar.maximum());
    last_row_at_bottom("scroll bar");
}
