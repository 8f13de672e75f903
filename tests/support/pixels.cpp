/*
 * Judges what is drawn by counting pixels and turns the counts into gtest results. drawn() and
 * not_drawn() go through look_at(), which grabs the label's whole window and cuts the label's
 * rectangle to its visible part; uncut() compares two fresh renders, and shown() compares the
 * screen with one. Image and rectangle must share an origin: a rectangle from in_window() fits an
 * image of the top-level window, not one of a child widget. A check that fails on its pixels saves
 * the image through keep().
 */
#include "support/pixels.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <cstdlib>
#include <set>

#ifndef BINARY_DIR
// Has to be a string literal, because keep() joins it to the folder name at compile time.
#define BINARY_DIR "."
#endif

namespace pixels {

namespace {

// Each channel must fit by itself: with tolerance 8, a channel of 170 accepts 162 to 178.
bool near(QRgb p, const QColor& c, int tolerance)
{
    return std::abs(qRed(p) - c.red()) <= tolerance && std::abs(qGreen(p) - c.green()) <= tolerance &&
           std::abs(qBlue(p) - c.blue()) <= tolerance;
}

// The sum of the three channel differences, 0 to 765, used to tell which of two colours is nearer.
int distance(QRgb p, const QColor& c)
{
    return std::abs(qRed(p) - c.red()) + std::abs(qGreen(p) - c.green()) + std::abs(qBlue(p) - c.blue());
}

// Calls f for the pixels of r row by row. Rows are read as QRgb, so the image must have 32-bit
// pixels, as those of screen() and render() do.
template <class F>
void each(const QImage& img, QRect r, F f)
{
    // Keeps the reads inside the image; with a null image or a rectangle outside it nothing is
    // left and f is not called.
    r &= img.rect();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = r.left(); x <= r.right(); ++x) f(line[x]);
    }
}

QString describe(QRect r) { return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }

QString describe(const QColor& c) { return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue()); }

// The colour a label's text is painted in (a disabled label's is blended into its back).
QColor text_colour(const ui::Label& l)
{
    QColor fore = colour(l.fore);
    if (l.enabled) return fore;
    // One part text to two parts background: a text channel of 0 on a back of 240 gives 480 / 3 =
    // 160.
    QColor b = colour(l.back);
    return QColor((fore.red() + b.red() * 2) / 3, (fore.green() + b.green() * 2) / 3, (fore.blue() + b.blue() * 2) / 3);
}

// The part of a label its surface and the surface's parents let show, in window pixels.
QRect visible_part(const ui::Label& l)
{
    QRect r = in_window(l);
    // Climbs from the surface to its window, the window included, and stops there.
    for (const QWidget* w = l.surface; w; w = w->isWindow() ? nullptr : w->parentWidget()) r &= in_window(w);
    return r;
}

// An empty problem means that image and rect can be used. A label outside its visible part has a
// problem but still an image, which not_drawn() relies on.
struct Look {
    QImage image;
    QRect rect;
    std::string problem;
};

Look look_at(const ui::Label& l)
{
    Look k;
    if (!l.surface) {
        k.problem = "label " + l.name + "(" + std::to_string(l.index) + ") has no surface";
        return k;
    }
    QWidget* top = l.surface->window();
    // The whole window is grabbed, not just the surface, because the rectangle is in window
    // pixels.
    k.image = screen(top);
    if (k.image.isNull()) {
        k.problem = "the window of " + l.name + "(" + std::to_string(l.index) + ") is not on screen";
        return k;
    }
    k.rect = visible_part(l);
    if (k.rect.isEmpty())
        k.problem = l.name + "(" + std::to_string(l.index) + ") lies outside the visible part of its surface";
    return k;
}

std::string where(const ui::Label& l, QRect r)
{
    return l.name + "(" + std::to_string(l.index) + ") at " + describe(r).toStdString();
}

}  // namespace

void flush()
{
    // Queued work may ask for more (a repaint queues a mask change, which shows a layer that
    // then paints), so a few rounds; each round paints only what is marked dirty, as the
    // platform's update tick does.
    for (int round = 0; round < 6; ++round) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible()) continue;
            // Sent directly, so the window paints now instead of waiting for the platform's next
            // tick.
            QEvent e(QEvent::UpdateRequest);
            QApplication::sendEvent(w, &e);
        }
    }
}

