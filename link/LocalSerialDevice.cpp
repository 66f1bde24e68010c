#include "link/LocalSerialDevice.h"

#include <QDeadlineTimer>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>
#ifdef __linux__
#include <linux/serial.h>
#endif

namespace {

QSerialPort::Parity parityOf(TParityBits bits) {
    switch (bits) {
    case TParityBits::prOdd:
        return QSerialPort::OddParity;
    case TParityBits::prEven:
        return QSerialPort::EvenParity;
    case TParityBits::prMark:
        return QSerialPort::MarkParity;
    case TParityBits::prSpace:
        return QSerialPort::SpaceParity;
    case TParityBits::prNone:
        break;
    }
    return QSerialPort::NoParity;
}

QSerialPort::FlowControl flowControlOf(const TComFlowControl& flow) {
    if (flow.OutCTSFlow || flow.ControlRTS == TRTSFlowControl::rtsHandshake)
        return QSerialPort::HardwareControl;
    if (flow.XonXoffOut || flow.XonXoffIn)
        return QSerialPort::SoftwareControl;
    return QSerialPort::NoFlowControl;
}

} // namespace

LocalSerialDevice::LocalSerialDevice(QString name, QObject* parent)
    : SerialDevice(parent), name(std::move(name)) {
    port.setReadBufferSize(portBufferBytes);
    connect(&port, &QSerialPort::readyRead, this, &LocalSerialDevice::takeIn);
    connect(&port, &QSerialPort::errorOccurred, this, &LocalSerialDevice::portErrorOccurred);
}

LocalSerialDevice::~LocalSerialDevice() {
    close();
}

void LocalSerialDevice::open(const ComSettings& settings) {
    if (isOpen())
        return;
    port.setPortName(name);
    port.clearError();
    received.clear();
    if (!port.open(QIODevice::ReadWrite)) {
        const EComPort error = portError(EComPort::OpenFailed);
        // The one refusal that names no system error is the lock file that another program holds.
        if (error.systemError() < 0 && port.error() == QSerialPort::PermissionError)
            throw EComPort(EComPort::OpenFailed, -1, error.reason(), EComPort::Cause::InUse);
        throw error;
    }
    applied = settings;
    watchHangUp();
    askLowLatency();
    const std::optional<EComPort> refused = applyLineSettings(settings);
    setInitialLines(settings.FlowControl);
    if (refused)
        throw *refused;
}

std::optional<EComPort> LocalSerialDevice::applyLineSettings(const ComSettings& settings) {
    QSerialPort::StopBits stopBits = QSerialPort::OneStop;
    switch (settings.StopBits) {
    case TStopBits::sbOneStopBit:
        break;
    case TStopBits::sbOne5StopBits:
        // A UART sends one and a half stop bits only after five data bits, where "two" stands for it;
        // QSerialPort would quietly keep one stop bit otherwise.
        if (settings.DataBits != TDataBits::dbFive)
            return EComPort(EComPort::SetStateFailed, -1,
                            QStringLiteral("one and a half stop bits need five data bits"));
        stopBits = QSerialPort::TwoStop;
        break;
    case TStopBits::sbTwoStopBits:
        stopBits = QSerialPort::TwoStop;
        break;
    }
    port.clearError();
    const bool accepted = port.setBaudRate(settings.bitsPerSecond()) &&
                          port.setDataBits(static_cast<QSerialPort::DataBits>(settings.dataBitCount())) &&
                          port.setParity(parityOf(settings.Parity.Bits)) && port.setStopBits(stopBits) &&
                          port.setFlowControl(flowControlOf(settings.FlowControl));
    if (accepted)
        return std::nullopt;
    return portError(EComPort::SetStateFailed);
}

void LocalSerialDevice::setInitialLines(const TComFlowControl& flow) {
    // A device without modem lines (a pseudo-terminal) refuses both and is used all the same. Under hardware
    // flow control the driver drives RTS; a line that only the other system can toggle while sending stays
    // off.
    port.setDataTerminalReady(flow.ControlDTR != TDTRFlowControl::dtrDisable);
    if (flow.ControlRTS != TRTSFlowControl::rtsHandshake)
        port.setRequestToSend(flow.ControlRTS == TRTSFlowControl::rtsEnable);
    port.clearError();
}

