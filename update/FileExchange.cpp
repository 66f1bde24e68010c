/*
 * Swaps a program file for a downloaded one: the download is staged beside the program with ".new"
 * appended, the current file gets a backup with the extension ".old" (hard-linked or copied), and
 * a rename puts the staged copy in place. Each failure after staging removes the staged copy and
 * returns a message; an empty string means success. restoreProgramFile renames the backup back,
 * and startProgram launches the file detached.
 */
#include "update/FileExchange.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <unistd.h>

namespace {

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Copies source to target (which must not exist) with the given permissions, and flushes it to disk.
QString copyFlushed(const QString& source, const QString& target, QFile::Permissions permissions) {
    if (!QFile::copy(source, target))
        return QStringLiteral("Cannot copy %1 to %2.").arg(source, target);
    QFile copy(target);
    // The fsync makes the copy's bytes reach disk before a rename can make the program name point
    // at them.
    if (!copy.setPermissions(permissions) || !copy.open(QIODevice::ReadWrite) || ::fsync(copy.handle()) != 0)
        return QStringLiteral("Cannot prepare %1: %2").arg(target, copy.errorString());
    return {};
}

bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

} // namespace

QString changeFileExt(const QString& path, const QString& extension) {
    // With no slash this is 0. Example "a/b.c/prog": nameStart is 6 and the last dot is at 3,
    // before the name, so ".old" is appended, giving "a/b.c/prog.old".
    const qsizetype nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return (dot >= nameStart ? path.left(dot) : path) + extension;
}

QString backupFileOf(const QString& programFile) {
    return changeFileExt(programFile, QStringLiteral(".old"));
}

QString replaceProgramFile(const QString& programFile, const QString& download) {
    const QFileInfo program(programFile);
    if (!program.isFile())
        return QStringLiteral("%1 is not a file.").arg(programFile);
    const QString temporary = programFile + QStringLiteral(".new");
    // Clears a leftover staged file, because QFile::copy does not overwrite an existing target.
    QFile::remove(temporary);
    if (const QString error = copyFlushed(download, temporary, program.permissions()); !error.isEmpty()) {
        QFile::remove(temporary);
        return error;
    }
    const QString backup = backupFileOf(programFile);
    if (QFileInfo::exists(backup) && !QFile::remove(backup)) {
        QFile::remove(temporary);
        return QStringLiteral("Cannot remove the old backup %1.").arg(backup);
    }
    // A hard link makes the backup another name for the current file, so replacing the program's
    // name later leaves the backup with the old contents; a copy is the fallback when linking
    // fails.
    if (::link(QFile::encodeName(programFile).constData(), QFile::encodeName(backup).constData()) != 0 &&
        !QFile::copy(programFile, backup)) {
        QFile::remove(temporary);
        return QStringLiteral("Cannot keep %1 as %2.").arg(programFile, backup);
    }
    // POSIX rename replaces the target in one step, so the program name never lacks a complete
    // file.
    if (!renameOver(temporary, programFile)) {
        // errno is read before QFile::remove can overwrite it.
        const QString reason = systemError();
        QFile::remove(temporary);
        return QStringLiteral("Cannot rename %1 to %2: %3").arg(temporary, programFile, reason);
    }
    return {};
}

bool restoreProgramFile(const QString& programFile) {
    const QString backup = backupFileOf(programFile);
    return QFileInfo::exists(backup) && renameOver(backup, programFile);
}

bool startProgram(const QString& programFile, const QString& programDirectory) {
    return QProcess::startDetached(programFile, {}, programDirectory);
}
