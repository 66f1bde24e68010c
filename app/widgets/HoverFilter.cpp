/*
 * An event filter owned by the watched widget turns Enter and mouse moves into moved() and Leave
 * into left(), and it passes every event on. Mouse tracking is needed so that moves arrive with no
 * button held.
 */
#include "app/widgets/HoverFilter.h"

#include <QEvent>
#include <QWidget>

HoverFilter::HoverFilter(QWidget* watched) : QObject(watched) {
    watched->setMouseTracking(true);
    watched->installEventFilter(this);
}

bool HoverFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove)
        emit moved();
    else if (event->type() == QEvent::Leave)
        emit left();
    return false;
}
