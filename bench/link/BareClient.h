#pragma once

#include "link/TelnetCodec.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>

// The thinnest client of the module conversation, for the benchmark's floor: blocking sockets, no event loop,
// no log, no tables; the same steps and the same fixed pauses as the program's exchange.
class BareClient {
public:
    BareClient(QString host, int port) : host(std::move(host)), port(port) {}
    ~BareClient() { disconnect(); }

    // The whole exchange; false when the module did not answer as a healthy one does.
    bool exchange(bool write, QByteArray& image, const QByteArray& password);

private:
    using Clock = std::chrono::steady_clock;

    bool connect();
    void disconnect();
    void send(const QByteArray& bytes);
    void control(std::uint8_t command, std::uint8_t value);
    void resetPulse();
    // Decoded bytes, waiting up to timeout for the first; empty when none came.
    QByteArray receive(std::chrono::milliseconds timeout);
    bool findAnnouncement();

    QString host;
    int port;
    int fd = -1;
    telnet::Decoder decoder;
};
