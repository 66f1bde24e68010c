/*
 * Serves one client at a time over RFC 2217 and wires its session either to the serial protocol's
 * Module or, when a SpiModule is given, to the clocked link. Module output and hang-ups reach only
 * the current session, a new connection releases the current one first, and releasing drops a
 * raised RTS so the module is not left held in reset by a departed client.
 */
#include "Rfc2217Server.h"

#include "Console.h"
#include "Module.h"
#include "Rfc2217ServerSession.h"
#include "SpiModule.h"

Rfc2217Server::Rfc2217Server(Module& module, SpiModule* spi, QObject* parent)
    : QObject(parent), module(module), spi(spi) {
    connect(&server, &QTcpServer::newConnection, this, &Rfc2217Server::accept);
    connect(&module, &Module::transmit, this, [this](const QByteArray& bytes) {
        // On the clocked link module output is not sent, since the line no longer carries serial
        // data.
        if (current && !this->spi)
            current->sendData(bytes);
    });
    connect(&module, &Module::hangUp, this, [this] {
        if (current)
            release(QStringLiteral("connection closed by the module"), true);
    });
}

bool Rfc2217Server::listen(const QHostAddress& address, quint16 port, QString& error) {
    if (server.listen(address, port))
        return true;
    error = server.errorString();
    return false;
}

void Rfc2217Server::accept() {
    // Drains every pending connection; each replaces the one before, so only the last stays
    // current.
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        if (current)
            release(QStringLiteral("a new client replaces the current one"), true);
        console::info(QStringLiteral("client connected from %1:%2")
                          .arg(socket->peerAddress().toString())
                          .arg(socket->peerPort()));
        // The session starts with DSR on only for a powered module.
        current = new Rfc2217ServerSession(socket, module.powered() ? telnet::cpo::MODEM_DSR : 0, this);
        Rfc2217ServerSession* session = current;
        if (spi)
            attachSpi(session);
        else
            attachModule(session);
        connect(session, &Rfc2217ServerSession::closed, this,
                [this] { release(QStringLiteral("client disconnected"), false); });
    }
}

void Rfc2217Server::attachModule(Rfc2217ServerSession* session) {
    connect(session, &Rfc2217ServerSession::dataReceived, this,
            [this](const QByteArray& data) { module.receive(data); });
    connect(session, &Rfc2217ServerSession::rtsChanged, this, [this](bool raised) { module.setRts(raised); });
}

void Rfc2217Server::attachSpi(Rfc2217ServerSession* session) {
    spi->reconnect();
    session->carryClockedLink();
    connect(session, &Rfc2217ServerSession::dataReceived, this, [](const QByteArray& data) {
        console::info(
            QStringLiteral("%1 data bytes ignored: the line carries the service link").arg(data.size()));
    });
    // Direct: the new DSR goes out before the session answers the clock edge.
    connect(session, &Rfc2217ServerSession::dtrRaised, this,
            [this, session] { session->setDsr(spi->clockRise(session->rtsRaised())); });
}

void Rfc2217Server::release(const QString& why, bool close) {
    Rfc2217ServerSession* session = current;
    current = nullptr;
    // Disconnecting first keeps the session's closed signal from releasing it a second time.
    disconnect(session, nullptr, this, nullptr);
    console::info(why);
    // A client gone with RTS raised would leave the module in reset; dropping it boots the module
    // or cancels a pending reset pulse.
    if (session->rtsRaised() && !spi)
        module.setRts(false);
    // A session the client closed itself is not closed again.
    if (close)
        session->close();
}
