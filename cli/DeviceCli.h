#pragma once

#include <QStringList>

#include <cstdio>
#include <functional>

class EditorModel;
struct HistoryRecord;

// The zkprog-cli commands that talk to a module: ports, read, program, delete-password, reset, listen.
namespace Cli {

bool isDeviceCommand(const QString& command);
// Exit status: 0 the command succeeded, 1 the module failed or refused (or a file or field could not be
// used), 2 a port error or a wrong command line.
int runDeviceCommand(const QStringList& arguments, std::FILE* out, std::FILE* err);

// Reads the module on the port as read does, unlocking it with the password of passwordFile; the event log's
// lines go to log. Hands the editor to use when the whole configuration was read. Returns read's exit status.
int readModule(const QString& port, const QString& passwordFile, std::FILE* log, std::FILE* err,
               const std::function<void(EditorModel&)>& use);

// Programs a record's whole configuration into the module on the port byte for byte, unlocked with the
// record's password. Returns program's exit status.
int programRecord(const HistoryRecord& record, const QString& port, const QString& tracePath, std::FILE* out,
                  std::FILE* err);

} // namespace Cli
