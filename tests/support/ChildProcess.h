#pragma once

#include <QProcess>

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
