#pragma once

#include <QProcessEnvironment>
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

// The environment of such a process: this one's, with the program's data folders in the temporary folder.
QProcessEnvironment cliEnvironment();
CliResult runCli(const QStringList& arguments);
