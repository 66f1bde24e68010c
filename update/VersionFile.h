#pragma once

#include <QString>
#include <QStringList>

class IniFile;

// The update server's version file: section "file" with count, version, date, message and, optionally, the
// SHA-256 of the program file.
struct VersionFile {
    // The program's own build number: a count above it offers the server's program.
    static constexpr int ownBuild = 2;

    int count = 0;
    QString version = QStringLiteral("0");
    QString date = QStringLiteral("0000-00-00");
    QString message = QStringLiteral("-");
    // Hexadecimal digits, any case; empty when the file names none.
    QString sha256;

    static VersionFile read(const IniFile& ini);

    bool offersNewer() const { return count > ownBuild; }
    // "Lokalna wersja : 1.6", "Wersja w internecie : ", "Data : ", "Info : ".
    QStringList lines() const;
    // The verdict: "Masz najnowszą wersję oprogramowania" or "Możesz pobrać nowszą wersję programu".
    QString verdict() const;
};
