/*
 * Blocking pauses scaled by one process-wide factor, a single pass of pending events, a
 * busy-cursor guard and a monotonic millisecond clock.
 */
#include "Pause.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

namespace platform {

namespace {
std::atomic<double> g_scale{1.0};
}

void Pause(int ms) {
    if (ms <= 0)
        return;
    const double scaled = ms * g_scale.load();
    if (scaled <= 0)
        return;
    // Sleeping in microseconds keeps fractions: 3 ms at scale 0.5 sleeps 1500 µs rather than a
    // rounded whole millisecond.
    std::this_thread::sleep_for(std::chrono::microseconds(std::llround(scaled * 1000.0)));
}

void SetPauseScale(double scale) {
    g_scale = scale < 0 ? 0 : scale;
}

double PauseScale() {
    return g_scale.load();
}

void ProcessEvents() {
    QCoreApplication::processEvents();
}

BusyCursor::BusyCursor() {
    // Only a widget application has a cursor to override; otherwise the guard does nothing, and
    // the destructor's matching check keeps overrides and restores paired.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyCursor::~BusyCursor() {
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::restoreOverrideCursor();
}

std::int64_t MonotonicMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

}  // namespace platform
