/*
 * Log stamps each line with the time for the view and, through appendToFile, with the date and
 * time for the file; appendBare reaches only the view.
 */
#include "common/EventLog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

EventLog::EventLog(QString filePath, QObject* parent) : QObject(parent), path(std::move(filePath)) {}

void EventLog::Log(const QString& text) {
    const QString stamp = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    // The view gets both the stamped line and the plain text; bare is false here.
    emit viewLine(stamp + QLatin1Char(' ') + text, text, false);
    appendToFile(text);
}

void EventLog::appendBare(const QString& text) {
    emit viewLine(text, text, true);
}

void EventLog::appendToFile(const QString& text) {
    if (path.isEmpty())
        return;
    // Opened and closed for every line, so the file is complete even if the program is killed.
    QFile file(path);
    // A failed first open is taken as a missing folder: the folder is made and the open tried once
    // more, and a second failure drops the file line.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    // The size is checked before writing, so a file can end just past 10 MiB; the line that finds
    // it full goes into the new file.
    if (file.size() >= maxFileBytes) {
        file.close();
        const QString previous = path + QStringLiteral(".1");
        QFile::remove(previous);
        QFile::rename(path, previous);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
    }
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    // File lines end in CR LF.
    file.write((stamp + QLatin1Char(' ') + text + QStringLiteral("\r\n")).toUtf8());
}
