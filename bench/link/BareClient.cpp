/*
 * Runs one module exchange over a blocking TCP socket, speaking the telnet COM-port option. It
 * connects and sets 57600 baud with DTR and RTS off, then pulses RTS to reset and waits for the
 * module to wake. It then reconnects, resets again and recognises the announcement by the spacing
 * of its bytes. Last, it sends the command byte and password and trades the image one byte at a
 * time. Every reply passes through the one member decoder, which each connect resets, and all
 * pauses are fixed sleeps.
 */
#include "BareClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>
#include <vector>

using namespace std::chrono_literals;

bool BareClient::connect() {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    inet_pton(AF_INET, host.toLatin1().constData(), &address.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return false;
    const int one = 1;
    // Without Nagle's delay each one-byte send leaves at once, which matters when every byte waits
    // for its own reply.
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // A fresh decoder keeps state left from the previous connection out of this one.
    decoder = {};
    send(telnet::negotiation(telnet::WILL, telnet::COM_PORT_OPTION) +
         telnet::negotiation(telnet::WILL, telnet::BINARY) + telnet::negotiation(telnet::DO, telnet::BINARY) +
         telnet::comPortCommand(telnet::cpo::SET_BAUDRATE, telnet::baudRateValue(57600)) +
         telnet::comPortCommand(telnet::cpo::SET_CONTROL, telnet::cpo::DTR_OFF) +
         telnet::comPortCommand(telnet::cpo::SET_CONTROL, telnet::cpo::RTS_OFF));
    return true;
}

void BareClient::disconnect() {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

void BareClient::send(const QByteArray& bytes) {
    [[maybe_unused]] const auto sent =
        ::send(fd, bytes.constData(), static_cast<std::size_t>(bytes.size()), 0);
}

void BareClient::control(std::uint8_t command, std::uint8_t value) {
    send(telnet::comPortCommand(command, value));
}

QByteArray BareClient::receive(std::chrono::milliseconds timeout) {
    QByteArray data;
    std::vector<telnet::Command> commands;
    const auto deadline = Clock::now() + timeout;
    // A read that carried only telnet commands decodes to nothing, so the loop polls again with
    // whatever time is left before the fixed deadline.
    while (data.isEmpty()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd p{fd, POLLIN, 0};
        // A past deadline is clamped to 0, so poll checks once without waiting; receive(0ms)
        // therefore returns only what has already arrived. A poll timeout or error returns the
        // empty result.
        if (::poll(&p, 1, static_cast<int>(std::max<long long>(0, left))) <= 0)
            return data;
        char buffer[4096];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        // A return of 0 means the peer closed the connection, and a negative return is an error;
        // either ends the wait.
        if (got <= 0)
            return data;
        decoder.feed(QByteArrayView(buffer, got), data, commands);
    }
    return data;
}

void BareClient::resetPulse() {
    control(telnet::cpo::PURGE_DATA, telnet::cpo::PURGE_BOTH);
    // After the purge, any bytes already buffered are read and thrown away until none are waiting.
    while (!receive(0ms).isEmpty()) {
    }
    control(telnet::cpo::SET_CONTROL, telnet::cpo::RTS_ON);
    // RTS held on for 600 ms forms the reset pulse.
    std::this_thread::sleep_for(600ms);
    control(telnet::cpo::SET_CONTROL, telnet::cpo::RTS_OFF);
}

bool BareClient::findAnnouncement() {
    std::vector<Clock::time_point> arrivals;
    const auto deadline = Clock::now() + 12s;
    while (Clock::now() < deadline) {
        const QByteArray bytes =
            receive(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()));
        // Every byte of one batch gets the same arrival time, so bytes that came together show
        // gaps near 0 and fail the spacing test.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            arrivals.push_back(Clock::now());
        const std::size_t n = arrivals.size();
        if (n < 4)
            continue;
        bool spaced = true;
        // Checks the three gaps between the newest four bytes. For example, arrivals at 0, 300,
        // 610 and 900 ms give gaps of 300, 310 and 290, all inside (200, 400), so the announcement
        // counts as found.
        for (std::size_t k = n - 3; k < n; ++k) {
            const auto gap =
                std::chrono::duration_cast<std::chrono::milliseconds>(arrivals[k] - arrivals[k - 1]).count();
            spaced = spaced && gap > 200 && gap < 400;
        }
        if (spaced)
            return true;
    }
    return false;
}

bool BareClient::exchange(bool write, QByteArray& image, const QByteArray& password) {
    if (!connect())
        return false;
    resetPulse();
    // Wait for the module to wake: two bytes within one pass of 100 ms, at most 40 passes.
    for (int passes = 0; passes < 40 && receive(0ms).size() < 2; ++passes)
        std::this_thread::sleep_for(100ms);
    // The second connection starts with a new decoder and is reset again before the announcement
    // is sought.
    disconnect();
    if (!connect())
        return false;
    resetPulse();
    if (!findAnnouncement())
        return false;
    // 'U' opens a write and 0x0F opens a read; the password follows, with the whole message
    // escaped for telnet. A single 0x0F in reply accepts it.
    send(telnet::escape(QByteArray(1, write ? 'U' : '\x0F') + password));
    if (receive(7s) != QByteArray(1, '\x0F'))
        return false;
    for (qsizetype k = 0; k < image.size(); ++k) {
        send(telnet::escape(image.mid(k, 1)));
        const QByteArray reply = receive(7s);
        // Each byte must draw exactly one byte back within 7 s. On a write, that byte must also
        // equal the byte sent.
        if (reply.size() != 1 || (write && reply[0] != image[k]))
            return false;
        // On a read this stores the module's byte into the image; on a write it is the same byte.
        image[k] = reply[0];
    }
    // The final pause and reset match the program's exchange, so the floor includes them.
    std::this_thread::sleep_for(500ms);
    resetPulse();
    disconnect();
    return true;
}
