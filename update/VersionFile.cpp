/*
 * Parses the server's version file over defaults, decides whether it offers a newer program and
 * builds its display lines; withoutControlCharacters sanitises the server's texts before they are
 * shown.
 */
#include "update/VersionFile.h"

#include "common/ProgramVersion.h"
#include "files/IniFile.h"

namespace {
const QString section = QStringLiteral("file");
}

VersionFile VersionFile::read(const IniFile& ini) {
    VersionFile file;
    // Missing keys keep count 0 and version "0", so an empty file offers nothing, because 0 is not
    // above ownBuild.
    file.count = ini.readInteger(section, QStringLiteral("count"), file.count);
    file.version = ini.readString(section, QStringLiteral("version"), file.version);
    file.date = ini.readString(section, QStringLiteral("date"), file.date);
    file.message = ini.readString(section, QStringLiteral("message"), file.message);
    file.signature = ini.readString(section, QStringLiteral("signature"), QString());
    // The hash is trimmed here; the signature is kept as given, because decodeSignature strips
    // only trailing blanks itself.
    file.sha256 = ini.readString(section, QStringLiteral("sha256"), QString()).trimmed();
    return file;
}

bool VersionFile::offersNewer() const {
    // Both conditions must hold: count 3 with a version no newer than programVersion() offers
    // nothing, and neither does a newer version with count 2.
    return count > ownBuild && isNewerVersion(version.trimmed(), programVersion());
}

QStringList VersionFile::lines() const {
    // Only the server's texts are sanitised; the local version is the program's own.
    return {QStringLiteral("Lokalna wersja : ") + programVersion(),
            QStringLiteral("Wersja w internecie : ") + withoutControlCharacters(version),
            QStringLiteral("Data : ") + withoutControlCharacters(date),
            QStringLiteral("Info : ") + withoutControlCharacters(message)};
}

QString VersionFile::verdict() const {
    return offersNewer() ? QStringLiteral("Możesz pobrać nowszą wersję programu")
                         : QStringLiteral("Masz najnowszą wersję oprogramowania");
}

QString withoutControlCharacters(const QString& text) {
    QString clean = text;
    // Checked one UTF-16 unit at a time, so the length is unchanged; the ESC in "\x1b[2J" gives
    // "?[2J".
    for (QChar& c : clean)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return clean;
}
