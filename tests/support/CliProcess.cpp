/*
 * Runs the command-line program as a child process, waits for it and returns its exit code with
 * both outputs. Its data folders (XDG_STATE_HOME, XDG_DATA_HOME, ZKPROG_HOME) all point to one
 * temporary folder.
 */
#include "tests/support/CliProcess.h"

#include <QProcess>
#include <QTemporaryDir>

QProcessEnvironment cliEnvironment() {
    // Static, so every run in one test program shares the same folder, which is removed when the
    // program exits.
    static QTemporaryDir state;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), state.path());
    env.insert(QStringLiteral("ZKPROG_HOME"), state.path());
    return env;
}

CliResult runCli(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(cliEnvironment());
    process.start(QStringLiteral(ZKPROG_CLI), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
