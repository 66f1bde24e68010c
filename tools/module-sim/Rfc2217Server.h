#pragma once

#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class Module;
class Rfc2217ServerSession;
class SpiModule;

// The module's serial port on a TCP address. One client at a time: a new connection replaces the current
// one. The module's state outlives connections; a connection is only the cable. Output of the module while no
// client is connected is lost, as on an unplugged cable.
//
// With a service link (spi) the line carries only the clocked link on the modem lines: DTR clocks the service
// link, and the module's serial side hears and says nothing.
class Rfc2217Server : public QObject {
    Q_OBJECT
public:
    Rfc2217Server(Module& module, SpiModule* spi, QObject* parent = nullptr);

    // False with the reason in error when the address cannot be taken.
    bool listen(const QHostAddress& address, quint16 port, QString& error);
    quint16 port() const { return server.serverPort(); }

private:
    void accept();
    // Lets go of the current client; its RTS, if raised, drops with it.
    void release(const QString& why, bool close);

    void attachModule(Rfc2217ServerSession* session);
    void attachSpi(Rfc2217ServerSession* session);

    Module& module;
    SpiModule* const spi;
    QTcpServer server;
    QPointer<Rfc2217ServerSession> current;
};
