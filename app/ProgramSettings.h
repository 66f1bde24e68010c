#pragma once

#include "common/StringTable.h"
#include "link/PortChoice.h"

#include <QString>

// The program's own settings in ZKPROG.INI, section SETTINGS: the port name, the interface language and the
// module's copy before programming.
// A missing or unreadable file gives the defaults: the machine's default port (defaultPort over ports) and
// Polish.
namespace ProgramSettings {

// A stored name is used as it is; the port list is read only when the file names no port.
QString portName(const QString& settingsFile, const PortSource& ports = EnumeratePorts);
Language language(const QString& settingsFile);
// Keeps every other line of the file as it was. False when the file could not be written.
bool saveLanguage(const QString& settingsFile, Language language);
// Stores the port name; on failure, false and the reason in error.
bool savePort(const QString& settingsFile, const QString& name, QString* error);
// Whether Program first reads the module into the history (key "backup", 1 or 0; off by default).
bool backupBeforeProgram(const QString& settingsFile);
bool saveBackupBeforeProgram(const QString& settingsFile, bool on, QString* error);

} // namespace ProgramSettings
