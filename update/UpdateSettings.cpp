/*
 * Reads the UPDATE section of an INI file over built-in defaults.
 */
#include "update/UpdateSettings.h"

#include "files/IniFile.h"

const QString UpdateSettings::defaultHost = QStringLiteral("ftp.ravikel.example");
// The key text is fixed at build time by ZKPROG_UPDATE_KEY; decodePublicKey checks it later, just
// like a key from the file.
const QString UpdateSettings::builtInPublicKey = QStringLiteral(ZKPROG_UPDATE_KEY);

UpdateSettings UpdateSettings::load(const QString& iniFile) {
    UpdateSettings settings;
    // value_or(IniFile()) makes a missing or unreadable file act as one without keys, so every
    // field keeps its default.
    const IniFile ini = IniFile::load(iniFile).value_or(IniFile());
    const QString section = QStringLiteral("UPDATE");
    settings.host = ini.readString(section, QStringLiteral("host"), settings.host);
    settings.port = ini.readInteger(section, QStringLiteral("port"), settings.port);
    settings.user = ini.readString(section, QStringLiteral("user"), settings.user);
    settings.password = ini.readString(section, QStringLiteral("password"), settings.password);
    // Only "required", trimmed and in any letter case, sets tlsRequired; "offered", any other word
    // or no key leaves it false.
    settings.tlsRequired = ini.readString(section, QStringLiteral("tls"), QString())
                               .trimmed()
                               .compare(QLatin1String("required"), Qt::CaseInsensitive) == 0;
    settings.caFile = ini.readString(section, QStringLiteral("cafile"), settings.caFile);
    // Trimmed, so blanks around the key in the file do not fail the strict decode.
    settings.publicKey = ini.readString(section, QStringLiteral("publickey"), settings.publicKey).trimmed();
    return settings;
}
