#include "link/Rfc2217Device.h"

#include "link/EventLoopWait.h"
#include "link/PortChoice.h"

#include <QDeadlineTimer>
#include <QUrl>

#include <algorithm>

using namespace telnet;

namespace {

struct Endpoint {
    QString host;
    quint16 port = 0;
};

// "rfc2217://HOST:PORT"; the host is a name or an address, an IPv6 address in brackets.
Endpoint endpointOf(const QString& name) {
    if (!isNetworkPortName(name))
        throw EComPort(
            EComPort::OpenFailed, -1,
            QStringLiteral("\"%1\" is not a network port name of the form rfc2217://HOST:PORT").arg(name));
    const QUrl url(name, QUrl::StrictMode);
    return {url.host(), static_cast<quint16>(url.port())};
}

} // namespace

bool Rfc2217Device::handles(const QString& name) {
    return name.startsWith(QLatin1String(scheme), Qt::CaseInsensitive);
}

Rfc2217Device::Rfc2217Device(QString name, QObject* parent) : SerialDevice(parent), name(std::move(name)) {
    socket.setReadBufferSize(socketBufferBytes);
    // The greeting goes out before anything from the server is decoded, so that the server's own offers of
    // the same options are taken as agreement and not answered again.
    connect(&socket, &QTcpSocket::connected, this, [this] {
        // One byte request, one byte echo: Nagle's delay would hold every byte back.
        socket.setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket.write(session.greeting());
        socket.flush();
    });
    // Queued, so that the device's own signals never fire from inside one of its calls (a write that waits
    // for the socket reads and notices as well); they fire when the event loop runs.
    connect(&socket, &QTcpSocket::readyRead, this, &Rfc2217Device::drain, Qt::QueuedConnection);
    connect(&socket, &QTcpSocket::disconnected, this, &Rfc2217Device::connectionEnded, Qt::QueuedConnection);
    connect(&socket, &QTcpSocket::errorOccurred, this, &Rfc2217Device::connectionEnded, Qt::QueuedConnection);
}

Rfc2217Device::~Rfc2217Device() {
    close();
}

void Rfc2217Device::open(const ComSettings& settings) {
    if (phase != Phase::Closed)
        return;
    const Endpoint endpoint = endpointOf(name);
    session = {};
    received.clear();
    heldBack.clear();
    suspended = false;
    lost.reset();
    controlsSent = 0;
    controlsAnswered = 0;
    applied = settings;
    phase = Phase::Opening;
    connectToServer(endpoint.host, endpoint.port);
    negotiate();
    phase = Phase::Open;

    if (settings.bitsPerSecond() <= 0)
        throw EComPort(EComPort::SetStateFailed, -1,
                       QStringLiteral("%1 bits per second is no line speed").arg(settings.bitsPerSecond()));
    // Servers answer some of these and not others (ser2net with a pseudo-terminal behind it never answers
    // DTR, RTS or the modem-state mask): the answers are not awaited.
    int controls = 0;
    const QByteArray commands = comPortSettings(settings, &controls);
    deliver(commands, EComPort::SetStateFailed);
    controlsSent += controls;
    // Bytes that came while the option was negotiated are announced as soon as the event loop runs.
    announceReceivedLater();
}

void Rfc2217Device::announceReceivedLater() {
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (phase == Phase::Open && !received.isEmpty())
                emit readyRead();
        },
        Qt::QueuedConnection);
}

void Rfc2217Device::connectToServer(const QString& host, quint16 port) {
    socket.connectToHost(host, port);
    const bool settled = waitUntil(
        [this] {
            return socket.state() == QAbstractSocket::ConnectedState ||
                   socket.state() == QAbstractSocket::UnconnectedState;
        },
        connectMilliseconds);
    if (socket.state() == QAbstractSocket::ConnectedState)
        return;
    failOpen(settled ? socket.errorString()
                     : QStringLiteral("no connection to %1 port %2 within %3 ms")
                           .arg(host)
                           .arg(port)
                           .arg(connectMilliseconds));
}

