/*
 * Carries each port call to a SerialDevice chosen by the port name and turns the device's signals
 * into the port's events; a set device pointer is what Connected means. Open makes the device and
 * adopt wires its signals; Close unwires and destroys it. Received data goes from deviceReadyRead
 * to deliverReceived, which emits RxChar with the count pending at that moment, or it waits in
 * receivedWhileHeld until holdEvents(false). DSR is followed either through the device's change
 * notice or through the poll timer; both end in checkDsr, which emits only when the value differs
 * from the last one seen.
 */
#include "link/TComPort.h"

#include "link/LineTrace.h"
#include "link/LocalSerialDevice.h"
#include "link/Rfc2217Device.h"

#include <QMetaMethod>

namespace {

// How often DSR is looked at on a line that does not report its changes, while someone listens for them.
constexpr int dsrPollMilliseconds = 5;

// A name that Rfc2217Device::handles accepts gets a network device, any other name a local one;
// the device comes back unopened.
std::unique_ptr<SerialDevice> deviceFor(const QString& name) {
    if (Rfc2217Device::handles(name))
        return std::make_unique<Rfc2217Device>(name);
    return std::make_unique<LocalSerialDevice>(name);
}

} // namespace

TComPort::TComPort(QObject* parent) : QObject(parent) {
    dsrPoll.setInterval(dsrPollMilliseconds);
    connect(&dsrPoll, &QTimer::timeout, this, &TComPort::checkDsr);
}

// Close can throw, and an exception leaving a destructor would end the program, so it is caught
// here.
TComPort::~TComPort() {
    try {
        Close();
    } catch (const EComPort&) {
        // The port goes away either way.
    }
}

void TComPort::setPort(const QString& name) {
    if (name == portName)
        return;
    portName = name;
    // Reopening applies the current settings to the new line; if Open throws, the new name stays
    // and the port is left as Open leaves it.
    if (Connected()) {
        Close();
        Open();
    }
}

void TComPort::Open() {
    if (Connected())
        return;
    // Until adopt takes it, the device lives only in this local, so a device that throws
    // OpenFailed is destroyed on the way out and the port stays closed.
    auto opening = deviceFor(portName);
    if (lineTrace)
        lineTrace->note(QStringLiteral("OPEN ") + portName);
    try {
        opening->open(config);
    } catch (const EComPort& error) {
        // Only a line that could not be opened at all stays closed; one that refused a setting is open.
        if (error.code() != EComPort::OpenFailed)
            adopt(std::move(opening));
        throw;
    }
    adopt(std::move(opening));
}

void TComPort::adopt(std::unique_ptr<SerialDevice> opened) {
    device = std::move(opened);
    connect(device.get(), &SerialDevice::arrived, this, [this](const QByteArray& bytes) {
        if (lineTrace)
            lineTrace->received(bytes);
    });
    connect(device.get(), &SerialDevice::readyRead, this, &TComPort::deviceReadyRead);
    // Reset for each device, so a loss of this line is traced even when an earlier line's loss
    // already was.
    lossTraced = false;
    connect(device.get(), &SerialDevice::failed, this, [this] {
        traceLoss();
        emit lost();
    });
    // DSR is watched only when the settings ask for evDSR and something is connected to DSRChange
    // at this moment; a listener connected after Open is not served until the port is opened
    // again.
    const bool watchDsr = config.Events.testFlag(TComEvent::evDSR) &&
                          isSignalConnected(QMetaMethod::fromSignal(&TComPort::DSRChange));
    if (watchDsr) {
        try {
            // The starting value makes the first DSRChange report a change from the state at open;
            // a failing read starts from false.
            dsr = device->modemLines().testFlag(ModemLine::DSR);
        } catch (const EComPort&) {
            dsr = false;
        }
        if (device->reportsModemLines())
            connect(device.get(), &SerialDevice::modemLinesChanged, this, &TComPort::checkDsr);
        else
            dsrPoll.start();
    }
}

void TComPort::Close() {
    if (!Connected())
        return;
    dsrPoll.stop();
    receivedWhileHeld = false;
    traceLoss();
    // droppedInput reads the device, so it runs while the pointer is still set.
    const QString dropped = lineTrace ? droppedInput() : QString();
    // Moving the device out first makes Connected() false even if close throws, and the local
    // destroys the device either way.
    const std::unique_ptr<SerialDevice> closing = std::move(device);
    // Cuts this device's signals to the port, so nothing it emits while closing reaches a closed
    // port.
    closing->disconnect(this);
    closing->close();
    if (lineTrace)
        lineTrace->note(QStringLiteral("CLOSE") + dropped);
}

