#include "tests/support/CliProcess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

CliResult runCli(const QStringList& arguments) {
    static QTemporaryDir state;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), state.path());
    env.insert(QStringLiteral("ZKPROG_HOME"), state.path());
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ZKPROG_CLI), arguments);
    process.waitForFinished(60000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}
