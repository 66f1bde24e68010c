#pragma once

#include <QString>
#include <QStringList>

class IniFile;

// The update server's version file: section "file" with count, version, date, message, the publisher's
// signature of the program file and, optionally, its SHA-256.
struct VersionFile {
    // The program's own build number: a count above it offers the server's program.
    static constexpr int ownBuild = 2;

    int count = 0;
    QString version = QStringLiteral("0");
    QString date = QStringLiteral("0000-00-00");
    QString message = QStringLiteral("-");
    // Base64 as the file gives it; empty when the file names none.
    QString signature;
    // Hexadecimal digits, any case; empty when the file names none.
    QString sha256;

    static VersionFile read(const IniFile& ini);

    // A count above the own build and a version newer than the program's own.
    bool offersNewer() const;
    // "Lokalna wersja : ", "Wersja w internecie : ", "Data : ", "Info : ", the server's texts made safe to
    // show.
    QStringList lines() const;
    // The verdict: "Masz najnowszą wersję oprogramowania" or "Możesz pobrać nowszą wersję programu".
    QString verdict() const;
};

// Text from outside made safe for a terminal or a log window: every control character (below 32, 127 and
// the C1 range, so escape sequences too) becomes "?".
QString withoutControlCharacters(const QString& text);
