#pragma once

#include "common/StringTable.h"

#include <QString>

// The program's own settings in ZKPROG.INI, section SETTINGS: the port name and the interface language.
// A missing or unreadable file gives the defaults, COM1 and Polish.
namespace ProgramSettings {

QString portName(const QString& settingsFile);
Language language(const QString& settingsFile);
// Keeps every other line of the file as it was. False when the file could not be written.
bool saveLanguage(const QString& settingsFile, Language language);

} // namespace ProgramSettings