void Rfc2217Device::negotiate() {
    using Option = Rfc2217ClientSession::ComPortOption;
    using Binary = Rfc2217ClientSession::Binary;
    waitUntil(
        [this] {
            return session.comPortOption() == Option::Refused || session.binary() == Binary::Refused ||
                   (session.comPortOption() == Option::Accepted && session.binary() == Binary::Agreed) ||
                   socket.state() != QAbstractSocket::ConnectedState;
        },
        negotiateMilliseconds);
    if (socket.state() != QAbstractSocket::ConnectedState)
        failOpen(QStringLiteral("the server closed the connection before it took RFC 2217 com-port control"));
    const auto option = session.comPortOption();
    if (option == Option::Refused)
        failOpen(
            QStringLiteral("the server does not offer RFC 2217 com-port control (it refused the option)"));
    if (option == Option::Pending)
        failOpen(
            QStringLiteral("the server does not offer RFC 2217 com-port control (no answer within %1 ms)")
                .arg(negotiateMilliseconds));
    // Outside binary mode a server may change CR and NUL bytes on their way.
    if (session.binary() == Binary::Refused)
        failOpen(QStringLiteral("the server refused binary mode, which the module's bytes need"));
    if (session.binary() == Binary::Pending)
        failOpen(QStringLiteral("the server did not agree to binary mode within %1 ms")
                     .arg(negotiateMilliseconds));
}

void Rfc2217Device::failOpen(const QString& reason) {
    socket.abort();
    phase = Phase::Closed;
    received.clear();
    throw EComPort(EComPort::OpenFailed, -1, reason);
}

void Rfc2217Device::close() {
    if (phase == Phase::Closed)
        return;
    phase = Phase::Closed;
    // What the server sent and nobody read is taken off the connection first: closing over unread bytes
    // resets the connection, and the server could lose the last command sent, such as RTS off after a reset
    // pulse. A server that keeps sending is not waited for beyond a few rounds.
    for (int round = 0; round < 64 && socket.state() == QAbstractSocket::ConnectedState &&
                        (socket.bytesAvailable() > 0 || socket.waitForReadyRead(0));
         ++round)
        socket.readAll();
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState && !socket.waitForDisconnected(1000))
        socket.abort();
    received.clear();
    heldBack.clear();
    suspended = false;
    lost.reset();
    session = {};
}

bool Rfc2217Device::isOpen() const {
    return phase == Phase::Open;
}

qint64 Rfc2217Device::write(const QByteArray& bytes) {
    check(EComPort::WriteFailed);
    if (bytes.isEmpty())
        return 0;
    if (!suspended) {
        deliver(escape(bytes), EComPort::WriteFailed);
        return bytes.size();
    }
    // The server asked for a pause: the bytes wait here for its RESUME, and the caller's own waits run on.
    if (heldBack.size() + bytes.size() > maxHeldBack)
        throw EComPort(EComPort::WriteFailed, -1,
                       QStringLiteral("the network port has held back more than %1 bytes").arg(maxHeldBack));
    heldBack += escape(bytes);
    return bytes.size();
}

QByteArray Rfc2217Device::read(qint64 maxBytes) {
    check(EComPort::ReadFailed);
    const auto count = static_cast<qsizetype>(std::clamp<qint64>(maxBytes, 0, received.size()));
    QByteArray taken = received.first(count);
    received.remove(0, count);
    drainLater();
    return taken;
}

qint64 Rfc2217Device::pendingInput() {
    check(EComPort::ClearErrorFailed);
    return received.size();
}

qint64 Rfc2217Device::inputNotTakenIn() {
    // Still encoded: commands and doubled 255s count as well.
    return phase == Phase::Closed ? 0 : socket.bytesAvailable();
}

void Rfc2217Device::purge(bool input, bool output) {
    check(EComPort::PurgeFailed);
    if (input) {
        received.clear();
        drainLater();
    }
    if (output)
        heldBack.clear();
    if (input || output)
        deliver(comPortCommand(cpo::PURGE_DATA, input && output ? cpo::PURGE_BOTH
                                                : input         ? cpo::PURGE_RECEIVE
                                                                : cpo::PURGE_TRANSMIT),
                EComPort::PurgeFailed);
}

