#pragma once

#include "link/PortChoice.h"

#include <QDialog>
#include <QString>

class Prompts;
class QCheckBox;
class QComboBox;
class QLineEdit;
class TComPort;

// The port settings window: picks the main window's port from the machine's ports (each shown with what it
// is) or a network port typed in, applies a pick to the port at once, and stores the choice in the settings
// file on Zapisz. Anuluj puts back the name the port had when the window was shown; the close box keeps the
// pick for this run without storing it. The list is read again each time the window is shown. The check box
// "Kopia modułu przed programowaniem" works the same way: applied at once, stored on Zapisz, put back by
// Anuluj.
class TsettingsWindow : public QDialog {
    Q_OBJECT
public:
    TsettingsWindow(TComPort& port, const QString& settingsFile, Prompts& prompts, QWidget* parent = nullptr,
                    PortSource ports = EnumeratePorts);

    bool backupBeforeProgram() const;
    // The check box's state, without announcing it.
    void setBackupBeforeProgram(bool on);

signals:
    void backupChosen(bool on);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void fillList();
    void choose(int index);
    void chooseNetworkPort();
    void btnSAveClick();
    void btnCancelClick();
    // Writes a name into the port; a port that cannot reopen under it is told to the user (the name stays).
    void apply(const QString& name);

    TComPort& comPort;
    const QString settingsFile;
    Prompts& prompts;
    const PortSource ports;
    QComboBox* ComComboBox1;
    QLineEdit* networkPort;
    QCheckBox* backup;
    QString savedPort;
    bool savedBackup = false;
};
