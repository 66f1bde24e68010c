/*
 * An event filter owned by the watched widget emits the new size on every Resize event and passes
 * the event on.
 */
#include "app/widgets/ResizeFilter.h"

#include <QResizeEvent>
#include <QWidget>

ResizeFilter::ResizeFilter(QWidget* watched) : QObject(watched) {
    watched->installEventFilter(this);
}

bool ResizeFilter::eventFilter(QObject*, QEvent* event) {
    if (event->type() == QEvent::Resize)
        emit resized(static_cast<QResizeEvent*>(event)->size());
    return false;
}