QImage screen(QWidget* w)
{
    if (!w) return {};
    QWidget* top = w->window();
    flush();
    // A window without a native handle, or not yet exposed, has no contents to read.
    if (!top->isVisible() || !top->windowHandle() || !top->windowHandle()->isExposed()) return {};
    QScreen* sc = top->windowHandle()->screen();
    if (!sc) return {};
    QImage img = sc->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    if (img.isNull()) return {};
    // On a scaled display the grab is larger than the window, such as 1600x1200 for 800x600;
    // scaling it back lets widget coordinates address its pixels.
    if (img.size() != top->size()) img = img.scaled(top->size());
    return w == top ? img : img.copy(in_window(w));
}

QImage render(QWidget* w) { return w ? w->grab().toImage().convertToFormat(QImage::Format_RGB32) : QImage(); }

QRect in_window(const ui::Label& l)
{
    if (!l.surface) return QRect(l.x, l.y, l.w, l.h);
    QPoint p = l.surface->mapTo(l.surface->window(), QPoint(l.x, l.y));
    return QRect(p, QSize(l.w, l.h));
}

QRect in_window(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

QColor colour(ui::Rgb c) { return QColor(c.r, c.g, c.b); }

int count(const QImage& img, QRect r, QColor c, int tolerance)
{
    int n = 0;
    each(img, r, [&](QRgb p) { n += near(p, c, tolerance) ? 1 : 0; });
    return n;
}

double share(const QImage& img, QRect r, QColor c, int tolerance)
{
    // Clipped first, so that the part of r outside the image does not lower the share.
    QRect in = r & img.rect();
    if (in.isEmpty()) return 0;
    return double(count(img, in, c, tolerance)) / double(in.width() * in.height());
}

int ink(const QImage& img, QRect r, QColor ink_colour, QColor paper)
{
    int n = 0;
    each(img, r, [&](QRgb p) {
        // For black on white, a grey of 100 counts (300 from black, 465 from white) and a grey of
        // 200 does not (600 against 165). A tie does not count.
        if (!near(p, paper, 8) && distance(p, ink_colour) < distance(p, paper)) ++n;
    });
    return n;
}

std::string keep(const QImage& img, const std::string& what)
{
    // Keeps several images of one test apart; it starts again with each run, so a later run can
    // overwrite earlier files.
    static int serial = 0;
    QByteArray env = qgetenv("PIXELS_FAILURES");
    QString folder = env.isEmpty() ? QStringLiteral(BINARY_DIR "/pixel-failures") : QString::fromLocal8Bit(env);
    if (!QDir().mkpath(folder)) return {};
    std::string test = "pixels";
    // Outside a running test there is no info and the name stays "pixels".
    if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info())
        test = std::string(info->test_suite_name()) + "." + info->name();
    std::string name = test + "-" + std::to_string(++serial) + "-" + what;
    // A parameterised test has a slash in its name, which would otherwise be taken for a folder.
    for (char& c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-')) c = '_';
    QString path = QDir(folder).filePath(QString::fromStdString(name) + ".png");
    return img.save(path) ? path.toStdString() : std::string();
}

::testing::AssertionResult drawn(const ui::Label& l)
{
    Look k = look_at(l);
    if (!k.problem.empty()) return ::testing::AssertionFailure() << k.problem;
    const QColor back = colour(l.back);
    // A transparent label shows what lies below it, so its fill cannot be measured and counts as
    // full.
    const double fill = l.transparent ? 1.0 : share(k.image, k.rect, back);
    const QColor fore = text_colour(l);
    const bool has_text = !QString::fromStdString(l.caption).trimmed().isEmpty();
    // For a transparent label the pixel in its top left corner stands for the background.
    const int text =
        has_text ? ink(k.image, k.rect, fore, l.transparent ? QColor(k.image.pixel(k.rect.topLeft())) : back) : 0;
    // The 40 % leaves room for text: a 100x20 label needs 800 pixels of its back.
    if (fill >= 0.4 && (!has_text || text >= 3)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << where(l, k.rect) << " is not drawn: " << int(fill * 100)
                                         << "% of it is its back " << describe(back).toStdString()
                                         << (has_text ? ", " + std::to_string(text) + " pixels of its text colour" : "")
                                         << "; image " << keep(k.image, l.name + "-drawn");
}

::testing::AssertionResult uncut(ui::Label& l)
{
    if (!l.surface) return ::testing::AssertionFailure() << l.name << " " << l.index << " has no surface";
    const QRect r = l.rect();
    const QImage as_is = render(l.surface).copy(r);
    const int w = l.w;
    // Widened only for the second render, then restored before any return. Both copies use the
    // rectangle taken beforehand, so they cover the same area.
    l.w = 4000;
    const QImage wide = render(l.surface).copy(r);
    l.w = w;
    if (as_is == wide) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << where(l, r) << " \"" << l.caption << "\" is cut; image "
                                         << keep(as_is, l.name + "-cut");
}

::testing::AssertionResult not_drawn(const ui::Label& l)
{
    Look k = look_at(l);
    // Without an image nothing was looked at, so that fails; a label wholly outside its visible
    // part has one and passes below as not drawn.
    if (!k.problem.empty() && k.image.isNull()) return ::testing::AssertionFailure() << k.problem;
    if (k.rect.isEmpty()) return ::testing::AssertionSuccess();
    const QColor c = l.transparent ? text_colour(l) : colour(l.back);
    const int n = count(k.image, k.rect, c);
    // A tenth of the area but at least 2 pixels: 200 for a 100x20 label, 2 for a 4x4 one.
    const int allowed = std::max(2, k.rect.width() * k.rect.height() / 10);
    if (n <= allowed) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << where(l, k.rect) << " is drawn: " << n << " pixels of "
                                         << describe(c).toStdString() << "; image "
                                         << keep(k.image, l.name + "-not-drawn");
}

::testing::AssertionResult shown(QWidget* w)
{
    if (!w) return ::testing::AssertionFailure() << "no widget";
    const QImage seen = screen(w);
    if (seen.isNull()) return ::testing::AssertionFailure() << "the window is not on screen";
    // Rendered after screen(), whose flush() has run the pending work, so both images show the
    // same state.
    const QImage own = render(w);
    // The loop below reads both images with the bounds of one, so their sizes must be equal.
    if (!w->isVisible() || own.size() != seen.size()) return ::testing::AssertionFailure() << "the widget is hidden";
    int differ = 0;
    for (int y = 0; y < seen.height(); ++y) {
        const QRgb* a = reinterpret_cast<const QRgb*>(seen.constScanLine(y));
        const QRgb* b = reinterpret_cast<const QRgb*>(own.constScanLine(y));
        for (int x = 0; x < seen.width(); ++x) differ += distance(a[x], QColor(b[x])) > 24 ? 1 : 0;
    }
    // Whole-number form of 2 %: of 4000 pixels, 80 may differ (80 * 50 = 4000) and 81 may not.
    if (differ * 50 <= seen.width() * seen.height()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the screen differs from the widget's own paint in " << differ << " of "
                                         << seen.width() * seen.height() << " pixels; images "
                                         << keep(seen, "shown-screen") << " " << keep(own, "shown-own");
}

::testing::AssertionResult plain(const QImage& img, QRect r, QColor c, int tolerance)
{
    if (img.isNull()) return ::testing::AssertionFailure() << "no image (the window is not on screen)";
    QRect in = r & img.rect();
    std::set<QRgb> others;
    int n = 0;
    each(img, in, [&](QRgb p) {
        if (!near(p, c, tolerance)) {
            ++n;
            // Up to four different colours are kept for the message, while n counts all the
            // differing pixels.
            if (others.size() < 4) others.insert(p);
        }
    });
    // An empty rectangle fails, since otherwise one that misses the image would pass with no pixel
    // checked.
    if (n == 0 && !in.isEmpty()) return ::testing::AssertionSuccess();
    auto f = ::testing::AssertionFailure();
    f << describe(in).toStdString() << " is not plain " << describe(c).toStdString() << ": " << n << " other pixels";
    for (QRgb p : others) f << " " << describe(QColor(p)).toStdString();
    f << "; image " << keep(img, "plain");
    return f;
}

::testing::AssertionResult shows(const QImage& img, QRect r, QColor c, int minimum, int tolerance)
{
    if (img.isNull()) return ::testing::AssertionFailure() << "no image (the window is not on screen)";
    // Counts only the part of r inside the image, so a rectangle outside it gives 0 and fails for
    // a minimum of 1 or more.
    const int n = count(img, r, c, tolerance);
    if (n >= minimum) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << describe(r & img.rect()).toStdString() << " shows " << n << " pixels of "
                                         << describe(c).toStdString() << ", fewer than " << minimum << "; image "
                                         << keep(img, "shows");
}

}  // namespace pixels
