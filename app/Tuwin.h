#pragma once

#include "update/UpdateLog.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The auxiliary log window "VELT Logger": stays on top and keeps the other windows from input while it is
// shown (application-modal; the main window, its parent, is not disabled, which would disable this window
// too). The program updater writes its progress into it; during a run its Cancel button (or Escape) asks the
// run to stop.
class Tuwin : public QDialog, public UpdateLog {
    Q_OBJECT
public:
    explicit Tuwin(QWidget* mainWindow);

    // Shows the window centred over the main window.
    void showCentred();
    void clearLines();
    void addLine(const QString& text) override;
    void replaceLastLine(const QString& text) override;
    QString lines() const;
    // While a run can be cancelled, Cancel is offered.
    void setRunning(bool running);

signals:
    void cancelRequested();

protected:
    // Escape cancels a run; the window itself closes only when the run has ended.
    void reject() override;

private:
    QWidget* mainWindow;
    QPlainTextEdit* memo;
    QPushButton* cancelButton;
};
