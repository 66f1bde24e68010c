#pragma once

#include <QStringList>

#include <cstdio>

// zkprog-cli update --check: asks the update server whether a newer program is offered.
// zkprog-cli update --dry-run: does everything the desktop program's update does up to the swap (the
// download goes into a temporary folder and is removed), and swaps nothing.
namespace Cli {

bool isUpdateCommand(const QString& command);
// Exit status: 0 this program is the newest; 3 a newer program is offered (--check) or would be installed
// (--dry-run); 1 a newer program would be refused (--dry-run); 2 the server could not be asked, a transfer
// failed, or the command line was wrong.
int runUpdateCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);

} // namespace Cli
