/*
 * Drives the ui layer and the message windows built on it inside a running QApplication, and
 * checks recorded calls, window geometry and drawn pixels. Tests create surfaces or raise
 * messages, then look windows and labels up again by string names such as frm13 and komunikatb,
 * which live in state shared by the whole process. The fixture therefore resets that state around
 * each test. Input is either sent straight to a widget or queued in ui::script(), which also
 * records waits and popups. Painting, folder listing and timers need the event loop to run before
 * their effect can be checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QKeyEvent>
#include <QTimer>
#include <functional>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScreen>

#include "app/program_state.h"
#include "base/messages.h"
#include "ui/ui.h"

namespace {

// The tests reuse names such as efrm1, edata and frm13 in process-wide state, so the reset runs on
// both sides of each test. TearDown also runs when a failed ASSERT has left the test body early.
class Ui : public ::testing::Test {
protected:
    void SetUp() override { reset_program_state(); }
    void TearDown() override { reset_program_state(); }
};

// Takes p in the widget's own coordinates and derives the global position from it. sendEvent
// delivers synchronously, so handlers have already run when this returns; it does not take
// ownership either, which is why the event can live on the stack.
void send_mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // Qt reports the buttons still held after the event: a press includes its own button, a
    // release of the one held button leaves none.
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), b,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b), mods);
    QApplication::sendEvent(w, &e);
}

// Three labels overlap at the pressed point. The event has to go to the visible one created last,
// with coordinates relative to that label in twips, 15 to a pixel.
TEST_F(Ui, MouseEventsReachTopmostVisibleLabelWithButtonShiftAndTwips)
{
    ui::Surface* w = ui::create_window("efrm1", 0, "t", 0, 0, 300, 200, ui::rgb(170, 170, 170));
    ui::create_label(w, "edata", 1, 10, 10, 100, 40, "under");
    ui::create_label(w, "edata", 2, 50, 20, 100, 40, "over");
    // Created last and lying under the press point, so it would take the event if visibility were
    // ignored.
    ui::create_label(w, "edata", 3, 60, 25, 10, 10, "hidden").visible = false;

    std::vector<std::string> log;
    ui::on_mouse_down("edata", [&](int i, int b, int s, int x, int y) {
        log.push_back("down " + std::to_string(i) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                      std::to_string(x) + " " + std::to_string(y));
    });
    ui::on_click("edata", [&](int i, int b) { log.push_back("click " + std::to_string(i) + " " + std::to_string(b)); });

    // The point (62, 27) is 12 and 7 pixels into label 2, which starts at (50, 20): 12 * 15 = 180
    // and 7 * 15 = 105. The right button is reported as 2, and Shift with Ctrl as 3.
    send_mouse(w, QEvent::MouseButtonPress, {62, 27}, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(log, (std::vector<std::string>{"down 2 2 3 180 105"}));  // no click before release
    send_mouse(w, QEvent::MouseButtonRelease, {62, 27}, Qt::RightButton);
    EXPECT_EQ(log.back(), "click 2 2");

    // Released elsewhere: no click.
    log.clear();
    // Only label 1 lies under (15, 15), 5 pixels in both ways, hence 75 and 75. The release at
    // (200, 150) is outside every label, so the log must still hold the press alone.
    send_mouse(w, QEvent::MouseButtonPress, {15, 15}, Qt::LeftButton);
    send_mouse(w, QEvent::MouseButtonRelease, {200, 150}, Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 1 0 75 75"}));
}

TEST_F(Ui, PopupEntriesCountSeparatorsAndScriptAnswers)
{
    EXPECT_EQ(ui::popup_entries("a|b|-|c"), (std::vector<std::string>{"a", "b", "-", "c"}));
    // The queued number is what the next popup() call returns; no menu has to be operated. One
    // answer serves one call, so the second popup finds the queue empty and returns a negative
    // value.
    ui::script().popup_answers.push_back(3);
    EXPECT_EQ(ui::popup("a|b|-|c"), 3);
    EXPECT_LT(ui::popup("x"), 0);  // nothing queued: dismissed
    // The dismissed popup is recorded too, and a separator keeps its own place in the recorded
    // entries.
    ASSERT_EQ(ui::script().popups_shown.size(), 2u);
    EXPECT_EQ(ui::script().popups_shown[0][2], "-");
}

TEST_F(Ui, MessageSizesAndQuestionLineBreaks)
{
    EXPECT_EQ(szerokosc_komunikatu("Zapisano"), 400);
    EXPECT_EQ(szerokosc_komunikatu(std::string(30, 'x')), 590);
    // Ten Polish letters and twenty x make 30 characters but 40 bytes in UTF-8. The width must
    // equal that of the 30 plain letters above.
    EXPECT_EQ(szerokosc_komunikatu("ąęśćżźółńĄ" + std::string(20, 'x')), 590);  // characters, not bytes

    // Short questions get line breaks in front, and a break counts towards the length when the
    // second one is decided. 20 characters become 22 after the first break, still under 24, so
    // another is added; 22 become 24 and stop at one. From 48 characters on there is none.
    struct Case {
        int length;
        int breaks;
    } cases[] = {{20, 2}, {22, 1}, {30, 1}, {47, 1}, {48, 0}, {60, 0}};
    for (auto c : cases) {
        std::string q(c.length, 'a');
        EXPECT_EQ(tekst_pytania(q), std::string(c.breaks == 2   ? "\r\n\r\n"
                                                : c.breaks == 1 ? "\r\n"
                                                                : "") +
                                        q)
            << c.length;
    }
    // CR LF inside the text counts as two characters: 20 letters + CR LF reach 24 after the
    // first break, so there is no second one.
    std::string q = "Program\r\njuz dziala.xy";
    ASSERT_EQ(q.size(), 22u);
    EXPECT_EQ(tekst_pytania(q), "\r\n" + q);
}

}  // namespace

namespace {

// An information message returns with its window already hidden and its caption emptied, while a
// persistent one stays up until the text "end" arrives. A second persistent message must reuse the
// window, so the pointer kept from the first stays comparable.
TEST_F(Ui, InformationClosesAfterItsWaitAndPersistentKeepsOneWindow)
{
    shown_messages().clear();
    komunikat("Zapisano");
    ASSERT_EQ(shown_messages().size(), 1u);
    EXPECT_EQ(shown_messages()[0].w, 400);
    // The wait is checked through the script's record, so the test does not measure time.
    EXPECT_EQ(ui::script().waits, std::vector<int>{1099});
    EXPECT_FALSE(ui::surface("frm13").isVisible());
    EXPECT_EQ(ui::label("komunikatb").caption, "");

    komunikat_staly("Przenoszenie...");
    ui::Surface* first = &ui::surface("frm13");
    EXPECT_TRUE(first->isVisible());
    komunikat_staly("Drugi tekst");
    EXPECT_EQ(&ui::surface("frm13"), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(ui::label("komunikatb").caption, "Drugi tekst");
    komunikat_staly("end");
    EXPECT_FALSE(first->isVisible());
}

// A failure or a result stays drawn past the progress note's wait, until a key or a click
// anywhere; that press only closes it. A progress note closes itself.
TEST_F(Ui, ResultStaysUntilAKeyOrAClick)
{
    ui::Surface* main = ui::create_window("efrm1", 0, "t", 0, 0, 300, 200, ui::rgb(170, 170, 170));
    main->show();
    int keys_through = 0;
    // Counts key presses that get through to the main window's handler. The press that closes the
    // message must be swallowed, so this has to stay 0.
    ui::on_key_down("efrm1", [&](int, int, int) { ++keys_through; });
    ui::set_wait_scale(1);
    const std::pair<const char*, std::function<void(QWidget*)>> presses[] = {
        {"key",
         [](QWidget* w) {
             QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
             QApplication::sendEvent(w, &e);
         }},
        {"click",
         [](QWidget* w) {
             send_mouse(w, QEvent::MouseButtonPress, {150, 100}, Qt::LeftButton);
         }},
    };
    for (const auto& [how, press] : presses) {
        SCOPED_TRACE(how);
        bool up_late = false;
        QImage late;
        // komunikat_wynik has to keep processing events while it waits, because this callback
        // supplies the press that ends it. 1300 ms lies beyond the 1099 ms of an ordinary note, so
        // a window that closed itself would be seen as hidden here. The locals are captured by
        // reference, so the timer must fire within this iteration; press is copied because a
        // structured binding cannot be captured directly before C++20.
        QTimer::singleShot(1300, [&, press = press] {
            ui::Surface& s = ui::surface("frm13");
            up_late = s.isVisible();
            // The picture is taken before the press, since the press closes the window. RGB32 has
            // no alpha, so pixels compare equal to the opaque colours below.
            late = s.grab().toImage().convertToFormat(QImage::Format_RGB32);
            press(main);
        });
        komunikat_wynik("Nie można drukować: brak drukarki");
        EXPECT_TRUE(up_late);
        EXPECT_FALSE(ui::surface("frm13").isVisible());
        // Stops here if the callback never ran, before the pixel loop and the size-based limits
        // use an empty image.
        ASSERT_FALSE(late.isNull());
        int pink = 0, ink = 0;
        for (int y = 0; y < late.height(); ++y)
            for (int x = 0; x < late.width(); ++x) {
                const QColor c = late.pixelColor(x, y);
                // Adds 1 for each match. More than half of the pixels must have the exact
                // background colour, and more than 200 must be dark in all three channels, which
                // shows that text was drawn over it.
                pink += c == QColor(255, 220, 225);
                ink += c.red() < 90 && c.green() < 90 && c.blue() < 90;
            }
        EXPECT_GT(pink, late.width() * late.height() / 2);
        EXPECT_GT(ink, 200) << "the text is drawn";
    }
    EXPECT_EQ(keys_through, 0);
    ASSERT_FALSE(shown_messages().empty());
    EXPECT_TRUE(shown_messages().back().stays);
}

// The open-file dialog: a folder that is missing opens the nearest one above it, its name not
// typed as a file's; a file's kind is said in words, not "unknown".
TEST_F(Ui, OpenFileDialogStartsInAFolderThatExists)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString here = QDir(tmp.path()).absolutePath();
    QFile photo(here + "/zupa.jpg");
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly));
    photo.close();

    auto missing = ui::make_open_file_dialog("Wybierz plik", (here + "/Potrawy").toStdString(), "*.*", "");
    EXPECT_EQ(missing->directory().absolutePath(), here);
    // This is the object name Qt gives the name field in its own widget-based dialog. A native
    // system dialog would have no such child to find.
    auto* name = missing->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->text(), "");

    missing->show();
    auto* model = missing->findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    QElapsedTimer t;
    // QFileSystemModel reads folders on a worker thread and delivers rows through the event loop.
    // The loop below therefore pumps events until a row appears, giving up after 5 seconds.
    t.start();
    while (model->rowCount(model->index(here)) == 0 && t.elapsed() < 5000) QApplication::processEvents();
    // Column 2 of the model is the file type. The photo is an empty file, so the words can only
    // come from its extension.
    EXPECT_EQ(model->index(here + "/zupa.jpg", 2).data().toString(), "Plik JPG");
    missing->hide();

    auto there = ui::make_open_file_dialog("Wybierz plik", here.toStdString(), "*.*", "zupa.jpg");
    EXPECT_EQ(there->directory().absolutePath(), here);
    EXPECT_EQ(there->findChild<QLineEdit*>("fileNameEdit")->text(), "zupa.jpg");
}

// Runs two lengths of text through both kinds of message. Each window, frame included, must fit
// the available screen area, and the label must be tall enough for its wrapped text.
TEST_F(Ui, LongMessagesWrapInsideTheScreen)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const std::string long_text = "Harmonogram promocji jest za duży - zmiana nie została zapisana";
    const std::string longer = long_text + " " + long_text + " " + long_text;
    for (const std::string& text : {long_text, longer}) {
        for (bool stays : {false, true}) {
            SCOPED_TRACE(text + (stays ? " (persistent)" : ""));
            if (stays)
                komunikat_staly(text);
            else
                komunikat(text);
            const ui::Surface& w = ui::surface("frm13");
            const QRect f = w.frameGeometry();
            EXPECT_TRUE(screen.contains(f))
                << f.x() << "," << f.y() << " " << f.width() << "x" << f.height() << " on " << screen.width() << "x"
                << screen.height() << " at " << screen.x() << "," << screen.y();
            // After a plain komunikat the window is already hidden, but the label keeps its
            // geometry and font, so the same checks serve both kinds.
            const ui::Label& l = ui::label("komunikatb");
            EXPECT_TRUE(l.wrap);
            // every line of the wrapped text lies inside the label
            QFontMetrics fm(ui::font_for(l.font, l.font_size, l.bold));
            // Measures the text with the label's font, in a width 14 pixels less than the label's
            // and a height too large to limit it. The resulting height is what the wrapped lines
            // really need.
            QRect need = fm.boundingRect(QRect(0, 0, l.w - 14, 100000), Qt::AlignHCenter | Qt::TextWordWrap,
                                         QString::fromStdString(text));
            EXPECT_LE(need.height(), l.h);
            EXPECT_LE(l.w, w.width());
            // Closes the persistent window so that the next message starts from a hidden one.
            komunikat_staly("end");
        }
    }
    // a short message keeps the size the table gives it
    komunikat_staly("Przenoszenie...");
    EXPECT_EQ(ui::surface("frm13").size(), QSize(460, 122));
    komunikat_staly("end");
}

// Over a main window narrower than the screen a long message keeps within it, and wraps.
TEST_F(Ui, LongMessageLiesOverTheMainWindow)
{
    ui::Surface* main = ui::create_window("efrm1", 0, "t", 0, 0, 560, 440, ui::rgb(170, 170, 170));
    // Registers the window that messages are placed over. It is moved away from the screen corner,
    // so a message positioned by the screen instead would tend to stick out of it.
    ui::set_main_window(main);
    main->move(40, 30);
    main->show();
    const std::string text = "Nie udało się zapisać cennika: produkty Smakosz_Kasa1.baz (brak miejsca na dysku)";
    for (bool stays : {false, true}) {
        SCOPED_TRACE(stays ? "persistent" : "information");
        if (stays)
            komunikat_staly(text);
        else
            komunikat(text);
        const ui::Surface& w = ui::surface("frm13");
        const QRect f = w.frameGeometry(), m = main->frameGeometry();
        EXPECT_TRUE(m.contains(f)) << f.x() << "," << f.y() << " " << f.width() << "x" << f.height() << " over "
                                   << m.x() << "," << m.y() << " " << m.width() << "x" << m.height();
        komunikat_staly("end");
    }
}

// Records where a widget is painted.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Regions are united over all paint events, so an area repainted in several pieces still
        // counts as whole.
        if (e->type() == QEvent::Paint) painted += static_cast<QPaintEvent*>(e)->region();
        // Returning false lets the event go on to the widget, which paints as usual.
        return false;
    }
};

// The overlay lies above the window's other children and is cut to its labels by a mask. When a
// label goes or shrinks, the surfaces below must repaint the uncovered area, also when no label is
// left on the overlay.
TEST_F(Ui, WhatAnOverlayLabelStopsCoveringIsPaintedAgainBelowIt)
{
    enum class Change { Hide, Remove, Shrink, LastOne };
    for (Change change : {Change::Hide, Change::Remove, Change::Shrink, Change::LastOne}) {
        SCOPED_TRACE(int(change));
        // Each round creates surfaces under the same names, so the previous round's have to go
        // first.
        ui::reset_for_tests();
        ui::Surface* w = ui::create_window("okno", 0, "t", 0, 0, 400, 300, ui::rgb(170, 170, 170));
        ui::Surface* list = ui::create_surface(w, "lista", 0, 20, 20, 250, 250, ui::rgb(200, 200, 200));
        ui::Surface* page = ui::create_surface(list, "strona", 0, 0, 0, 250, 250, ui::rgb(230, 255, 230));
        ui::ScrollBar* bar = ui::create_scroll_bar(w, "pasek", 0, 270, 20, 17, 250);
        ui::Surface* top = ui::overlay(w);
        if (change != Change::LastOne) ui::create_label(top, "inna", 0, 350, 0, 20, 20, "o");
        ui::Label& strip = ui::create_label(top, "kom", 0, 100, 100, 200, 60, "Dane zostały zapisane");
        top->refresh_mask();
        w->show();
        // Lets the first painting finish before the logs are attached; otherwise it would count as
        // repainting.
        for (int k = 0; k < 5; ++k) QApplication::processEvents();

        PaintLog on_page(page), on_bar(bar);
        switch (change) {
        case Change::Hide:
        case Change::LastOne: strip.visible = false; break;
        case Change::Remove: ui::remove_label("kom"); break;
        case Change::Shrink: strip.w = 20; break;
        }
        // Changing a label's fields alone does not update the mask, so this call must follow every
        // change, as it does after creation.
        top->refresh_mask();
        for (int k = 0; k < 5; ++k) QApplication::processEvents();
        // page coordinates: the strip began 80 pixels into the page
        QRect gone_on_page = change == Change::Shrink ? QRect(100, 80, 150, 60) : QRect(80, 80, 170, 60);
        EXPECT_EQ(on_page.painted.intersected(gone_on_page), QRegion(gone_on_page));
        // The strip spans 100 to 299 in the window and the bar 270 to 286, so the bar was covered
        // across its full width.
        EXPECT_EQ(on_bar.painted.intersected(QRect(0, 80, 17, 60)), QRegion(QRect(0, 80, 17, 60)));
    }
}

// A caption that is too wide loses the end of its name to an ellipsis, while a price at the end of
// it stays whole together with the blanks before it.
TEST_F(Ui, CaptionsTooWideAreCutAtTheirEndAndKeepTheirPriceWhole)
{
    QFont f = ui::font_for("arial", 10, false);
    QFontMetrics fm(f);
    const QString ell(QChar(0x2026));
    struct Case {
        const char* text;
        int width;
        const char* shown;  // "=" : unchanged; otherwise the expected ending
        bool starts_as_text;
    };
    const Case cases[] = {
        {"Zupa", 200, "=", true},
        {"Zupa pomidorowa z ryżem  12.00", 120, "  12.00", true},
        {"Kotlet schabowy   26.90", 90, "   26.90", true},
        {"Rosół z makaronem 10.80 zł.", 110, " 10.80 zł.", true},
        {"Zupa pomidorowa z ryżem", 90, "", true},
        {"Obiady dnia", 40, "", true},
        {"12345.00", 20, "=", false},                    // a number alone is never shortened
        {"Bardzo długa nazwa 9.99", 30, "9.99", false},  // no room for a name: the price alone
        {"Opcja\nMin/Max pomidorowa", 60, "", true},     // each line on its own
    };
    for (const Case& c : cases) {
        QString text = QString::fromUtf8(c.text);
        QString got = ui::fit_caption(text, fm, c.width);
        SCOPED_TRACE(c.text);
        if (std::string(c.shown) == "=") {
            EXPECT_EQ(got, text);
            continue;
        }
        for (const QString& line : got.split('\n')) {
            // Checked for each line separately, since a line break starts a new width.
            EXPECT_LE(fm.horizontalAdvance(line), c.width) << line.toStdString();
        }
        // An empty expected ending matches any text, so for those cases the width above and the
        // ellipsis checks below decide.
        EXPECT_TRUE(got.endsWith(QString::fromUtf8(c.shown))) << got.toStdString();
        if (c.starts_as_text) {
            EXPECT_TRUE(got.contains(ell)) << got.toStdString();
            // What precedes the ellipsis must be the original's own beginning, so nothing is
            // dropped from the front or the middle of the name.
            EXPECT_TRUE(text.startsWith(got.left(got.indexOf(ell)))) << got.toStdString();  // cut at its end
        } else {
            EXPECT_FALSE(got.contains(ell));
        }
    }
    // The blanks around a caption give way before any of its letters (" X " on a close key).
    const QString key = QStringLiteral(" X ");
    // One pixel more than the bare letter leaves no room for the blanks, so they go and X stays
    // without an ellipsis. At exactly the full width nothing is removed.
    EXPECT_EQ(ui::fit_caption(key, fm, fm.horizontalAdvance(QStringLiteral("X")) + 1), QStringLiteral("X"));
    EXPECT_EQ(ui::fit_caption(key, fm, fm.horizontalAdvance(key)), key);
}

}  // namespace
