#pragma once

#include <QStringList>

#include <cstdio>

// zkprog-cli diff: the values in which two configurations differ, each a .zkl file or the module on a port.
namespace Cli {

bool isDiffCommand(const QString& command);
// Exit status: 0 the configurations are equal, 1 they differ, 2 a file or the module could not be read, or
// the command line was wrong.
int runDiffCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);

} // namespace Cli
