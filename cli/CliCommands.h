#pragma once

#include <QStringList>

#include <cstdio>

// The commands of zkprog-cli. Each returns the process's exit status: 0 done, 1 the data was bad
// (a file that cannot be read, a digit field that is not a number), 2 the command line was wrong (or a port
// or the update server failed), 3 a newer program is offered (update --check).
namespace Cli {

int run(const QStringList& arguments, std::FILE* out, std::FILE* err);

} // namespace Cli
