/*
 * Turns SIGINT and SIGTERM into a quit of the Qt event loop through a pipe. The handler writes the
 * signal number as one byte, and a notifier on the read end calls stop in the event loop, which
 * reads the byte, logs the signal and quits. Without a pipe, both signals get their default
 * actions back. The destructor restores the defaults before closing the pipe.
 */
#include "StopSignals.h"

#include "Console.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A global, because a signal handler receives nothing but the signal number.
int writeEnd = -1;

void onSignal(int number) {
    // write may change errno in the middle of code the signal interrupted, so errno is saved and
    // restored.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    // Non-blocking, so that a full pipe drops the byte instead of blocking the handler;
    // close-on-exec keeps both ends out of child processes.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        console::error(QStringLiteral("no pipe for SIGINT and SIGTERM (%1); they end the program abruptly")
                           .arg(QString::fromLocal8Bit(std::strerror(errno))));
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        return;
    }
    writeEnd = fds[1];
    notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &StopSignals::stop);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes system calls the signal interrupts instead of making them fail with
    // EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

StopSignals::~StopSignals() {
    if (notifier == nullptr)
        return;
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    writeEnd = -1;
    ::close(fds[0]);
    ::close(fds[1]);
}

void StopSignals::stop() {
    char byte = 0;
    // The byte is the number the handler wrote.
    if (::read(fds[0], &byte, 1) != 1)
        return;
    console::info(QStringLiteral("SIG%1 received: ending").arg(QString::fromLatin1(sigabbrev_np(byte))));
    QCoreApplication::quit();
}