void Rfc2217Device::setDtr(bool on) {
    changeLine(on ? cpo::DTR_ON : cpo::DTR_OFF);
}

void Rfc2217Device::setRts(bool on) {
    changeLine(on ? cpo::RTS_ON : cpo::RTS_OFF);
}

void Rfc2217Device::changeLine(std::uint8_t value) {
    check(EComPort::EscapeFailed);
    deliver(comPortCommand(cpo::SET_CONTROL, value), EComPort::EscapeFailed);
    ++controlsSent;
}

LineChangeCount Rfc2217Device::lineChanges() const {
    return {controlsSent, controlsAnswered};
}

ModemLines Rfc2217Device::modemLines() {
    check(EComPort::ModemStatusFailed);
    return session.modemLines();
}

void Rfc2217Device::check(int code) const {
    if (phase != Phase::Open)
        throw EComPort::notOpen(code);
    if (lost)
        throw lost->as(code);
}

void Rfc2217Device::deliver(const QByteArray& raw, int code) {
    if (socket.state() != QAbstractSocket::ConnectedState || socket.write(raw) != raw.size())
        throw EComPort(code, -1, endedReason());
    socket.flush();
    const int milliseconds = applied.writeTimeoutMilliseconds(raw.size());
    const QDeadlineTimer deadline(milliseconds);
    while (socket.bytesToWrite() > 0) {
        if (socket.state() != QAbstractSocket::ConnectedState)
            throw EComPort(code, -1, endedReason());
        if (deadline.hasExpired() || !socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime())))
            throw EComPort(
                code, -1,
                socket.state() == QAbstractSocket::ConnectedState
                    ? QStringLiteral("the network port did not take the bytes within %1 ms").arg(milliseconds)
                    : endedReason());
    }
}

void Rfc2217Device::drain() {
    if (phase == Phase::Closed)
        return;
    const Taken taken = take();
    if (phase != Phase::Open)
        return;
    if (taken.modemLines)
        emit modemLinesChanged();
    if (taken.data)
        emit readyRead();
}

Rfc2217Device::Taken Rfc2217Device::take() {
    Taken taken;
    while (socket.bytesAvailable() > 0 && received.size() < maxUnread) {
        // Decoded data is never longer than its encoding, so this keeps received within maxUnread.
        const Rfc2217ClientSession::Outcome outcome = session.feed(socket.read(maxUnread - received.size()));
        // When the connection is gone the answers have nobody to go to; connectionEnded reports the loss.
        if (!outcome.replies.isEmpty() && socket.state() == QAbstractSocket::ConnectedState) {
            socket.write(outcome.replies);
            socket.flush();
        }
        received += outcome.data;
        if (!outcome.data.isEmpty())
            emit arrived(outcome.data);
        controlsAnswered += outcome.controlAcknowledgements;
        if (outcome.suspended)
            suspendSending(*outcome.suspended);
        taken.data = taken.data || !outcome.data.isEmpty();
        taken.modemLines = taken.modemLines || outcome.modemLinesChanged;
    }
    return taken;
}

void Rfc2217Device::suspendSending(bool suspend) {
    suspended = suspend;
    if (suspended || heldBack.isEmpty() || socket.state() != QAbstractSocket::ConnectedState)
        return;
    socket.write(heldBack);
    socket.flush();
    heldBack.clear();
}

void Rfc2217Device::drainLater() {
    // The socket announces only bytes that arrive after this, not those it already holds.
    if (socket.bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &Rfc2217Device::drain, Qt::QueuedConnection);
}

void Rfc2217Device::connectionEnded() {
    // A write that timed out reports an error too, with the connection still up; that is no loss.
    if (phase != Phase::Open || lost || socket.state() == QAbstractSocket::ConnectedState)
        return;
    lost = EComPort(EComPort::ReadFailed, -1, endedReason());
    emit failed();
}

QString Rfc2217Device::endedReason() const {
    const auto error = socket.error();
    if (error == QAbstractSocket::RemoteHostClosedError || error == QAbstractSocket::UnknownSocketError)
        return QStringLiteral("the connection to the network port was closed");
    return socket.errorString();
}
