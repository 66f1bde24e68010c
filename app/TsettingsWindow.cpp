/*
 * A modal dialog that picks the module's port and the backup-before-programming option. The port
 * comes from the list filled from ports(), or is typed as an rfc2217 network name. Each choice
 * goes to comPort at once through apply, which shows a failed setPort to the user instead of
 * passing it on. FormShow records the current port and checkbox on every showing, so Anuluj can
 * restore both. Zapisz writes the option and the port to the settings file through
 * ProgramSettings, then accepts.
 */
#include "app/TsettingsWindow.h"

#include "app/ProgramSettings.h"
#include "common/Prompts.h"
#include "link/TComPort.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The list shows "name — description" or the bare name, while each item's data holds only the
// name, which is what is matched, applied and saved.
QString entryText(const PortInfo& port) {
    return port.description.isEmpty() ? port.name
                                      : QStringLiteral("%1 \u2014 %2").arg(port.name, port.description);
}

} // namespace

TsettingsWindow::TsettingsWindow(TComPort& port, const QString& settingsFile, Prompts& prompts,
                                 QWidget* parent, PortSource ports)
    : QDialog(parent), comPort(port), settingsFile(settingsFile), prompts(prompts), ports(std::move(ports)),
      ComComboBox1(new QComboBox), networkPort(new QLineEdit),
      backup(new QCheckBox(QStringLiteral("Kopia modułu przed programowaniem"))) {
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(QStringLiteral("Ustawienia"));
    setModal(true);

    ComComboBox1->setObjectName(QStringLiteral("ComComboBox1"));
    ComComboBox1->setAccessibleName(QStringLiteral("Port"));
    ComComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    networkPort->setObjectName(QStringLiteral("NetworkPort"));
    networkPort->setAccessibleName(QStringLiteral("Port sieciowy"));
    networkPort->setPlaceholderText(QStringLiteral("rfc2217://HOST:PORT"));
    auto* networkLabel = new QLabel(QStringLiteral("Port sieciowy (rfc2217://HOST:PORT)"));
    networkLabel->setBuddy(networkPort);

    auto* group = new QGroupBox(QStringLiteral("Port"));
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(ComComboBox1);
    groupLayout->addWidget(networkLabel);
    groupLayout->addWidget(networkPort);

    backup->setObjectName(QStringLiteral("cbBackupBeforeProgram"));
    backup->setAccessibleName(backup->text());
    backup->setToolTip(
        QStringLiteral("Programuj najpierw odczytuje moduł hasłem z edytora do historii modułów "
                       "i programuje tylko wtedy, gdy ten odczyt się udał."));

    auto* btnSAve = new QPushButton(QStringLiteral("Zapisz"));
    btnSAve->setObjectName(QStringLiteral("btnSAve"));
    btnSAve->setDefault(true);
    auto* btnCancel = new QPushButton(QStringLiteral("Anuluj"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnSAve);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addWidget(group);
    layout->addWidget(backup);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(175, 198);

    // activated fires only on a user choice, not when FormShow sets the index, so filling and
    // preselecting the list applies no port.
    connect(ComComboBox1, &QComboBox::activated, this, &TsettingsWindow::choose);
    connect(networkPort, &QLineEdit::editingFinished, this, &TsettingsWindow::chooseNetworkPort);
    // The signal is re-emitted as backupChosen, so the owner hears each click at once, before
    // Zapisz or Anuluj.
    connect(backup, &QCheckBox::clicked, this, &TsettingsWindow::backupChosen);
    connect(btnSAve, &QPushButton::clicked, this, &TsettingsWindow::btnSAveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TsettingsWindow::btnCancelClick);
}

void TsettingsWindow::showEvent(QShowEvent* event) {
    FormShow();
    QDialog::showEvent(event);
}

bool TsettingsWindow::backupBeforeProgram() const {
    return backup->isChecked();
}

void TsettingsWindow::setBackupBeforeProgram(bool on) {
    backup->setChecked(on);
}

// The port and option are recorded before the list is rebuilt from ports(), so ports attached
// since the last showing appear.
void TsettingsWindow::FormShow() {
    savedPort = comPort.Port();
    savedBackup = backup->isChecked();
    fillList();
    // Wide enough for the longest description.
    resize(size().expandedTo(sizeHint()));
    // The first item whose name matches the current port, ignoring case, is chosen. A network port
    // or a port no longer listed finds no match and leaves -1, an empty selection.
    int selected = -1;
    for (int i = 0; i < ComComboBox1->count() && selected < 0; ++i)
        if (ComComboBox1->itemData(i).toString().compare(savedPort, Qt::CaseInsensitive) == 0)
            selected = i;
    ComComboBox1->setCurrentIndex(selected);
    // The network field is filled only when the current port is a network name; a serial port
    // leaves it empty.
    networkPort->setText(isNetworkPortName(savedPort) ? savedPort : QString());
}

void TsettingsWindow::fillList() {
    ComComboBox1->clear();
    for (const PortInfo& port : ports())
        ComComboBox1->addItem(entryText(port), port.name);
}

// Clearing the typed name keeps a single source for the choice, which Zapisz relies on when it
// prefers the field.
void TsettingsWindow::choose(int index) {
    networkPort->clear();
    apply(ComComboBox1->itemData(index).toString());
}

// Text that is not a network name is ignored here without a message; Zapisz rejects it with one.
void TsettingsWindow::chooseNetworkPort() {
    const QString name = networkPort->text().trimmed();
    if (!isNetworkPortName(name))
        return;
    ComComboBox1->setCurrentIndex(-1);
    apply(name);
}

// Only EComPort is caught; after it, the port is whatever setPort left it.
void TsettingsWindow::apply(const QString& name) {
    try {
        comPort.setPort(name);
    } catch (const EComPort& error) {
        prompts.tell(QString(), error.message(), Prompts::Icon::Stop);
    }
}

// The option is written first; if that fails, the dialog stays open and no port is saved.
void TsettingsWindow::btnSAveClick() {
    // Stored only when changed, so that a file that never named it stays as it was.
    if (QString reason;
        backup->isChecked() != ProgramSettings::backupBeforeProgram(settingsFile) &&
        !ProgramSettings::saveBackupBeforeProgram(settingsFile, backup->isChecked(), &reason)) {
        prompts.tell(QString(), QStringLiteral("Unable to write to %1\n%2").arg(settingsFile, reason),
                     Prompts::Icon::Stop);
        return;
    }
    // The list's choice is used unless the network field holds text, which then takes precedence.
    QString choice = ComComboBox1->currentData().toString();
    if (const QString typed = networkPort->text().trimmed(); !typed.isEmpty()) {
        if (!isNetworkPortName(typed)) {
            prompts.tell(QString(), QStringLiteral("Port sieciowy ma postać rfc2217://HOST:PORT"),
                         Prompts::Icon::Stop);
            return;
        }
        choice = typed;
        ComComboBox1->setCurrentIndex(-1);
        apply(choice);
    }
    // With nothing chosen in the list and nothing typed, the dialog closes without writing a port.
    if (choice.isEmpty()) {
        accept();
        return;
    }
    if (QString reason; !ProgramSettings::savePort(settingsFile, choice, &reason)) {
        prompts.tell(QString(), QStringLiteral("Unable to write to %1\n%2").arg(settingsFile, reason),
                     Prompts::Icon::Stop);
        return;
    }
    accept();
}

void TsettingsWindow::btnCancelClick() {
    // Restores the port that was current when the dialog was shown, undoing choices that were
    // applied as they were made.
    apply(savedPort);
    // setChecked does not emit clicked, so backupChosen is emitted here to tell the owner that the
    // option was restored.
    if (backup->isChecked() != savedBackup) {
        backup->setChecked(savedBackup);
        emit backupChosen(savedBackup);
    }
    reject();
}
