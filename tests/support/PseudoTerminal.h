#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

// How long a test waits for what should come at once.
inline constexpr int waitMilliseconds = 5000;

// A pseudo-terminal: the device under test opens the slave by its path; the test plays the other end on the
// master. The test keeps a slave descriptor of its own to look at the line settings.
class PseudoTerminal {
public:
    PseudoTerminal() {
        if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
            throw std::runtime_error("openpty failed");
        ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
        path = QString::fromLocal8Bit(::ttyname(slave));
    }
    ~PseudoTerminal() {
        closeMaster();
        ::close(slave);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    void send(const QByteArray& bytes) const {
        ASSERT_EQ(::write(master, bytes.constData(), bytes.size()), bytes.size());
    }
    // What arrives at the master until it ends with tail, or until the wait runs out.
    QByteArray receiveUntil(const QByteArray& tail) const {
        QByteArray received;
        const QDeadlineTimer deadline(waitMilliseconds);
        while (!received.endsWith(tail) && !deadline.hasExpired()) {
            pollfd readable{master, POLLIN, 0};
            if (::poll(&readable, 1, static_cast<int>(deadline.remainingTime())) <= 0)
                break;
            char chunk[4096];
            const ssize_t count = ::read(master, chunk, sizeof chunk);
            if (count <= 0)
                break;
            received.append(chunk, count);
        }
        return received;
    }
    void closeMaster() {
        if (master >= 0)
            ::close(master);
        master = -1;
    }
    termios lineSettings() const {
        termios settings{};
        ::tcgetattr(slave, &settings);
        return settings;
    }

    QString path;
    int slave = -1;

private:
    int master = -1;
};
