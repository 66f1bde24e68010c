/*
 * Reads and writes the SETTINGS section of the program's settings file through IniFile. Each read
 * loads the file afresh and falls back to a default when it cannot be loaded. Each save loads the
 * file, changes one key and saves it back. The save functions return false as soon as either the
 * load or the save fails.
 */
#include "app/ProgramSettings.h"

#include "files/IniFile.h"

namespace {

const QString section = QStringLiteral("SETTINGS");
const QString portKey = QStringLiteral("port");
const QString languageKey = QStringLiteral("language");
const QString backupKey = QStringLiteral("backup");

// The fallback covers both an unloadable file and a missing key.
QString read(const QString& settingsFile, const QString& key, const QString& fallback) {
    const std::optional<IniFile> ini = IniFile::load(settingsFile);
    return ini ? ini->readString(section, key, fallback) : fallback;
}

} // namespace

namespace ProgramSettings {

QString portName(const QString& settingsFile, const PortSource& ports) {
    const QString stored = read(settingsFile, portKey, QString());
    // A missing key and an empty stored name both give the default port. The port source is called
    // only in that case.
    return stored.isEmpty() ? defaultPort(ports()) : stored;
}

Language language(const QString& settingsFile) {
    // Only the value "2", with spaces trimmed, means English. A value of "1", any other value, or
    // no value gives Polish.
    return read(settingsFile, languageKey, QStringLiteral("1")).trimmed() == QLatin1String("2")
               ? Language::English
               : Language::Polish;
}

bool saveLanguage(const QString& settingsFile, Language language) {
    std::optional<IniFile> ini = IniFile::load(settingsFile);
    if (!ini)
        return false;
    // The enum's integer value is stored, so language() reads English back only when English is 2.
    ini->writeString(section, languageKey, QString::number(static_cast<int>(language)));
    return ini->save(settingsFile);
}

bool savePort(const QString& settingsFile, const QString& name, QString* error) {
    std::optional<IniFile> ini = IniFile::load(settingsFile, error);
    if (!ini)
        return false;
    ini->writeString(section, portKey, name);
    return ini->save(settingsFile, error);
}

bool backupBeforeProgram(const QString& settingsFile) {
    // Only "1", after trimming, turns the backup on. Any other value, a missing key or an
    // unloadable file leaves it off.
    return read(settingsFile, backupKey, QStringLiteral("0")).trimmed() == QLatin1String("1");
}

bool saveBackupBeforeProgram(const QString& settingsFile, bool on, QString* error) {
    std::optional<IniFile> ini = IniFile::load(settingsFile, error);
    if (!ini)
        return false;
    ini->writeString(section, backupKey, on ? QStringLiteral("1") : QStringLiteral("0"));
    return ini->save(settingsFile, error);
}

} // namespace ProgramSettings
