#pragma once

#include <QString>

// Where the program keeps its own files.
namespace ProgramPaths {

// The program directory with a trailing separator: $ZKPROG_HOME when set, else programDirectoryOf the
// executable's directory.
QString programDirectory();
// The program directory of an executable in this folder: the folder itself, unless a package manager put
// the program there (under /usr, except /usr/local), where no user may write; then the user's own
// $XDG_CONFIG_HOME/zkprog/ (by default ~/.config/zkprog/), made when missing, so that the settings chosen
// in a packaged program are kept. root is the folder those paths are taken under, as below.
QString programDirectoryOf(const QString& executableDirectory, const QString& root = QStringLiteral("/"));
// True when the file or folder lies where a package manager puts programs: under /usr, except /usr/local.
bool placedByPackageManager(const QString& path, const QString& root = QStringLiteral("/"));
// The running program's file: its name in the program directory (under $ZKPROG_HOME the same name there).
QString programFile();
// The running executable's real path, links resolved, wherever $ZKPROG_HOME points.
QString executableFile();
// True when the program at this path is one the program may replace itself: not where a package manager put
// it (under /usr, except /usr/local) and in a folder it can write. root is the folder those paths are taken
// under: the file system's root, or a folder that stands for it.
bool canReplaceProgramFile(const QString& file, const QString& root = QStringLiteral("/"));
// The settings file ZKPROG.INI in the program directory.
QString settingsFile();
// The event log file zkl.txt: $XDG_STATE_HOME/zkprog/ (by default ~/.local/state/zkprog/).
QString logFile();
// The module history: $XDG_DATA_HOME/zkprog/history.sqlite (by default ~/.local/share/zkprog/).
QString historyFile();

} // namespace ProgramPaths
