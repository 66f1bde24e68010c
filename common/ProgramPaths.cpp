/*
 * Works out the program's own file locations from where the executable lies, the $ZKPROG_HOME
 * override and the XDG base directory variables. Each XDG variable falls back to the usual folder
 * under the home directory. placedByPackageManager is the one test behind both the choice of
 * program directory and canReplaceProgramFile.
 */
#include "common/ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace ProgramPaths {

namespace {

QString withSeparator(QString dir) {
    // Every directory returned ends in '/', so callers can append a file name directly.
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir;
}

} // namespace

bool placedByPackageManager(const QString& path, const QString& root) {
    // Both sides end in '/', so /usr itself matches and /usrx does not; with root "/",
    // cleanPath("//usr") gives the prefix "/usr/", so /usr/bin counts as packaged and
    // /usr/local/bin does not.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath()) + QLatin1Char('/');
    const QString usr = QDir::cleanPath(root + QStringLiteral("/usr")) + QLatin1Char('/');
    return clean.startsWith(usr) && !clean.startsWith(usr + QStringLiteral("local/"));
}

QString programDirectoryOf(const QString& executableDirectory, const QString& root) {
    if (!placedByPackageManager(executableDirectory, root))
        return withSeparator(executableDirectory);
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    const QString dir = config + QStringLiteral("/zkprog/");
    // The folder is made here so that the settings can be written on first use; a failure to make
    // it is not reported.
    QDir().mkpath(dir);
    return dir;
}

QString programDirectory() {
    const QString home = qEnvironmentVariable("ZKPROG_HOME");
    // $ZKPROG_HOME is used as given, without the package manager test.
    return home.isEmpty() ? programDirectoryOf(QCoreApplication::applicationDirPath()) : withSeparator(home);
}

QString programFile() {
    return programDirectory() + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString executableFile() {
    const QFileInfo executable(QCoreApplication::applicationFilePath());
    const QString real = executable.canonicalFilePath();
    // canonicalFilePath is empty when the path cannot be resolved; the absolute path, links
    // unresolved, is returned instead.
    return real.isEmpty() ? executable.absoluteFilePath() : real;
}

bool canReplaceProgramFile(const QString& file, const QString& root) {
    const QFileInfo info(file);
    // Both conditions must hold: outside /usr (except /usr/local), and a writable containing
    // folder; the file's own permissions are not checked.
    return !placedByPackageManager(file, root) && QFileInfo(info.absolutePath()).isWritable();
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
