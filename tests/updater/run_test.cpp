/*
 * Drives uruchom and komunikat against real files in a temporary directory, then compares the
 * recorded trace, the file contents and the number of visible windows. The fixture clears the
 * shared state() and sets wait_scale to 0 before each test, and rename_call is the point where a
 * test can put in a failing rename. Expected traces are pieced together from start_trace and
 * display_after_success, so a text or wait changed there changes several tests at once.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "updater/replace.h"
#include "updater/run.h"
#include "updater/window.h"

using namespace odnowik;
namespace fs = std::filesystem;

namespace {

std::string get(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void put(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::vector<std::string> start_trace()
{
    std::vector<std::string> t = {"Aktualizacja systemu...", "czekaj 1099"};
    return t;
}

// The count runs from 0% to 99%, so exactly 100 entries stand between "tim 200" and the restart
// text, and "100%" does not occur.
std::vector<std::string> display_after_success()
{
    std::vector<std::string> t = {"tim 200"};
    for (int i = 0; i < 100; ++i) t.push_back("Aktualizacja systemu... " + std::to_string(i) + "%");
    t.insert(t.end(), {"Uruchom ponownie program", "czekaj 2747", "end"});
    return t;
}

int open_windows()
{
    // A widget handed to deleteLater exists until its DeferredDelete event is delivered. The tests
    // call this helper before they check okno.isNull(), so the order of those two checks matters.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) ++n;
    return n;
}

// Members are initialised in the order they are declared: tmp has to come before dir, and dir
// before the three paths built from it.
struct RunTest : ::testing::Test {
    QTemporaryDir tmp;
    std::string dir = tmp.path().toStdString();
    std::string akt = dir + "/akt.akt";
    std::string target = dir + "/taryfik";
    std::string own = dir + "/odnowik";
    void SetUp() override
    {
        reset_state();
        state().wait_scale = 0;
        put(own, "program");
    }
    void TearDown() override
    {
        // The pointer outlives the fixture object, so a substitute left in it would carry over
        // into the next test.
        rename_call = ::rename;
        reset_state();
    }
};

}  // namespace

TEST_F(RunTest, SuccessCountsToNinetyNineAndAsksForRestart)
{
    put(target, "stary");
    put(akt, "nowy");
    uruchom(target, own, akt);

    std::vector<std::string> want = start_trace();
    for (const auto& s : display_after_success()) want.push_back(s);
    EXPECT_EQ(state().trace, want);
    EXPECT_EQ(get(target), "nowy");
    EXPECT_FALSE(fs::exists(akt));
    EXPECT_EQ(open_windows(), 0);
    EXPECT_TRUE(state().okno.isNull());
}

TEST_F(RunTest, SecondAttemptAfterTheRetryWait)
{
    // The first rename fails as if the target were busy; the second goes through.
    static int calls;
    // A static local needs no capture, which keeps the lambda convertible to a plain function
    // pointer; the assignment starts the count at zero even when the test is repeated in one
    // process.
    calls = 0;
    rename_call = [](const char* from, const char* to) {
        if (++calls == 1) {
            errno = EBUSY;
            return -1;
        }
        return ::rename(from, to);
    };
    put(akt, "nowy");
    uruchom(target, own, akt);

    std::vector<std::string> want = start_trace();
    want.push_back("czekaj 2747");
    for (const auto& s : display_after_success()) want.push_back(s);
    EXPECT_EQ(state().trace, want);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(get(target), "nowy");
}

TEST_F(RunTest, BothAttemptsFailShowsTheErrorAndKeepsTheTarget)
{
    put(target, "stary");  // no akt.akt
    uruchom(target, own, akt);

    std::vector<std::string> want = start_trace();
    // 2747 is the wait between the two attempts and 3297 the one under the error text. "tim 200"
    // is absent because the percentage count does not begin.
    want.insert(want.end(), {"czekaj 2747", "Błąd aktualizacji", "czekaj 3297", "end"});
    EXPECT_EQ(state().trace, want);
    EXPECT_EQ(get(target), "stary");
    EXPECT_EQ(open_windows(), 0);
}

TEST_F(RunTest, EmptyOrSelfArgumentEndsWithoutShowingAnything)
{
    put(akt, "nowy");
    for (std::string arg :
         {std::string(), std::string("   "), std::string("\"\""), own, "\"" + own + "\"", " " + own}) {
        SCOPED_TRACE("[" + arg + "]");
        reset_state();
        state().wait_scale = 0;
        uruchom(arg, own, akt);
        EXPECT_TRUE(state().trace.empty());
        EXPECT_EQ(open_windows(), 0);
    }
    // akt must still be there as well: an ignored argument does not use up the waiting update.
    EXPECT_EQ(get(own), "program");
    EXPECT_EQ(get(akt), "nowy");
}

TEST_F(RunTest, OperatorClosingTheWindowEndsTheCount)
{
    put(akt, "nowy");
    // Close the window after a few ticks, as the operator would.
    QTimer closer;
    // With an interval of 0 the timer fires whenever events are processed inside uruchom. okno is
    // tested first because it becomes null once the window is gone.
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (state().okno && state().licznik == 5) state().okno->close();
    });
    closer.start(0);
    uruchom(target, own, akt);
    EXPECT_EQ(get(target), "nowy");
    // Closing cuts short only the display; the target already holds the new bytes.
    EXPECT_LT(state().licznik, 100);
    EXPECT_EQ(open_windows(), 0);
}

TEST_F(RunTest, MessageWindowLook)
{
    komunikat("Aktualizacja systemu...");
    InfoWindow* w = state().okno;
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "info");
    EXPECT_EQ(w->size(), QSize(600, 90));
    EXPECT_EQ(w->text(), "Aktualizacja systemu...");
    QFontInfo font(w->label_font());
    // QFontInfo reports the font really used, not the one asked for, so this passes only where
    // Liberation Serif is installed.
    EXPECT_EQ(font.family(), "Liberation Serif");
    EXPECT_TRUE(font.bold());
    EXPECT_EQ(font.pointSize(), 26);

    // The same window takes the next text; "end" closes it, and a later text opens a new one.
    komunikat("Błąd aktualizacji");
    EXPECT_EQ(state().okno, w);
    EXPECT_EQ(w->text(), "Błąd aktualizacji");
    QImage shot = w->grab().toImage();
    EXPECT_EQ(shot.pixelColor(5, 5), QColor(150, 170, 200));
    komunikat("end");
    EXPECT_EQ(open_windows(), 0);
    EXPECT_TRUE(state().okno.isNull());
    komunikat("Uruchom ponownie program");
    EXPECT_EQ(open_windows(), 1);
}
