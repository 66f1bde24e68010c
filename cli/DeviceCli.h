#pragma once

#include <QStringList>

#include <cstdio>

// The zkprog-cli commands that talk to a module: ports, read, program, delete-password, reset, listen.
namespace Cli {

bool isDeviceCommand(const QString& command);
// Exit status: 0 the command succeeded, 1 the module failed or refused (or a file or field could not be
// used), 2 a port error or a wrong command line.
int runDeviceCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);

} // namespace Cli
