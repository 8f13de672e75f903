// The floor of the start-up: a bare Qt program that shows one 970 x 700 window and ends after
// its first paint on screen, telling when on its output as the editor does under
// TARYFIK_BENCH_FIRST_PAINT. bench/startup.py times it beside the editor, as whole processes.
#include <sys/resource.h>

#include <QApplication>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <cstdio>

namespace {

void report_first_paint()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    std::printf("first paint: %lld ns, cpu %.3f ms, peak %.3f MB\n",
                (long long)std::chrono::duration_cast<std::chrono::nanoseconds>(now).count(),
                ms(u.ru_utime) + ms(u.ru_stime), double(u.ru_maxrss) / 1024);
    std::fflush(stdout);
}

class Window : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(170, 170, 170));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Taryfik"));
        // Ends once this paint is on screen.
        if (windowHandle() && windowHandle()->isExposed() && !painted_) {
            painted_ = true;
            QTimer::singleShot(0, qApp, [] {
                report_first_paint();
                QApplication::quit();
            });
        }
    }

private:
    bool painted_ = false;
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
