#pragma once

#include <QStringList>

#include <cstdio>

// zkprog-cli history: lists the module history, writes a record's configuration as a .zkl file, and programs
// a record back into a module.
namespace Cli {

bool isHistoryCommand(const QString& command);
// Exit status: 0 done; for restore 1 and 2 as for program; 1 a record without a whole configuration or a
// file that cannot be written; 2 a wrong command line, an unknown id, or a history that cannot be opened.
int runHistoryCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);

} // namespace Cli
