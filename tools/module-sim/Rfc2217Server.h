#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class Module;
class Rfc2217ServerSession;

// The module's serial port on a TCP address. One client at a time: a new connection replaces the current
// one. The module's state outlives connections; a connection is only the cable. Output of the module while no
// client is connected is lost, as on an unplugged cable.
class Rfc2217Server : public QObject {
    Q_OBJECT
public:
    explicit Rfc2217Server(Module& module, QObject* parent = nullptr);

    // False with the reason in error when the address cannot be taken.
    bool listen(const QHostAddress& address, quint16 port, QString& error);
    quint16 port() const { return server.serverPort(); }

private:
    void accept();
    // Lets go of the current client; its RTS, if raised, drops with it.
    void release(const QString& why, bool close);

    Module& module;
    QTcpServer server;
    QPointer<Rfc2217ServerSession> current;
};