// Example: 12 unread and 0 on the way gives ": 12 received bytes dropped"; 0 unread and 5 on the
// way gives ": 0 received bytes dropped and 5 not yet taken in".
QString TComPort::droppedInput() {
    qint64 unread = 0;
    try {
        unread = device->pendingInput();
    } catch (const EComPort&) {
        // A lost line has nothing left to read.
    }
    const qint64 onTheWay = device->inputNotTakenIn();
    if (unread == 0 && onTheWay == 0)
        return {};
    QString text = QStringLiteral(": %1 received bytes dropped").arg(unread);
    if (onTheWay > 0)
        text += QStringLiteral(" and %1 not yet taken in").arg(onTheWay);
    return text;
}

void TComPort::traceLoss() {
    if (!lineTrace || lossTraced || !device)
        return;
    if (const auto failure = device->failure()) {
        lineTrace->note(QStringLiteral("LOST ") + failure->message());
        lossTraced = true;
    }
}

// Gives each operation on a closed port the error code of that operation.
SerialDevice& TComPort::opened(int code) {
    if (!device)
        throw EComPort::notOpen(code);
    return *device;
}

int TComPort::WriteText(const QByteArray& text) {
    // An empty text returns 0 before the open check, so it does not throw on a closed port.
    if (text.isEmpty())
        return 0;
    SerialDevice& line = opened(EComPort::WriteFailed);
    if (lineTrace)
        lineTrace->sent(text);
    return static_cast<int>(line.write(text));
}

QByteArray TComPort::ReadBytes(int count) {
    return opened(EComPort::ReadFailed).read(count);
}

int TComPort::PendingInputCount() {
    return static_cast<int>(opened(EComPort::ClearErrorFailed).pendingInput());
}

void TComPort::PurgeBuffers(bool input, bool output) {
    SerialDevice& line = opened(EComPort::PurgeFailed);
    // Counted before the purge, which leaves nothing to count; e.g. "PURGE in out: 3 received
    // bytes dropped".
    const QString dropped = lineTrace && input ? droppedInput() : QString();
    line.purge(input, output);
    if (lineTrace)
        lineTrace->note(QStringLiteral("PURGE%1%2%3")
                            .arg(input ? QStringLiteral(" in") : QString(),
                                 output ? QStringLiteral(" out") : QString(), dropped));
}

void TComPort::SetDtrLine(bool on) {
    opened(EComPort::EscapeFailed).setDtr(on);
    if (lineTrace)
        lineTrace->line("DTR", on);
}

void TComPort::SetRtsLine(bool on) {
    opened(EComPort::EscapeFailed).setRts(on);
    if (lineTrace)
        lineTrace->line("RTS", on);
}

LineChangeCount TComPort::LineChangeAnswers() {
    return opened(EComPort::EscapeFailed).lineChanges();
}

void TComPort::LookAtModemLines() {
    // Does nothing unless the poll runs, that is on a line that does not report DSR itself.
    if (dsrPoll.isActive())
        checkDsr();
}

::ModemLines TComPort::ModemLines() {
    return opened(EComPort::ModemStatusFailed).modemLines();
}

std::optional<EComPort> TComPort::failure() const {
    // The device, and with it its failure, is gone after Close, so a closed port reports none.
    return device ? device->failure() : std::nullopt;
}

void TComPort::holdEvents(bool hold) {
    held = hold;
    // Any number of readyRead signals while held fold into this one flag and give a single event.
    if (!held && receivedWhileHeld) {
        receivedWhileHeld = false;
        // The event comes with the next round of event processing, as it would have had it waited in a queue.
        QMetaObject::invokeMethod(this, &TComPort::deliverReceived, Qt::QueuedConnection);
    }
}

void TComPort::deviceReadyRead() {
    if (held)
        receivedWhileHeld = true;
    else
        deliverReceived();
}

void TComPort::deliverReceived() {
    // Checked at delivery, since a queued delivery can come after Close.
    if (!device || !config.Events.testFlag(TComEvent::evRxChar))
        return;
    // A lost line says so through lost(); an event handler has no one to throw to.
    qint64 count = 0;
    try {
        count = device->pendingInput();
    } catch (const EComPort&) {
        return;
    }
    // No event when nothing waits, e.g. when the bytes were read before the event came.
    if (count > 0)
        emit RxChar(static_cast<int>(count));
}

void TComPort::checkDsr() {
    if (!device)
        return;
    bool now = false;
    try {
        now = device->modemLines().testFlag(ModemLine::DSR);
    } catch (const EComPort&) {
        // A line that cannot tell its modem lines has no DSR to follow.
        dsrPoll.stop();
        return;
    }
    if (now == dsr)
        return;
    dsr = now;
    if (lineTrace)
        lineTrace->line("DSR", now);
    emit DSRChange(now);
}
