#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QStringList>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

// The next line of a helper process's standard output, without its newline; false when none came before the
// deadline or the process ended.
inline bool readProcessLine(QProcess& process, const QDeadlineTimer& deadline, QString& line) {
    while (!process.canReadLine()) {
        if (process.state() != QProcess::Running || deadline.hasExpired() ||
            !process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    line = QString::fromUtf8(process.readLine()).chopped(1);
    return true;
}

// The process is killed when the test program ends, however it ends (a crash, a time-out's kill), so that no
// helper outlives its test and keeps its port.
inline void endWithParent(QProcess& process) {
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have ended before the line above.
        if (::getppid() != parent)
            ::_exit(1);
    });
}

// Starts a helper process for a test and reads the first line it prints (where it says how to reach it);
// what it reports on standard error shows in the test's own output unless the channel mode says otherwise.
// The process ends with the test program. False when it did not come up in time.
inline bool startChildProcess(QProcess& process, const QString& program, const QStringList& arguments,
                              int milliseconds, QString& firstLine,
                              QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel) {
    process.setProcessChannelMode(channels);
    endWithParent(process);
    process.start(program, arguments);
    return process.waitForStarted(milliseconds) &&
           readProcessLine(process, QDeadlineTimer(milliseconds), firstLine);
}

// Ends a helper process that a test started: asked to end first, killed when it does not within five seconds.
inline void endChildProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished();
    }
}
