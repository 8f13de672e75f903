#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include "shell/messages.h"
#include "ui/ui.h"

namespace {

class Ui : public ::testing::Test {
protected:
    void SetUp() override { ui::reset_for_tests(); }
    void TearDown() override { ui::reset_for_tests(); }
};

void send_mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton b,
                Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), b,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(b), mods);
    QApplication::sendEvent(w, &e);
}

TEST_F(Ui, MouseEventsReachTopmostVisibleLabelWithButtonShiftAndTwips)
{
    ui::Surface* w = ui::create_window("efrm1", 0, "t", 0, 0, 300, 200, ui::rgb(170, 170, 170));
    ui::create_label(w, "edata", 1, 10, 10, 100, 40, "under");
    ui::create_label(w, "edata", 2, 50, 20, 100, 40, "over");
    ui::create_label(w, "edata", 3, 60, 25, 10, 10, "hidden").visible = false;

    std::vector<std::string> log;
    ui::on_mouse_down("edata", [&](int i, int b, int s, int x, int y) {
        log.push_back("down " + std::to_string(i) + " " + std::to_string(b) + " " + std::to_string(s) + " " +
                      std::to_string(x) + " " + std::to_string(y));
    });
    ui::on_click("edata", [&](int i, int b) { log.push_back("click " + std::to_string(i) + " " + std::to_string(b)); });

    send_mouse(w, QEvent::MouseButtonPress, {62, 27}, Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(log, (std::vector<std::string>{"down 2 2 3 180 105"}));  // no click before release
    send_mouse(w, QEvent::MouseButtonRelease, {62, 27}, Qt::RightButton);
    EXPECT_EQ(log.back(), "click 2 2");

    // Released elsewhere: no click.
    log.clear();
    send_mouse(w, QEvent::MouseButtonPress, {15, 15}, Qt::LeftButton);
    send_mouse(w, QEvent::MouseButtonRelease, {200, 150}, Qt::LeftButton);
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 1 0 75 75"}));
}

TEST_F(Ui, PopupEntriesCountSeparatorsAndScriptAnswers)
{
    EXPECT_EQ(ui::popup_entries("a|b|-|c"), (std::vector<std::string>{"a", "b", "-", "c"}));
    ui::script().popup_answers.push_back(3);
    EXPECT_EQ(ui::popup("a|b|-|c"), 3);
    EXPECT_LT(ui::popup("x"), 0);  // nothing queued: dismissed
    ASSERT_EQ(ui::script().popups_shown.size(), 2u);
    EXPECT_EQ(ui::script().popups_shown[0][2], "-");
}

TEST_F(Ui, MessageSizesAndQuestionLineBreaks)
{
    EXPECT_EQ(szerokosc_komunikatu("Zapisano"), 400);
    EXPECT_EQ(szerokosc_komunikatu(std::string(30, 'x')), 590);
    EXPECT_EQ(szerokosc_komunikatu("ąęśćżźółńĄ" + std::string(20, 'x')), 590);  // characters, not bytes

    struct Case {
        int length;
        int breaks;
    } cases[] = {{20, 2}, {22, 1}, {30, 1}, {47, 1}, {48, 0}, {60, 0}};
    for (auto c : cases) {
        std::string q(c.length, 'a');
        EXPECT_EQ(tekst_pytania(q), std::string(c.breaks == 2 ? "\r\n\r\n" : c.breaks == 1 ? "\r\n" : "") + q)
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

TEST_F(Ui, InformationClosesAfterItsWaitAndPersistentKeepsOneWindow)
{
    shown_messages().clear();
    komunikat("Zapisano");
    ASSERT_EQ(shown_messages().size(), 1u);
    EXPECT_EQ(shown_messages()[0].w, 400);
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

}  // namespace
