#include "update/FileExchange.h"

#include <QFile>
#include <QProcess>

QString changeFileExt(const QString& path, const QString& extension) {
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot >= nameStart ? path.left(dot) : path) + extension;
}

QString backupFileOf(const QString& programFile) {
    return changeFileExt(programFile, QStringLiteral(".old"));
}

bool replaceProgramFile(const QString& programFile, const QString& download) {
    const QString backup = backupFileOf(programFile);
    if (QFile::exists(backup) && !QFile::remove(backup))
        return false;
    if (!QFile::rename(programFile, backup))
        return false;
    constexpr QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                              QFile::ExeOther;
    if (QFile::copy(download, programFile) && QFile::setPermissions(programFile, executable))
        return true;
    restoreProgramFile(programFile);
    return false;
}

bool restoreProgramFile(const QString& programFile) {
    const QString backup = backupFileOf(programFile);
    if (!QFile::exists(backup))
        return false;
    if (QFile::exists(programFile) && !QFile::remove(programFile))
        return false;
    return QFile::rename(backup, programFile);
}

bool startProgram(const QString& programFile, const QString& programDirectory) {
    return QProcess::startDetached(programFile, {}, programDirectory);
}
