#pragma once

#include <QString>
#include <QStringList>

// zkprog-cli run as a real process, as scripts run it, with every data folder of the program (log,
// ZKPROG.INI, module history) in a temporary folder of the test program's own, never the user's or
// the build folder's.
struct CliResult {
    int exitCode = -1;
    QString out;
    QString err;
};

CliResult runCli(const QStringList& arguments);
