#include "app/ShownProbe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

ShownProbe::ShownProbe(QWidget* window) : QObject(window) {
    window->installEventFilter(this);
}

bool ShownProbe::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Paint && !fired) {
        fired = true;
        // After this paint has reached the screen.
        QTimer::singleShot(0, qApp, [] {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return false;
}
