// The pixel checks read what the screen holds, not a fresh paint.
#include <gtest/gtest.h>

#include <QApplication>

#include "app/program_state.h"
#include "support/pixels.h"
#include "ui/ui.h"

namespace {

class Pixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_program_state();
        w = ui::create_window("efrm1", 0, "t", 0, 0, 300, 200, grey);
    }
    void TearDown() override { reset_program_state(); }
    static constexpr ui::Rgb grey = ui::rgb(170, 170, 170);
    ui::Surface* w = nullptr;
};

ui::Label& make(ui::Surface* s, const char* name, int x, const char* caption)
{
    ui::Label& l = ui::create_label(s, name, 0, x, 20, 80, 30, caption);
    l.back = ui::rgb(255, 255, 200);
    l.fore = ui::rgb(0, 0, 160);
    l.font_size = 12;
    return l;
}

}  // namespace

TEST_F(Pixels, ALabelIsSeenWhereItIsDrawnAndNotWhereItIsNot)
{
    EXPECT_TRUE(pixels::screen(w).isNull());  // not shown yet
    ui::Label& a = make(w, "a", 10, "Kotlet");
    ui::Label& empty = make(w, "b", 110, "");
    ui::Label& blank_text = make(w, "c", 200, "Kotlet");
    blank_text.fore = blank_text.back;  // text in the back colour cannot be seen
    w->show();
    EXPECT_TRUE(pixels::drawn(a));
    EXPECT_TRUE(pixels::drawn(empty));
    EXPECT_FALSE(pixels::drawn(blank_text));

    a.show(false);
    EXPECT_TRUE(pixels::not_drawn(a));
    EXPECT_FALSE(pixels::drawn(a));
    EXPECT_TRUE(pixels::plain(pixels::screen(w), QRect(10, 20, 80, 30), grey));
    EXPECT_FALSE(pixels::plain(pixels::screen(w), QRect(100, 20, 100, 30), grey));
}

// A change nobody told the surface of stays unseen on screen though a fresh paint shows it.
TEST_F(Pixels, TheScreenKeepsWhatWasNotRepainted)
{
    ui::Label& a = make(w, "a", 10, "Kotlet");
    w->show();
    ASSERT_TRUE(pixels::drawn(a));
    ui::Label* kept = &a;
    pixels::flush();
    kept->back = ui::rgb(200, 0, 0);  // neither looked up this turn nor touched
    const QRect r = pixels::in_window(a);
    EXPECT_TRUE(pixels::shows(pixels::screen(w), r, ui::rgb(255, 255, 200), 100));
    EXPECT_TRUE(pixels::shows(pixels::render(w), r, ui::rgb(200, 0, 0), 100));
    kept->touch();
    EXPECT_TRUE(pixels::shows(pixels::screen(w), r, ui::rgb(200, 0, 0), 100));
}

TEST_F(Pixels, AChildSurfaceAndItsClippedPart)
{
    ui::Surface* page = ui::create_surface(w, "ww", 0, 50, 50, 100, 60, ui::rgb(0, 120, 0));
    ui::Label& in = make(page, "in", 10, "Zupa");
    ui::Label& out = ui::create_label(page, "out", 0, 120, 0, 50, 20, "x");  // beyond the page
    w->show();
    EXPECT_EQ(pixels::in_window(in), QRect(60, 70, 80, 30));
    EXPECT_TRUE(pixels::drawn(in));
    EXPECT_FALSE(pixels::drawn(out));
    EXPECT_TRUE(pixels::plain(pixels::screen(page), QRect(0, 0, 100, 20), ui::rgb(0, 120, 0)));
}
