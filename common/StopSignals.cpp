/*
 * Turns SIGINT and SIGTERM into the Qt signal received by way of a pipe. The handler only writes
 * the signal number as one byte to the pipe's write end. A QSocketNotifier on the read end wakes
 * the event loop, which reads the byte back and emits it. The write end sits in a file-scope
 * variable shared by the handler and the object. The constructor sets it before the handler is
 * installed, and the destructor clears it only after the default actions are back.
 */
#include "common/StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The descriptor the handler writes to, and the only state it can reach; -1 while no object holds
// the pipe.
int writeEnd = -1;

void onSignal(int number) {
    // errno is saved and restored, so code interrupted by the signal still sees the errno of its
    // own last call.
    const int saved = errno;
    const char byte = static_cast<char>(number);
    // The write end is non-blocking, so a full pipe makes this write fail instead of hanging
    // inside the handler; that signal is then lost, while the bytes already queued are still read.
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(QObject* parent) : QObject(parent) {
    // O_NONBLOCK on both ends keeps the handler from blocking and makes a read with nothing queued
    // return at once; O_CLOEXEC keeps both descriptors out of programs started by exec.
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Setting the defaults here overrides an inherited ignore, so without a pipe the two
        // signals still end the program; notifier stays null, so active() reports false.
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        return;
    }
    // Set before sigaction installs the handler, so the first signal already finds a valid
    // descriptor.
    writeEnd = fds[1];
    notifier = new QSocketNotifier(fds[0], QSocketNotifier::Read, this);
    // One byte is taken per activation; while more bytes wait, the read end stays readable and the
    // notifier fires again.
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        if (::read(fds[0], &byte, 1) == 1)
            emit received(byte);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes most system calls interrupted by the signal resume instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    // sigaction replaces the disposition even when it was SIG_IGN on entry, so the signals arrive
    // after a background start too.
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

StopSignals::~StopSignals() {
    // Without a pipe there is nothing to close, and the constructor has already restored the
    // defaults.
    if (!active())
        return;
    // The defaults go back first, so no new handler call can reach writeEnd while the descriptors
    // are being closed.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    writeEnd = -1;
    ::close(fds[0]);
    ::close(fds[1]);
}
