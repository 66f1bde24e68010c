#include "Rfc2217Server.h"

#include "Console.h"
#include "Module.h"
#include "Rfc2217ServerSession.h"

Rfc2217Server::Rfc2217Server(Module& module, QObject* parent) : QObject(parent), module(module) {
    connect(&server, &QTcpServer::newConnection, this, &Rfc2217Server::accept);
    connect(&module, &Module::transmit, this, [this](const QByteArray& bytes) {
        if (current)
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
    while (QTcpSocket* socket = server.nextPendingConnection()) {
        if (current)
            release(QStringLiteral("a new client replaces the current one"), true);
        console::info(QStringLiteral("client connected from %1:%2")
                          .arg(socket->peerAddress().toString())
                          .arg(socket->peerPort()));
        current = new Rfc2217ServerSession(socket, module.powered() ? telnet::cpo::MODEM_DSR : 0, this);
        Rfc2217ServerSession* session = current;
        connect(session, &Rfc2217ServerSession::dataReceived, this,
                [this](const QByteArray& data) { module.receive(data); });
        connect(session, &Rfc2217ServerSession::rtsChanged, this,
                [this](bool raised) { module.setRts(raised); });
        connect(session, &Rfc2217ServerSession::closed, this,
                [this] { release(QStringLiteral("client disconnected"), false); });
    }
}

void Rfc2217Server::release(const QString& why, bool close) {
    Rfc2217ServerSession* session = current;
    current = nullptr;
    disconnect(session, nullptr, this, nullptr);
    console::info(why);
    if (session->rtsRaised())
        module.setRts(false);
    if (close)
        session->close();
}
