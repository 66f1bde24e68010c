/*
 * Runs the event loop in blocking passes, with a single-shot precise timer that bounds the wait
 * and also wakes the blocked processEvents.
 */
#include "link/EventLoopWait.h"

#include <QCoreApplication>
#include <QTimer>

bool waitUntil(const std::function<bool()>& done, int milliseconds) {
    bool expired = false;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [&expired] { expired = true; });
    timer.start(milliseconds);
    while (!done() && !expired)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // Checked again so that a condition met in the same pass as the time-out still counts.
    return done();
}