void LocalSerialDevice::askLowLatency() {
#ifdef __linux__
    // A USB adapter otherwise holds received bytes for its latency timer (16 ms), and the module's protocol
    // is hundreds of one-byte request and echo pairs. A driver that refuses (a pseudo-terminal, some built-in
    // ports) keeps its own timing, which is no reason not to use the device.
    serial_struct serial{};
    if (::ioctl(port.handle(), TIOCGSERIAL, &serial) != 0 || (serial.flags & ASYNC_LOW_LATENCY) != 0)
        return;
    serial.flags |= ASYNC_LOW_LATENCY;
    ::ioctl(port.handle(), TIOCSSERIAL, &serial);
#endif
}

void LocalSerialDevice::close() {
    stopWatchingHangUp();
    if (port.isOpen())
        port.close();
    received.clear();
    lost.reset();
    ++closings;
}

bool LocalSerialDevice::isOpen() const {
    return port.isOpen() || lost.has_value();
}

qint64 LocalSerialDevice::write(const QByteArray& bytes) {
    check(EComPort::WriteFailed);
    const int milliseconds = applied.writeTimeoutMilliseconds(static_cast<int>(bytes.size()));
    const QDeadlineTimer deadline(milliseconds);
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t count = ::write(port.handle(), bytes.constData() + written,
                                      static_cast<std::size_t>(bytes.size() - written));
        if (count >= 0) {
            written += count;
            continue;
        }
        const int error = errno;
        if (error == EINTR)
            continue;
        // A driver queue that is full for now is no failure until the write's time is up.
        if (error != EAGAIN)
            throw EComPort::fromErrno(EComPort::WriteFailed, error);
        if (deadline.hasExpired())
            break;
        pollfd room{port.handle(), POLLOUT, 0};
        ::poll(&room, 1, static_cast<int>(deadline.remainingTime()));
    }
    if (written == bytes.size())
        return written;
    // Cut short like a write whose time-out ran out: what was not sent is not sent later either, neither
    // the rest nor what still waits in the driver.
    port.clear(QSerialPort::Output);
    throw EComPort(EComPort::WriteFailed, -1,
                   QStringLiteral("write timed out after %1 ms, %2 of %3 bytes not sent")
                       .arg(milliseconds)
                       .arg(bytes.size() - written)
                       .arg(bytes.size()));
}

QByteArray LocalSerialDevice::read(qint64 maxBytes) {
    check(EComPort::ReadFailed);
    const auto count = static_cast<qsizetype>(std::clamp<qint64>(maxBytes, 0, received.size()));
    QByteArray taken = received.first(count);
    received.remove(0, count);
    // What waited in QSerialPort while this buffer was full comes in once the event loop runs.
    if (port.bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &LocalSerialDevice::takeIn, Qt::QueuedConnection);
    return taken;
}

void LocalSerialDevice::takeIn() {
    if (!port.isOpen() || lost)
        return;
    const qint64 room = maxUnread - received.size();
    if (room <= 0)
        return;
    const QByteArray bytes = port.read(room);
    if (bytes.isEmpty())
        return;
    received += bytes;
    emit arrived(bytes);
    emit readyRead();
}

qint64 LocalSerialDevice::pendingInput() {
    check(EComPort::ClearErrorFailed);
    return received.size();
}

qint64 LocalSerialDevice::inputNotTakenIn() {
    if (!port.isOpen())
        return 0;
    int inDriver = 0;
    if (::ioctl(port.handle(), FIONREAD, &inDriver) != 0)
        inDriver = 0;
    return port.bytesAvailable() + inDriver;
}

void LocalSerialDevice::purge(bool input, bool output) {
    check(EComPort::PurgeFailed);
    QSerialPort::Directions directions;
    if (input)
        directions |= QSerialPort::Input;
    if (output)
        directions |= QSerialPort::Output;
    if (!directions)
        return;
    if (input)
        received.clear();
    port.clearError();
    if (!port.clear(directions))
        throw portError(EComPort::PurgeFailed);
}

void LocalSerialDevice::setDtr(bool on) {
    check(EComPort::EscapeFailed);
    port.clearError();
    if (!port.setDataTerminalReady(on))
        throw portError(EComPort::EscapeFailed);
}

