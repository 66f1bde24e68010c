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

QString settingsFile() {
    return programDirectory() + QStringLiteral("ZKPROG.INI");
}

QString logFile() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty())
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/zkprog/zkl.txt");
}

} // namespace ProgramPaths
