#pragma once

#include <QStringList>

#include <cstdio>

// zkprog-cli update --check: asks the update server whether a newer program is offered. The command line
// never downloads or swaps files; the desktop program's updater does that.
namespace Cli {

bool isUpdateCommand(const QString& command);
// Exit status: 0 this program is the newest, 3 a newer program is offered, 2 the server could not be asked
// or the command line was wrong.
int runUpdateCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);

} // namespace Cli
