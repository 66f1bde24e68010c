#pragma once

#include <QString>

// The simulator's text channels: standard output carries what scripts read (the port name, the dump),
// standard error what the module goes through.
namespace console {

// One line on standard output, flushed at once: a script waits for it.
void out(const QString& line);
// One line on standard error, stamped with the seconds since start.
void info(const QString& line);
// A fault of the program itself, on standard error with the program's name.
void error(const QString& line);

} // namespace console
