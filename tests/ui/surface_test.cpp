/*
 * Drives the ui layer through real Qt widgets: labels and surfaces found by name and index, the
 * input handlers tied to those names, repainting, and the message strip, question window and
 * tooltips built on them. The fixture gives each test a fresh window and resets the program state
 * around it. Small helpers send Qt events straight to a widget; the handlers mostly write what
 * they receive to a log, which is compared as a whole, so order and extra calls count too.
 * Painting tests let the pending turn finish before they look. Hooks a test replaces are replaced
 * again at its end, as some hold references to its local variables.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <functional>
#include <QToolButton>
#include <QToolTip>
#include <QHelpEvent>
#include <QWheelEvent>
#include <set>

#include "app/program_state.h"
#include "base/messages.h"
#include "support/pixels.h"
#include "ui/ui.h"

namespace {

// The window is created but not shown; a test that needs painting or mouse geometry calls show()
// itself. w belongs to the ui layer, so the tests never delete it.
class Surfaces : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        w = ui::create_window("efrm1", 0, "t", 0, 0, 400, 300, ui::rgb(170, 170, 170));
    }
    void TearDown() override { reset_program_state(); }
    ui::Surface* w = nullptr;
};

// Sends the event directly to the given widget and returns after it is handled. Qt does not look
// for a child under the point, so the caller must name the surface that is meant to receive it. A
// release reports no button as still held, as Qt does for a real one.
void mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton b = Qt::LeftButton)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), b,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b), Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

void click_at(QWidget* w, QPoint p)
{
    mouse(w, QEvent::MouseButtonPress, p);
    mouse(w, QEvent::MouseButtonRelease, p);
}

// The angle is in eighths of a degree, so one notch of a usual wheel is 120. The result is what
// sendEvent reports.
bool wheel_at(QWidget* w, QPoint p, QPoint angle, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWheelEvent e(QPointF(p), w->mapToGlobal(QPointF(p)), QPoint(), angle, Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    return QApplication::sendEvent(w, &e);
}

TEST_F(Surfaces, RecreatingANameReplacesTheControlAndPutsItOnTop)
{
    // Labels overlap on purpose in this test: label_at returns the topmost one, so its answer
    // shows the paint order.
    ui::Label& first = ui::create_label(w, "edata", 1, 0, 0, 100, 50, "old");
    ui::create_label(w, "cover", 0, 0, 0, 100, 50, "cover");
    EXPECT_EQ(w->label_at({10, 10})->name, "cover");

    ui::create_label(w, "edata", 1, 0, 0, 100, 50, "new");
    EXPECT_EQ(w->label_at({10, 10})->name, "edata");
    EXPECT_EQ(first.caption, "new");  // an older reference sees the new control
    // Creating a name again reuses the same object, so references taken earlier stay valid and
    // equal to a new lookup.
    EXPECT_EQ(&ui::label("edata", 1), &first);

    // Moving it to another surface takes it off the first one.
    ui::Surface* panel = ui::create_surface(w, "eedit", 0, 200, 0, 100, 100, ui::rgb(0, 0, 0));
    // The cover shows again at this point of the window because edata, which lay above it, now
    // belongs to the panel.
    ui::create_label(panel, "edata", 1, 0, 0, 10, 10, "moved");
    EXPECT_EQ(w->label_at({10, 10})->name, "cover");
    EXPECT_EQ(ui::label("edata", 1).surface, panel);

    // Many replacements keep the paint order compact and correct.
    for (int i = 0; i < 500; ++i) ui::create_label(w, "row", i % 7, 0, 0, 100, 50, std::to_string(i));
    EXPECT_EQ(w->label_at({10, 10})->caption, "499");
    // The list may hold empty slots left by replaced labels. Live are the cover and the rows 0 to
    // 6, eight in all, and fewer than 200 slots after 500 replacements proves that the empty ones
    // are cleared away.
    int live = 0;
    for (auto* l : w->labels()) live += l != nullptr;
    EXPECT_EQ(live, 8);
    EXPECT_LT(w->labels().size(), 200u);

    ui::remove_label("cover");
    EXPECT_FALSE(ui::exists("cover"));
}

TEST_F(Surfaces, ALookupOfAMissingControlIsReportedWithItsNameAndATryIsQuiet)
{
    // Replaces the handler that fails a test, since the misses here are intended. It holds a
    // reference to told and must be replaced before the test ends, which the last line does.
    std::vector<std::string> told;
    ui::set_lookup_failure_handler([&](const std::string& what) { told.push_back(what); });
    ui::create_label(w, "edata", 1, 0, 0, 10, 10, "x");
    ui::Label& missing = ui::label("nothing", 3);
    missing.caption = "dropped";  // goes to a scratch label, not to any control
    // The find functions report a miss and return null; the try functions return null without a
    // report.
    EXPECT_EQ(ui::find_label("edata", 2), nullptr);
    EXPECT_EQ(ui::find_widget("etc"), nullptr);
    EXPECT_EQ(ui::find_surface("efrm9"), nullptr);
    EXPECT_EQ(ui::try_label("nothing", 3), nullptr);
    EXPECT_EQ(ui::try_widget("etc"), nullptr);
    EXPECT_EQ(ui::try_surface("efrm9"), nullptr);
    // A typed lookup gives no scratch object in return: it reports the miss and then throws.
    EXPECT_THROW(ui::text_box("etc"), std::out_of_range);
    EXPECT_EQ(ui::label("edata", 1).caption, "x");
    // Five reports in the order of the calls. The last comes from text_box, the quiet lookups add
    // none, and a lookup without an index is reported with index 0.
    EXPECT_EQ(told, (std::vector<std::string>{"no label nothing(3)", "no label edata(2)", "no control etc(0)",
                                              "no surface efrm9(0)", "no control etc(0)"}));
    ui::set_lookup_failure_handler([](const std::string& what) { ADD_FAILURE() << what; });
}

TEST_F(Surfaces, ANameHandleFindsTheSameLabelAsItsText)
{
    // A handle is made once from the text and can then be used wherever the name is; both must
    // lead to the same label object.
    static const ui::Name kCell("enazwa");
    ui::Label& l = ui::create_label(w, "enazwa", 2005, 0, 0, 10, 10, "a");
    EXPECT_EQ(&ui::label(kCell, 2005), &l);
    EXPECT_EQ(kCell.text(), "enazwa");
    // Indices beyond the direct table and negative ones work alike.
    ui::Label& far = ui::create_label(w, "enazwa", 70000, 0, 0, 10, 10, "b");
    ui::Label& neg = ui::create_label(w, "enazwa", -2, 0, 0, 10, 10, "c");
    EXPECT_EQ(&ui::label(kCell, 70000), &far);
    EXPECT_EQ(&ui::label("enazwa", -2), &neg);
    // Removed by its text and looked up by the handle: the two ways share one set of labels.
    ui::remove_label("enazwa", 70000);
    EXPECT_EQ(ui::try_label(kCell, 70000), nullptr);
}

// The region each paint of `s` covered while the recorder lives.
class Paints : public QObject {
public:
    // Watches the widget through an event filter. Qt drops the filter when the recorder is
    // destroyed, so each recorder sees the paints of its own lifetime and nothing later.
    explicit Paints(QWidget* s) : s_(s) { s->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The regions are joined, so it does not matter whether Qt paints two rectangles in one
        // event or in two.
        if (o == s_ && e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        // Letting the event through keeps the widget painting as usual.
        return false;
    }
    QRegion painted;

private:
    QWidget* s_;
};

TEST_F(Surfaces, OnlyChangedLabelsRepaintAndOnlyTheirRectangles)
{
    w->show();
    ui::create_label(w, "a", 0, 10, 10, 50, 20, "a");
    ui::create_label(w, "b", 0, 100, 10, 50, 20, "b");
    ui::create_label(w, "c", 0, 200, 10, 50, 20, "c");
    pixels::flush();
    // Each case starts from what the one before it left: b stays moved, and the label hidden in
    // one case is shown again in the next. Reordering the cases changes the expected regions.
    struct Case {
        const char* what;
        std::function<void()> change;
        QRegion expected;
    };
    const Case cases[] = {
        {"looked up, unchanged", [] { ui::label("a").caption = "a"; }, QRegion()},
        {"caption", [] { ui::label("a").caption = "A"; }, QRegion(10, 10, 50, 20)},
        {"changed and changed back",
         [] {
             // The values are compared when the turn ends and not at each assignment, so a change
             // that is taken back in time, here to the label's initial colour, paints nothing.
             ui::label("b").back = ui::rgb(1, 2, 3);
             ui::label("b").back = ui::rgb(240, 240, 240);
         },
         QRegion()},
        {"moved: old and new place", [] { ui::label("b").y = 100; },
         QRegion(100, 10, 50, 20) + QRegion(100, 100, 50, 20)},
        {"hidden", [] { ui::label("c").visible = false; }, QRegion(200, 10, 50, 20)},
        {"touched after a turn",
         [] {
             // Looking a label up makes the surface check it at the end of the same turn.
             // processEvents ends that turn, so a later change through the kept pointer goes
             // unnoticed until touch() announces it.
             ui::Label* c = ui::try_label("c");
             QApplication::processEvents();
             c->visible = true;
             c->touch();
         },
         QRegion(200, 10, 50, 20)},
        {"removed", [] { ui::remove_label("a"); }, QRegion(10, 10, 50, 20)},
    };
    // The recorder is made before the change, and flush carries out the repaint before the region
    // is read.
    for (const Case& c : cases) {
        Paints rec(w);
        c.change();
        pixels::flush();
        EXPECT_EQ(rec.painted, c.expected) << c.what;
    }
}

TEST_F(Surfaces, RecreatingASurfaceDropsEverythingOnIt)
{
    // Builds two levels: the page lies on the view and the label on the page, while the text box
    // lies on the view directly. Recreating the view must remove all of them.
    ui::Surface* view = ui::create_surface(w, "efrm3", 0, 140, 100, 200, 150, ui::rgb(1, 1, 1));
    ui::Surface* page = ui::create_surface(view, "ww", 2, 0, 0, 180, 5400, ui::rgb(2, 2, 2));
    ui::create_label(page, "enazwa", 5, 0, 0, 50, 20, "Schabowy");
    ui::create_text_box(view, "etc", 0, 0, 0, 50, 20);
    EXPECT_EQ(ui::find_surface("ww", 2), page);

    ui::Surface* again = ui::create_surface(w, "efrm3", 0, 140, 100, 200, 150, ui::rgb(1, 1, 1));
    // The name now leads to the new surface, and nothing that lay on the old one can be found by
    // name any more. Pointers such as page must not be used from here on.
    EXPECT_EQ(ui::find_surface("efrm3"), again);
    EXPECT_EQ(ui::try_surface("ww", 2), nullptr);
    EXPECT_EQ(ui::try_label("enazwa", 5), nullptr);
    EXPECT_EQ(ui::try_widget("etc"), nullptr);
    // Qt widgets deleted later wait for such an event; sending it here finishes their removal
    // inside the test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(Surfaces, ClicksOnEmptyPlacesDisabledLabelsAndDoubleClicks)
{
    ui::Surface* page = ui::create_surface(w, "ww", 4, 0, 0, 300, 300, ui::rgb(2, 2, 2));
    ui::create_label(page, "enazwa", 1, 0, 0, 100, 20, "on");
    ui::create_label(page, "enazwa", 2, 0, 30, 100, 20, "off").enabled = false;
    std::vector<std::string> log;
    // A click that hits no label goes to the handler of the surface, with the index the surface
    // was created with, here 4.
    ui::on_click("ww", [&](int page, int) { log.push_back("ww " + std::to_string(page)); });
    ui::on_click("enazwa", [&](int i, int) { log.push_back("enazwa " + std::to_string(i)); });

    click_at(page, {200, 200});
    // The disabled label swallows the click: it reaches neither the label's handler nor that of
    // the page beneath.
    click_at(page, {10, 35});  // disabled: nothing
    click_at(page, {10, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"ww 4", "enazwa 1"}));

    // Without a double-click handler a quick second click is a click.
    log.clear();
    // This is the sequence Qt sends for two quick clicks: the second press arrives as a
    // double-click event.
    mouse(page, QEvent::MouseButtonPress, {10, 5});
    mouse(page, QEvent::MouseButtonRelease, {10, 5});
    mouse(page, QEvent::MouseButtonDblClick, {10, 5});
    mouse(page, QEvent::MouseButtonRelease, {10, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"enazwa 1", "enazwa 1"}));
    // With one, the double click replaces the second click.
    log.clear();
    // The first click is still reported, as it has happened before a double click can be known.
    // The release that follows the double click adds nothing.
    ui::on_dbl_click("enazwa", [&](int i) { log.push_back("dbl " + std::to_string(i)); });
    mouse(page, QEvent::MouseButtonPress, {10, 5});
    mouse(page, QEvent::MouseButtonRelease, {10, 5});
    mouse(page, QEvent::MouseButtonDblClick, {10, 5});
    mouse(page, QEvent::MouseButtonRelease, {10, 5});
    EXPECT_EQ(log, (std::vector<std::string>{"enazwa 1", "dbl 1"}));
}

TEST_F(Surfaces, WheelGoesToLabelThenPageThenTheSurfaceBelow)
{
    w->show();
    ui::Surface* view = ui::create_surface(w, "efrm3", 0, 100, 100, 200, 150, ui::rgb(1, 1, 1));
    ui::Surface* page = ui::create_surface(view, "ww", 3, 0, 0, 180, 5400, ui::rgb(2, 2, 2));
    ui::create_label(page, "kroklabel", 0, 0, 0, 50, 20, "1.00");
    std::vector<std::string> log;
    // Makes one recording handler per name. log is taken by reference, but who by value, because
    // the parameter is gone by the time the handler runs.
    auto rec = [&](const char* who) {
        return [&log, who](int i, int shift, int delta, int x, int y) {
            log.push_back(std::string(who) + " " + std::to_string(i) + " " + std::to_string(shift) + " " +
                          std::to_string(delta) + " " + std::to_string(x) + " " + std::to_string(y));
        };
    };
    ui::on_wheel("efrm3", rec("efrm3"));
    // Positions are handed on in units of 15 to the pixel, so (60, 40) arrives as (900, 600). The
    // page starts at the corner of the viewport, hence the same numbers for both.
    wheel_at(page, {60, 40}, {0, 120});  // no page handler: the viewport below takes it
    ui::on_wheel("ww", rec("ww"));
    wheel_at(page, {60, 40}, {0, -120}, Qt::ShiftModifier);
    ui::on_wheel("kroklabel", rec("kroklabel"));
    // Shift counts as 1, Ctrl as 2 and Alt as 4, so Alt with Ctrl gives 6. The turn comes in the
    // horizontal part of the angle and still has to be reported as 120. The label takes it ahead
    // of the page, and (2, 3) becomes (30, 45).
    wheel_at(page, {2, 3}, {120, 0}, Qt::AltModifier | Qt::ControlModifier);  // Alt turns it sideways
    EXPECT_EQ(log,
              (std::vector<std::string>{"efrm3 0 0 120 900 600", "ww 3 1 -120 900 600", "kroklabel 0 6 120 30 45"}));
}

TEST_F(Surfaces, KeysOnASurface)
{
    ui::Surface* page = ui::create_surface(w, "ww", 2, 0, 0, 100, 100, ui::rgb(2, 2, 2));
    std::vector<int> keys;
    // Index and key are packed into one number: key 13 on page 2 gives 2013. Keys arrive as
    // character codes, so a small a is 97 and not Qt's key number 65.
    ui::on_key_press("ww", [&](int i, int key) { keys.push_back(i * 1000 + key); });
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(page, &enter);
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QApplication::sendEvent(page, &a);
    EXPECT_EQ(keys, (std::vector<int>{2013, 2097}));
}

TEST_F(Surfaces, WaitsDropInputAndClosingIsRefusedWhileBusy)
{
    w->show();
    ui::create_label(w, "edata", 1, 0, 0, 100, 50, "x");
    int clicks = 0;
    ui::on_click("edata", [&](int, int) { ++clicks; });
    for (auto type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Posted events lie in the queue until a wait or an event loop takes them out, like input
        // made while the program is busy. Qt takes ownership and deletes them, so they must come
        // from new.
        auto* e = new QMouseEvent(type, QPointF(5, 5), w->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::postEvent(w, e);
    }
    // The wait empties the queue of the two mouse events, and its length is noted in the script,
    // where it can be checked. The later processEvents shows that nothing was merely put off.
    ui::wait(1099);
    QApplication::processEvents();
    EXPECT_EQ(clicks, 0);  // dropped, not kept for later
    EXPECT_EQ(ui::script().waits, std::vector<int>{1099});

    // Starts as true so that only a refused close inside the handler can turn it to false. The
    // window is asked to close while its own click is still being handled, which is the busy
    // state.
    bool closed = true;
    ui::on_click("edata", [&](int, int) { closed = w->close(); });
    ui::click("edata", 1);
    EXPECT_FALSE(closed);
    EXPECT_TRUE(w->isVisible());

    // When nothing is running the Close handler can still refuse by setting cancel. Passing
    // nullptr takes the handler away, and the same call then succeeds.
    ui::on("efrm1", ui::Ev::Close, [](ui::Event& e) { e.cancel = true; });
    EXPECT_FALSE(w->close());
    ui::on("efrm1", ui::Ev::Close, nullptr);
    EXPECT_TRUE(w->close());
}

TEST_F(Surfaces, WidgetEvents)
{
    std::vector<std::string> log;
    auto* bar = ui::create_scroll_bar(w, "przewin", 0, 380, 0, 15, 280);
    bar->setRange(0, 100);
    ui::on_change("przewin",
                  [&](int) { log.push_back("change " + std::to_string(ui::scroll_bar("przewin").value())); });
    // set_value changes the position silently, while Qt's own setValue reports it. The log
    // therefore holds "change 7" and no entry for 5.
    bar->set_value(5);
    bar->setValue(7);

    ui::create_up_down(w, "upa", 0, 300, 0, 20, 200);
    ui::on_up_click("upa", [&](int) { log.push_back("up"); });
    ui::on_down_click("upa", [&](int) { log.push_back("down"); });
    auto buttons = ui::up_down("upa").findChildren<QToolButton*>();
    ASSERT_EQ(buttons.size(), 2);
    // The buttons are found in the order they were made: up first, then down.
    buttons[0]->click();
    buttons[1]->click();

    auto* cal = ui::create_calendar(w, "eczas", 0, -1000, 100, 0, 0);
    EXPECT_EQ(cal->locale().language(), QLocale::Polish);  // month and day names whatever the system's locale
    ui::on_date_click("eczas", [&](int, core::Day d) { log.push_back("date " + core::date_to_text(d)); });
    // Emits the calendar's signal by hand, which stands for a click on that day without having to
    // find its place on screen.
    cal->clicked(QDate(2026, 12, 24));

    auto* box = ui::create_text_box(w, "etc", 0, 0, 0, 80, 20);
    ui::on("etc", ui::Ev::KeyPress, [&](ui::Event& e) {
        log.push_back("key " + std::to_string(e.key));
        // Setting the key to 0 in the handler discards it: x is logged as 120 but never reaches
        // the box, whose value stays "a".
        if (e.key == 'x') e.key = 0;
    });
    for (auto [k, t] : {std::pair{Qt::Key_A, "a"}, std::pair{Qt::Key_X, "x"}, std::pair{Qt::Key_Return, "\r"}}) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier, t);
        QApplication::sendEvent(box, &e);
    }
    EXPECT_EQ(box->value(), "a");

    EXPECT_EQ(log,
              (std::vector<std::string>{"change 7", "up", "down", "date 2026-12-24", "key 97", "key 120", "key 13"}));
}

// Every border kind and edge code must look different, or the active and selected looks
// could not be told from the plain one.
TEST_F(Surfaces, EveryFrameCodeLooksDifferent)
{
    // The window shrinks to the size of the label, so the grabbed image holds the label and
    // nothing else.
    w->resize(40, 30);
    ui::Label& l = ui::create_label(w, "f", 0, 0, 0, 40, 30);
    l.back = ui::rgb(160, 225, 200);
    std::set<QByteArray> seen;
    for (int border = 0; border <= 2; ++border)
        for (int edge = 0; edge <= 15; ++edge) {
            l.border = border;
            l.edge = edge;
            // grab() paints anew at once, so the changed codes show without a flush. One fixed
            // format makes the raw bytes comparable, and equal pictures fall together in the set.
            QImage img = w->grab().toImage().convertToFormat(QImage::Format_RGB32);
            seen.insert(QByteArray(reinterpret_cast<const char*>(img.constBits()), int(img.sizeInBytes())));
        }
    // Three borders times sixteen edges; a smaller number means that at least two codes look the
    // same.
    EXPECT_EQ(seen.size(), 48u);
}

TEST_F(Surfaces, StripLiesOnTheGivenWindowAboveItsChildren)
{
    w->show();
    ui::Surface* view = ui::create_surface(w, "efrm3", 0, 100, 100, 200, 150, ui::rgb(1, 1, 1));
    ui::Surface* other = ui::create_window("eserwer", 0, "s", 0, 0, 300, 300, ui::rgb(5, 5, 5));
    other->show();

    komunikat_xy("end", 0, 0, 0, 0);  // none yet: ignored
    EXPECT_EQ(ui::try_label("kom"), nullptr);

    komunikat_xy("Czekaj...", 150, 150, 100, 40);
    ui::Label& kom = ui::label("kom");
    // No window is named in the call, and the strip goes to the main one although another window
    // was shown more recently.
    EXPECT_EQ(kom.surface->parentWidget(), w);
    EXPECT_EQ(w->childAt(160, 160), kom.surface);  // above the viewport
    EXPECT_EQ(w->childAt(120, 120), view);         // elsewhere the viewport still takes the mouse
    ui::create_surface(w, "efrm2", 0, 0, 0, 400, 300, ui::rgb(1, 1, 1));
    EXPECT_EQ(w->childAt(160, 160), kom.surface);  // stays above children made later

    komunikat_xy("Łączenie...", 10, 10, 100, 40, other);
    // The strip moves to the window named in the call, and the same label name is then found
    // there.
    EXPECT_EQ(ui::label("kom").surface->parentWidget(), other);
    EXPECT_EQ(ui::label("kom").back, ui::rgb(255, 200, 205));
    komunikat_xy("end", 0, 0, 0, 0);
    EXPECT_FALSE(ui::label("kom").visible);
    // Each call is recorded, including both "end" calls and the one that was ignored: four calls,
    // four entries.
    EXPECT_EQ(shown_messages().size(), 4u);
}

// A reason longer than the strip's one line wraps onto a second one instead of losing its end.
TEST_F(Surfaces, LongStripTextWrapsInsideTheStrip)
{
    // The fixture's window is too small for a strip that reaches to 750 by 350.
    w->resize(900, 600);
    w->show();
    komunikat_xy("Wiersz 4 pliku serwer.log nie jest poprawnym adresem serwera: \"127.0.0.1:2541 \"", 250, 250, 500,
                 100);
    const ui::Label& kom = ui::label("kom");
    const QImage img = pixels::render(w);
    const QRect r = pixels::in_window(kom);
    const QColor text = pixels::colour(kom.fore), paper = pixels::colour(kom.back);
    // One line sits in the middle third; two reach above and below it.
    EXPECT_GT(pixels::ink(img, QRect(r.left() + 10, r.top() + 12, r.width() - 20, r.height() / 3 - 12), text, paper),
              0);
    // For a strip 100 high the two bands cover rows 12 to 32 and 66 to 86. The 12 rows and 10
    // columns left out at the rim keep the frame from being counted as text.
    EXPECT_GT(pixels::ink(img, QRect(r.left() + 10, r.top() + 2 * r.height() / 3, r.width() - 20, r.height() / 3 - 12),
                          text, paper),
              0);
    komunikat_xy("end", 0, 0, 0, 0);
}

TEST_F(Surfaces, QuestionAnswers)
{
    bool ended = false;
    // Replaces the real end of the program by a flag, so the answer "no" can be tested without
    // ending the test run.
    set_program_end_for_tests([&] { ended = true; });
    komunikaty.odpowiedz_tak = 0;

    buduj_pytanie();
    pytanie("Czy usunąć?");
    // A short question is moved down by two empty lines in front of it.
    EXPECT_EQ(ui::label("ptekst").caption, "\r\n\r\nCzy usunąć?");
    EXPECT_TRUE(ui::surface("frm16").isVisible());
    // Scripted answers are used up one per wait: the yes here, the no at the next question. A
    // third question finds none left.
    ui::script().question_answers = {true, false};
    EXPECT_TRUE(czekaj_na_odpowiedz());
    EXPECT_EQ(komunikaty.odpowiedz_tak, 1);
    EXPECT_FALSE(ui::surface("frm16").isVisible());
    EXPECT_FALSE(ended);

    komunikaty.odpowiedz_tak = 0;
    pytanie("Program Rozi.Exe\r\njuż działa.\r\nCzy uruchomić kolejny?");
    EXPECT_FALSE(czekaj_na_odpowiedz());
    // A "no" returns false, runs the program's end and leaves odpowiedz_tak at 0.
    EXPECT_TRUE(ended);
    EXPECT_EQ(komunikaty.odpowiedz_tak, 0);

    pytanie("x");
    EXPECT_TRUE(czekaj_na_odpowiedz());  // nothing answered: the window is gone

    // The buttons answer on release of the left button.
    ended = false;
    pytanie("x");
    ui::Surface& q = ui::surface("frm16");
    // The right button is pressed where the "no" answer lies and must do nothing. The left click
    // at (60, 330) then lands on "yes".
    mouse(&q, QEvent::MouseButtonPress, {300, 330}, Qt::RightButton);
    mouse(&q, QEvent::MouseButtonRelease, {300, 330}, Qt::RightButton);
    EXPECT_FALSE(ended);
    click_at(&q, {60, 330});
    EXPECT_EQ(komunikaty.odpowiedz_tak, 1);
    // The hook refers to the local variable ended and must not outlive it.
    set_program_end_for_tests(nullptr);
}

}  // namespace

// A popup on the window's top layer shows at once, whether the layer held anything visible
// before or not, and leaves nothing behind when it is hidden.
TEST_F(Surfaces, ALabelShownOnTheOverlayIsDrawnAtOnce)
{
    // The panel covers the whole window, so the popup can be seen only if the overlay lies above
    // all other children.
    ui::create_surface(w, "efrm3", 0, 0, 0, 400, 300, ui::rgb(170, 170, 170));  // a panel below
    ui::Label& pop = ui::create_label(ui::overlay(w), "pop", 0, 100, 100, 120, 60, "Status");
    pop.back = ui::rgb(100, 190, 190);
    pop.visible = false;
    w->show();
    pixels::flush();
    // With its one label hidden the overlay itself is hidden too, so it takes no mouse input from
    // the window. Showing the label has to bring the layer back.
    ASSERT_FALSE(ui::overlay(w)->isVisible());

    // Two ways lead to a visible popup: show() on a kept pointer, which announces the change
    // itself, and a fresh lookup followed by a plain assignment.
    ui::Label* kept = &pop;
    kept->show(true);  // reached in an earlier turn
    EXPECT_TRUE(pixels::drawn(pop));
    kept->show(false);
    EXPECT_TRUE(pixels::plain(pixels::screen(w), QRect(100, 100, 120, 60), ui::rgb(170, 170, 170)));
    ui::label("pop").visible = true;  // looked up, then changed
    EXPECT_TRUE(pixels::drawn(pop));
}

// Resting the pointer on a label shows the hook's tooltip for it, in a window of its own that
// draws the text.
TEST_F(Surfaces, TooltipOfTheLabelUnderThePointerIsShown)
{
    // The hooks are shared by the whole process, so the former one is kept and put back at the
    // end.
    auto saved = ui::ui_hooks().tooltip;
    ui::ui_hooks().tooltip = [](const ui::Label& l) -> const char* {
        // A null result means that the label has no tooltip.
        return l.name == "a" ? "Kliknij, aby wybrać." : nullptr;
    };
    ui::Label& a = ui::create_label(w, "a", 0, 10, 10, 100, 30, "A");
    ui::create_label(w, "b", 0, 150, 10, 100, 30, "B");
    w->show();
    auto rest_at = [&](QPoint p) {
        // Qt sends this event when the pointer has rested for a while; sending it by hand saves
        // the wait and needs no real pointer.
        QHelpEvent e(QEvent::ToolTip, p, w->mapToGlobal(p));
        QApplication::sendEvent(w, &e);  // checked at once: with no real pointer there it soon hides
    };
    rest_at(a.rect().center());
    ASSERT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text().toStdString(), "Kliknij, aby wybrać.");
    // Qt keeps the class of its tooltip window private, so the window is found by its class name
    // among the top-level widgets.
    QWidget* tip = nullptr;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->inherits("QTipLabel") && t->isVisible()) tip = t;
    ASSERT_TRUE(tip);
    const QImage img = tip->grab().toImage();
    // Counts pixels in the text colour of the tooltip's own palette. A window that opened but drew
    // no text would pass the visibility check and fail here.
    EXPECT_GT(pixels::ink(img, img.rect(), tip->palette().color(QPalette::ToolTipText),
                          tip->palette().color(QPalette::ToolTipBase)),
              0)
        << pixels::keep(img, "tooltip");
    ui::ui_hooks().tooltip = saved;
}