void LocalSerialDevice::setRts(bool on) {
    check(EComPort::EscapeFailed);
    port.clearError();
    if (!port.setRequestToSend(on))
        throw portError(EComPort::EscapeFailed);
}

ModemLines LocalSerialDevice::modemLines() {
    check(EComPort::ModemStatusFailed);
    port.clearError();
    const QSerialPort::PinoutSignals pins = port.pinoutSignals();
    if (port.error() != QSerialPort::NoError)
        throw portError(EComPort::ModemStatusFailed);
    ModemLines lines;
    lines.setFlag(ModemLine::CTS, pins.testFlag(QSerialPort::ClearToSendSignal));
    lines.setFlag(ModemLine::DSR, pins.testFlag(QSerialPort::DataSetReadySignal));
    lines.setFlag(ModemLine::RING, pins.testFlag(QSerialPort::RingIndicatorSignal));
    lines.setFlag(ModemLine::RLSD, pins.testFlag(QSerialPort::DataCarrierDetectSignal));
    return lines;
}

void LocalSerialDevice::check(int code) const {
    if (lost)
        throw lost->as(code);
    if (!port.isOpen())
        throw EComPort::notOpen(code);
}

EComPort LocalSerialDevice::portError(int code) const {
    const QString text = port.errorString();
    // The number taken when QSerialPort reported the error is the system's only if the text is its text.
    if (reportedErrno > 0 && text == qt_error_string(reportedErrno))
        return EComPort::fromErrno(code, reportedErrno);
    return EComPort(code, -1, text);
}

void LocalSerialDevice::portErrorOccurred(QSerialPort::SerialPortError error) {
    // QSerialPort reports an error from inside the call that failed, before anything else runs: errno is
    // still that call's.
    reportedErrno = error == QSerialPort::NoError ? 0 : errno;
    // A device that fails under an open port (EIO) is reported as a resource error, as is a full driver
    // queue (EAGAIN), which only means "not yet".
    if (error != QSerialPort::ResourceError || !port.isOpen())
        return;
    EComPort failure = portError(EComPort::ReadFailed);
    if (failure.systemError() == EAGAIN)
        return;
    noteLoss(std::move(failure));
}

void LocalSerialDevice::watchHangUp() {
    // A hung-up terminal (USB adapter pulled, other end of a pseudo-terminal closed) reads as end of file for
    // good. QSerialPort does not take that for a loss: its read notifier fires without end, reporting a read
    // error with a stale reason. A second descriptor of the same open device, watched here, sees the hang-up
    // in the same turn of the event loop.
    hangUpDescriptor = ::fcntl(port.handle(), F_DUPFD_CLOEXEC, 0);
    if (hangUpDescriptor < 0) {
        const int error = errno;
        port.close();
        throw EComPort::fromErrno(EComPort::OpenFailed, error);
    }
    hangUpWatch = std::make_unique<QSocketNotifier>(hangUpDescriptor, QSocketNotifier::Read);
    connect(hangUpWatch.get(), &QSocketNotifier::activated, this, &LocalSerialDevice::checkHangUp);
}

void LocalSerialDevice::checkHangUp() {
    pollfd state{hangUpDescriptor, POLLIN, 0};
    if (::poll(&state, 1, 0) > 0 && (state.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
        noteLoss(EComPort(EComPort::ReadFailed, -1,
                          QStringLiteral("the device hung up: it was removed or its other end closed")));
}

void LocalSerialDevice::stopWatchingHangUp() {
    hangUpWatch.reset();
    if (hangUpDescriptor >= 0)
        ::close(hangUpDescriptor);
    hangUpDescriptor = -1;
}

void LocalSerialDevice::noteLoss(EComPort error) {
    if (lost)
        return;
    lost = std::move(error);
    if (hangUpWatch)
        hangUpWatch->setEnabled(false);
    // Closing happens outside QSerialPort's own call, which may be the one reporting the error, and stops its
    // notifier; failed() comes from the event loop so that its handler may close or delete this device.
    QMetaObject::invokeMethod(
        this,
        [this, closed = closings] {
            if (closed != closings)
                return;
            stopWatchingHangUp();
            port.close();
            emit failed();
        },
        Qt::QueuedConnection);
}
