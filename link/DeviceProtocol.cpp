#include "link/DeviceProtocol.h"

#include "common/Cp1250.h"
#include "config/ConfigImage.h"
#include "link/EventLoopWait.h"
#include "link/LineTrace.h"
#include "link/LinkUser.h"
#include "link/TComPort.h"

#include <QCoreApplication>

#include <chrono>

namespace {

// Pairs of the string table that only the exchange uses.
namespace Text {
constexpr int ReadingHeader = 73;
constexpr int ProgrammingHeader = 75;
constexpr int DeletingHeader = 76;
constexpr int NoAnswer = 77;
constexpr int TransmissionError = 78;
constexpr int PasswordDeleted = 80;
constexpr int Finished = 92;
constexpr int DeviceTypeError = 93;
constexpr int WrongPassword = 94;
constexpr int EmptyConfiguration = 95;
constexpr int EmptyConfigurationHint = 96;
} // namespace Text

// The same text in both languages.
const QString oldFirmware = QStringLiteral(
    "BŁĄD: Zaznaczono opcję \"Oddzielne telefony na POWRÓT\" - zły firmware urządzenia (min. to 23).");

// The user is kept from starting another command while a conversation runs, and let go when it ends,
// however it ends.
class BusyWhile {
public:
    explicit BusyWhile(LinkUser& user) : user(user) { user.setBusy(true); }
    ~BusyWhile() { user.setBusy(false); }
    BusyWhile(const BusyWhile&) = delete;
    BusyWhile& operator=(const BusyWhile&) = delete;

private:
    LinkUser& user;
};

QString hex2(std::uint8_t value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

DeviceProtocol::DeviceProtocol(TComPort& port, LinkUser& user, QObject* parent)
    : QObject(parent), port(port), user(user),
      receive([&user](const QString& line) { user.log(line); },
              [] {
                  using namespace std::chrono;
                  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
              }) {
    connect(&port, &TComPort::RxChar, this, &DeviceProtocol::ComPort1RxChar);
    timer1.setInterval(tickMilliseconds);
    connect(&timer1, &QTimer::timeout, this, &DeviceProtocol::Timer1Timer);
    timer1.start();
}

void DeviceProtocol::configurePort(TComPort& port) {
    ComSettings& settings = port.settings();
    settings.BaudRate = TBaudRate::br57600;
    settings.Events = TComEvent::evRxChar;
    settings.SyncMethod = TSyncMethod::smWindowSync;
}

void DeviceProtocol::log(int pair) {
    user.log(StringTable::text(pair, lang));
}

void DeviceProtocol::Timer1Timer() {
    if (counter > 0)
        --counter;
}

void DeviceProtocol::ComPort1RxChar(int n) {
    if (receive.mode == Mode::Off)
        return;
    try {
        receive.take(port.ReadBytes(n));
    } catch (const EComPort&) {
        // Only a lost line fails here, and the waits find it through the port.
    }
}

void DeviceProtocol::throwIfFailed() {
    if (const auto failure = port.failure())
        throw *failure;
}

void DeviceProtocol::processMessages() {
    QCoreApplication::processEvents();
    throwIfFailed();
}

void DeviceProtocol::waitTicks(int ticks, const std::function<bool()>& done) {
    counter = ticks;
    while (counter > 0 && !done()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        throwIfFailed();
    }
}

void DeviceProtocol::pause(int milliseconds) {
    port.holdEvents(true);
    waitUntil([] { return false; }, milliseconds);
    port.holdEvents(false);
    throwIfFailed();
}

void DeviceProtocol::timedOut(const char* what) {
    if (LineTrace* trace = port.trace())
        trace->note(QStringLiteral("TIMEOUT ") + QLatin1String(what));
}

void DeviceProtocol::resetClick() {
    port.Open();
    port.PurgeBuffers(true, true);
    port.SetRtsLine(true);
    pause(resetPulseMilliseconds);
    port.SetRtsLine(false);
}

void DeviceProtocol::activityWait() {
    for (int passes = 0; port.PendingInputCount() < 2 && passes < activityPasses; ++passes) {
        processMessages();
        pause(activityPassMilliseconds);
    }
}

void DeviceProtocol::WaitForByte() {
    receive.lastByte = -1;
    waitTicks(byteTicks, [this] { return receive.lastByte >= 0; });
    if (counter <= 0)
        timedOut("waiting for a chunk");
}

// Four bytes and no more when the time runs out count as the announcement too.
bool DeviceProtocol::findAnnouncement() {
    receive.count = 0;
    waitTicks(announcementTicks, [this] { return receive.takeAnnouncement(); });
    if (receive.count != 4)
        timedOut("announcement");
    return receive.count == 4;
}

// The module sends exactly one byte for each byte sent. More in one reply, or bytes that come before a byte
// is sent, mean it has left the exchange (it restarted and is back to its status lines): those bytes are no
// configuration. Pending events are taken in before each byte goes out, at no cost of waiting; a line that
// arrives a byte at a time may pass one step, and the next step finds it.
void DeviceProtocol::stream(bool write, ConfigImage& image) {
    for (int k = 0; k < streamLength; ++k) {
        processMessages();
        if (receive.count > 1) {
            extraBytes();
            return;
        }
        // Set before the write: a local port may take the reply in while the write returns.
        receive.count = 0;
        port.WriteText(QByteArray(1, static_cast<char>(image[k])));
        sent = k + 1;
        waitTicks(byteTicks, [this] { return receive.count >= 1; });
        const std::uint8_t reply = receive.byte(0);
        if (counter <= 0) {
            timedOut("configuration byte");
            return;
        }
        if (receive.count > 1) {
            extraBytes();
            return;
        }
        receive.lastByte = reply;
        if (write && reply != image[k]) {
            user.log(StringTable::text(Text::TransmissionError, lang) +
                     QStringLiteral(" [%1!=%2]").arg(reply).arg(image[k]));
            counter = -1;
            return;
        }
        image[k] = reply;
        answered = k + 1;
        user.progress(k + 1, streamLength);
    }
}

void DeviceProtocol::extraBytes() {
    user.log(StringTable::text(Text::TransmissionError, lang) + (lang == Language::Polish
                                                                     ? QStringLiteral(" [nadmiarowe bajty]")
                                                                     : QStringLiteral(" [extra bytes]")));
    if (LineTrace* trace = port.trace())
        trace->note(QStringLiteral("EXTRA BYTES %1 in the stream").arg(receive.count));
    counter = -1;
}

void DeviceProtocol::statusLine(const Announcement& a) {
    status = QStringLiteral("Platform:%1 Soft:%2 Cfg:0x%3 Pwd1:0x%4 Pwd2:0x%5")
                 .arg(a.platform)
                 .arg(a.firmware)
                 .arg(hex2(a.configuration), hex2(a.passwordState), hex2(a.unlockReply));
    user.log(status);
}

DeviceProtocol::Result DeviceProtocol::SendReceiveConfig(bool write, ConfigImage& image,
                                                         const QString& password, bool returnPhones) {
    sent = 0;
    answered = 0;
    status.clear();
    user.showLog();
    processMessages();
    const BusyWhile busy(user);
    log(write ? Text::ProgrammingHeader : Text::ReadingHeader);
    log(Pair::PleaseWait);
    receive.mode = Mode::Exchange;
    resetClick();
    activityWait();
    port.Close();
    log(Pair::PleaseWait);
    resetClick();
    processMessages();
    port.PurgeBuffers(true, true);

    Announcement a;
    if (findAnnouncement()) {
        a = {receive.byte(0), receive.byte(1), receive.byte(2), receive.byte(3), 0};
        receive.count = 0;
        port.WriteText(QByteArray(1, static_cast<char>(write ? writeCommand : readCommand)) +
                       cp1250::encode(password));
        waitTicks(byteTicks, [this] { return receive.count >= 1; });
        // Without a reply this is still the platform byte.
        a.unlockReply = receive.byte(0);

        if (a.platform != platformRequired) {
            log(Text::DeviceTypeError);
            counter = -1;
        } else if (a.firmware < returnPhonesFirmware && returnPhones) {
            user.log(oldFirmware);
            counter = -1;
        } else if (!write && a.configuration != configurationPresent) {
            log(Text::EmptyConfiguration);
            log(Text::EmptyConfigurationHint);
            counter = -1;
        } else if (a.unlockReply != passwordAccepted) {
            log(Text::WrongPassword);
            counter = -1;
        } else {
            stream(write, image);
        }
    }

    statusLine(a);
    if (counter > 0)
        log(Text::Finished);
    else if (counter == 0)
        log(Text::NoAnswer);
    const Result result = counter > 0 ? Result::Completed : counter == 0 ? Result::NoAnswer : Result::Refused;

    pause(finalPauseMilliseconds);
    resetClick();
    receive.mode = Mode::Exchange;
    return result;
}

// The delete command goes to a module in normal operation, not to one that waits for its unlock command, so
// the wake-up differs from the exchange's: no announcement is looked for; the boot is waited out (its bytes
// are purged) and any four chunks of the module's output then show that it runs.
bool DeviceProtocol::DeletePassword() {
    port.Open();
    user.showLog();
    processMessages();
    const BusyWhile busy(user);
    receive.mode = Mode::Exchange;
    log(Text::DeletingHeader);
    resetClick();
    activityWait();
    port.Close();
    log(Pair::PleaseWait);
    resetClick();
    pause(deletePauseMilliseconds);
    port.PurgeBuffers(true, true);
    for (int chunk = 0; chunk < 4; ++chunk)
        WaitForByte();
    const bool answered = counter >= 1;
    if (answered) {
        pause(100);
        port.WriteText(QByteArray(1, static_cast<char>(deleteCommand)));
        log(Text::PasswordDeleted);
    } else {
        log(Text::NoAnswer);
    }
    port.Close();
    return answered;
}
