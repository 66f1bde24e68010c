/*
 * Builds the log window from a plain text log and a Cancel button, which stays disabled until
 * setRunning(true), and lets the updater write lines into it through the UpdateLog interface.
 */
#include "app/Tuwin.h"

#include "app/WindowPlacement.h"
#include "app/widgets/LogView.h"

#include <QPushButton>
#include <QVBoxLayout>

Tuwin::Tuwin(QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::WindowStaysOnTopHint), mainWindow(mainWindow),
      memo(new QPlainTextEdit(this)), cancelButton(new QPushButton(QStringLiteral("Anuluj"), this)) {
    setObjectName(QStringLiteral("Tuwin"));
    setWindowTitle(QStringLiteral("VELT Logger"));
    setFixedSize(331, 260);
    memo->setObjectName(QStringLiteral("Memo1"));
    styleAsLog(memo);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(memo);
    cancelButton->setObjectName(QStringLiteral("CancelButton"));
    cancelButton->setAccessibleName(QStringLiteral("Przerwij aktualizację"));
    cancelButton->setEnabled(false);
    fill->addWidget(cancelButton);
    connect(cancelButton, &QPushButton::clicked, this, &Tuwin::cancelRequested);
    setWindowModality(Qt::ApplicationModal);
}

void Tuwin::setRunning(bool running) {
    cancelButton->setEnabled(running);
}

void Tuwin::reject() {
    // Escape never closes the window: while a run is on it asks the run to stop, otherwise nothing
    // happens.
    if (cancelButton->isEnabled())
        emit cancelRequested();
}

void Tuwin::showCentred() {
    WindowPlacement::place(this, mainWindow);
    show();
}

void Tuwin::clearLines() {
    memo->clear();
}

void Tuwin::addLine(const QString& text) {
    memo->appendPlainText(text);
}

void Tuwin::replaceLastLine(const QString& text) {
    // Rewrites the whole text: "a\nb" becomes "a\nnew"; an empty log splits into one empty line,
    // which the new text replaces.
    QStringList all = memo->toPlainText().split(QLatin1Char('\n'));
    all.last() = text;
    memo->setPlainText(all.join(QLatin1Char('\n')));
}

QString Tuwin::lines() const {
    return memo->toPlainText();
}
