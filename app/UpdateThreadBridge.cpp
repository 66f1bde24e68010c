/*
 * Carries the update run's log lines and questions from its worker thread to the log window's
 * thread through QMetaObject::invokeMethod: lines are queued without waiting, while message boxes
 * hold the worker until they are answered.
 */
#include "app/UpdateThreadBridge.h"

#include "app/Tuwin.h"

#include <QMessageBox>

namespace {

// A box owned by the log window, over it and taking the keyboard, answered on the window system's thread.
int showOverLog(Tuwin& uwin, QMessageBox::Icon icon, const QString& caption, const QString& text,
                QMessageBox::StandardButtons buttons) {
    int answer = QMessageBox::Cancel;
    // BlockingQueuedConnection makes the caller wait until the box is answered, which is what lets
    // the lambda capture answer by reference; called from the log window's own thread it would
    // deadlock. answer stays Cancel if the call is not made.
    QMetaObject::invokeMethod(
        &uwin,
        [&] {
            QMessageBox box(icon, caption, text, buttons, &uwin);
            box.setWindowModality(Qt::ApplicationModal);
            box.setWindowFlag(Qt::WindowStaysOnTopHint);
            answer = box.exec();
        },
        Qt::BlockingQueuedConnection);
    return answer;
}

} // namespace

void ThreadedUpdateLog::addLine(const QString& text) {
    QMetaObject::invokeMethod(
        &uwin, [window = &uwin, text] { window->addLine(text); }, Qt::QueuedConnection);
}

void ThreadedUpdateLog::replaceLastLine(const QString& text) {
    QMetaObject::invokeMethod(
        &uwin, [window = &uwin, text] { window->replaceLastLine(text); }, Qt::QueuedConnection);
}

bool ThreadedUpdatePrompts::ask(const QString& caption, const QString& text) {
    return showOverLog(uwin, QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void ThreadedUpdatePrompts::tell(const QString& caption, const QString& text, Icon) {
    showOverLog(uwin, QMessageBox::Information, caption, text, QMessageBox::Ok);
}
