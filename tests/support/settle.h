#pragma once
// Lets the event-loop turn run and the platform's update tick (a few ms) paint what it asked for.
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

inline void settle()
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 40) {
        QApplication::processEvents();
        QThread::msleep(2);
    }
}
