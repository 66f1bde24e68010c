#include "common/ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramPaths {

QString programDirectory() {
    QString dir = qEnvironmentVariable("ZKPROG_HOME");
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

QString programFile() {
    return programDirectory() + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString executableFile() {
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    const QString real = executable.canonicalFilePath();
    return real.isEmpty() ? executable.absoluteFilePath() : real;
}

bool canReplaceProgramFile(const QString& file, const QString& root) {
    const QFileInfo info(file);
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    const QString usr = QDir::cleanPath(root + QStringLiteral("/usr")) + QLatin1Char('/');
    if (path.startsWith(usr) && !path.startsWith(usr + QStringLiteral("local/")))
        return false;
    return QFileInfo(info.absolutePath()).isWritable();
}

QString settingsFile() {
    return programDirectory() + QStringLiteral("ZKPROG.INI");
}

QString logFile() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/zkprog/zkl.txt");
}

QString historyFile() {
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty())
        data = QDir::homePath() + QStringLiteral("/.local/share");
    return data + QStringLiteral("/zkprog/history.sqlite");
}

} // namespace ProgramPaths
