#include "update/VersionFile.h"

#include "files/IniFile.h"

namespace {
const QString section = QStringLiteral("file");
}

VersionFile VersionFile::read(const IniFile& ini) {
    VersionFile file;
    file.count = ini.readInteger(section, QStringLiteral("count"), file.count);
    file.version = ini.readString(section, QStringLiteral("version"), file.version);
    file.date = ini.readString(section, QStringLiteral("date"), file.date);
    file.message = ini.readString(section, QStringLiteral("message"), file.message);
    file.sha256 = ini.readString(section, QStringLiteral("sha256"), QString()).trimmed();
    return file;
}

QStringList VersionFile::lines() const {
    return {QStringLiteral("Lokalna wersja : 1.6"), QStringLiteral("Wersja w internecie : ") + version,
            QStringLiteral("Data : ") + date, QStringLiteral("Info : ") + message};
}

QString VersionFile::verdict() const {
    return offersNewer() ? QStringLiteral("Możesz pobrać nowszą wersję programu")
                         : QStringLiteral("Masz najnowszą wersję oprogramowania");
}
