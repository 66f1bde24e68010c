#pragma once

#include "update/UpdateLog.h"

#include <QDialog>

class QPlainTextEdit;

// The auxiliary log window "VELT Logger": stays on top, takes no input, and keeps the main window disabled
// while it is shown. The program updater writes its progress into it.
class Tuwin : public QDialog, public UpdateLog {
public:
    explicit Tuwin(QWidget* mainWindow);

    // Shows the window centred over the main window.
    void showCentred();
    void clearLines();
    void addLine(const QString& text) override;
    void replaceLastLine(const QString& text) override;
    QString lines() const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* mainWindow;
    QPlainTextEdit* memo;
};
