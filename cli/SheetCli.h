#pragma once

#include <QStringList>

#include <cstdio>

// zkprog-cli sheet: the printable configuration sheet of a .zkl file, as HTML.
namespace Cli {

bool isSheetCommand(const QString& command);
// Exit status: 0 the sheet was written, 1 the file could not be read or the sheet not written, 2 a wrong
// command line.
int runSheetCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);

} // namespace Cli
