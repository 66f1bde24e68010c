/*
 * Installs an application-wide event filter that watches every widget's paint events. On the first
 * paint of any widget whose top-level window is the watched one, it queues a task on the event
 * loop. That task prints "shown", then the widget counts from widgetCounts, and quits the
 * application. The fired flag ensures this happens only once, however many paints follow.
 */
#include "app/ShownProbe.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

// "labels=N edits=N ...": the kinds of widget a form is made of.
QByteArray widgetCounts(const QWidget* window) {
    int labels = 0, edits = 0, texts = 0, checks = 0, lists = 0, items = 0, buttons = 0, groups = 0;
    for (const QWidget* widget : window->findChildren<QWidget*>()) {
        // The order of the tests matters. Check boxes and radio buttons are also QAbstractButtons,
        // so they must be caught before the general button case. Each widget is counted in one
        // kind at most; widgets of no listed kind are not counted.
        if (qobject_cast<const QLabel*>(widget))
            ++labels;
        else if (qobject_cast<const QLineEdit*>(widget))
            ++edits;
        else if (qobject_cast<const QPlainTextEdit*>(widget))
            ++texts;
        else if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
            ++checks;
        else if (const auto* list = qobject_cast<const QComboBox*>(widget)) {
            ++lists;
            // items is the sum of the entries in every combo box. Example: two lists of 3 and 5
            // entries give lists=2 and items=8.
            items += list->count();
        } else if (qobject_cast<const QAbstractButton*>(widget))
            ++buttons;
        else if (qobject_cast<const QGroupBox*>(widget))
            ++groups;
    }
    return QStringLiteral("labels=%1 edits=%2 texts=%3 checks=%4 lists=%5 items=%6 buttons=%7 groups=%8")
        .arg(labels)
        .arg(edits)
        .arg(texts)
        .arg(checks)
        .arg(lists)
        .arg(items)
        .arg(buttons)
        .arg(groups)
        .toLatin1();
}

} // namespace

// The window is the parent, so the probe is deleted with it and the filter goes with it.
ShownProbe::ShownProbe(QWidget* window) : QObject(window), window(window) {
    // The window itself may be wholly covered by its children, which then take the first paint.
    qApp->installEventFilter(this);
}

bool ShownProbe::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint && !fired && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window) {
        // The flag is set at once, so paints that arrive before the queued task runs schedule
        // nothing more.
        fired = true;
        // After this paint has reached the screen.
        QTimer::singleShot(0, qApp, [this] {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            std::printf("%s\n", widgetCounts(window).constData());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    // The event is never consumed, so painting goes on as usual.
    return false;
}
