/*
 * Shows the Prompts interface's questions, notices and file choices as Qt message boxes and file
 * dialogs owned by the window given to setWindow; owner is a QPointer, so once that window is gone
 * the boxes open with no parent.
 */
#include "app/WidgetPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

namespace {

// A plain message box carries the program's name where a question or notice carries its caption.
const QString plainCaption = QStringLiteral("ZK PROG");

QMessageBox::Icon boxIcon(Prompts::Icon icon) {
    switch (icon) {
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    case Prompts::Icon::Stop:
        return QMessageBox::Critical;
    case Prompts::Icon::None:
        break;
    }
    // Icon::None, and any value the switch does not list, gives a box without an icon.
    return QMessageBox::NoIcon;
}

} // namespace

bool WidgetPrompts::ask(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Ok | QMessageBox::Cancel, owner);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Ok;
}

void WidgetPrompts::tell(const QString& caption, const QString& text, Icon icon) {
    QMessageBox box(boxIcon(icon), caption.isEmpty() ? plainCaption : caption, text, QMessageBox::Ok, owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

QString WidgetPrompts::chooseSaveFile(const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(owner, QString(), QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // The Save command asks its own overwrite question.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Cancelling gives an empty string; value(0) also gives one when nothing was selected.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString WidgetPrompts::chooseOpenFile(const QString& filter) {
    // The static dialog likewise returns an empty string when cancelled.
    return QFileDialog::getOpenFileName(owner, QString(), QString(), filter);
}
