#pragma once

#include <QString>

// Where the program keeps its own files.
namespace ProgramPaths {

// The program directory with a trailing separator: $ZKPROG_HOME when set, else the executable's directory.
QString programDirectory();
// The settings file ZKPROG.INI in the program directory.
QString settingsFile();
// The event log file zkl.txt: $XDG_STATE_HOME/zkprog/ (by default ~/.local/state/zkprog/).
QString logFile();

} // namespace ProgramPaths
