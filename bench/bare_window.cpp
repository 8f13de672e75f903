// The floor of the start-up: a bare Qt program that shows one 970 x 700 window and ends after
// its first paint. bench/startup.py times it beside the editor, as whole processes.
#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace {

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(170, 170, 170));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Taryfik"));
        // Ends once this paint is done.
        QTimer::singleShot(0, qApp, &QApplication::quit);
    }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    Window w;
    w.setWindowTitle(QStringLiteral("Taryfik"));
    w.resize(970, 700);
    w.show();
    return app.exec();
}
