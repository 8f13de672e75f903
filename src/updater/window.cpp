#include "updater/window.h"

#include <QFont>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace odnowik {

namespace {
const QColor kBackground(150, 170, 200);
// Frame of the label: border kind 0 (a plain line), edge code 8 (bottom edge only).
constexpr int kEdgeCode = 8;
enum Edge { kLeft = 1, kTop = 2, kRight = 4, kBottom = 8 };
}  // namespace

void register_fonts()
{
    static bool done = false;
    if (done) return;
    done = true;
    QFont::insertSubstitution("Arno pro", "Liberation Serif");
}

InfoWindow::InfoWindow()
{
    register_fonts();
    setWindowTitle("info");
    setFixedSize(600, 90);
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt then skips erasing the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without a screen the default position stays. With 1920 x 1080 available from 0,0, the
    // centres 959,539 and 299,44 put the window at 660,495.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QFont InfoWindow::label_font() const
{
    // Where this family is not installed, the substitution registered by the constructor applies.
    QFont f("Arno pro", 26);
    f.setBold(true);
    return f;
}

void InfoWindow::set_text(const QString& text)
{
    text_ = text;
    update();
}

void InfoWindow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    p.fillRect(r, kBackground);
    p.setPen(kBackground.darker(160));
    if (kEdgeCode & kLeft) p.drawLine(r.topLeft(), r.bottomLeft());
    if (kEdgeCode & kTop) p.drawLine(r.topLeft(), r.topRight());
    if (kEdgeCode & kRight) p.drawLine(r.topRight(), r.bottomRight());
    if (kEdgeCode & kBottom) p.drawLine(r.bottomLeft(), r.bottomRight());
    p.setPen(Qt::black);
    p.setFont(label_font());
    p.drawText(r, Qt::AlignCenter, text_);
}

}  // namespace odnowik
