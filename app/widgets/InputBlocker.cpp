/*
 * While blocking, an application-wide event filter swallows input events aimed at any widget of
 * the given window. Events for other windows, and events that are not input, pass through.
 */
#include "app/widgets/InputBlocker.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

InputBlocker::InputBlocker(QWidget* window) : QObject(window), window(window) {}

void InputBlocker::setBlocking(bool blocking) {
    // Repeating the current state does nothing, so the filter is installed at most once.
    if (blocking == on)
        return;
    on = blocking;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool InputBlocker::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        // window() covers every child of the window. If the window is destroyed, the QPointer
        // becomes null and nothing is blocked.
        return widget && window && widget->window() == window;
    }
    default:
        return false;
    }
}
