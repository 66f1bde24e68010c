#pragma once

#include "common/StringTable.h"
#include "link/EComPort.h"
#include "link/ReceiveState.h"

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

class ConfigImage;
class LinkUser;
class TComPort;

// The byte conversation with the module: the receive path, the one-second time base of every wait, the
// reset pulse, the announcement found by the timing of its bytes, the unlock command, and the 510-byte
// configuration stream in either direction.
//
// Every wait sleeps in the event loop and wakes at once when bytes arrive or the tick timer fires; the
// pauses hold the port's events meanwhile, so bytes that arrive during a pause are taken in after it. A
// port failure noticed while waiting ends the conversation at once as EComPort.
class DeviceProtocol : public QObject {
    Q_OBJECT
public:
    using Mode = ReceiveState::Mode;
    // How an exchange ended, by the tick counter: above 0, 0, or -1 after a failed check.
    enum class Result { Completed, NoAnswer, Refused };

    static constexpr int streamLength = 510;
    static constexpr int tickMilliseconds = 1000;
    static constexpr int announcementTicks = 12;
    static constexpr int byteTicks = 7;
    static constexpr int activityPasses = 40;
    static constexpr int activityPassMilliseconds = 100;
    static constexpr int resetPulseMilliseconds = 600;
    static constexpr int finalPauseMilliseconds = 500;
    static constexpr int deletePauseMilliseconds = 2000;
    static constexpr std::uint8_t platformRequired = 1;
    static constexpr std::uint8_t configurationPresent = 0x99;
    static constexpr std::uint8_t passwordAccepted = 0x0F;
    static constexpr std::uint8_t returnPhonesFirmware = 23;
    static constexpr std::uint8_t readCommand = 0x0F;
    static constexpr std::uint8_t writeCommand = 'U';
    static constexpr std::uint8_t deleteCommand = 0xCC;

    DeviceProtocol(TComPort& port, LinkUser& user, QObject* parent = nullptr);

    // How the port to the module is set: 57600 bit/s, 8 data bits, no parity, one stop bit, no flow control,
    // DTR and RTS off while open, and only the received-data event.
    static void configurePort(TComPort& port);

    void setLanguage(Language language) { lang = language; }
    Mode receiveMode() const { return receive.mode; }
    void setReceiveMode(Mode mode) { receive.mode = mode; }
    int ticks() const { return counter; }
    // Of the last exchange: the stream bytes sent, the stream bytes answered as they should be (stored when
    // reading), and the status line ("Platform:... Pwd2:..."; empty until it is logged).
    int streamSent() const { return sent; }
    int streamAnswered() const { return answered; }
    const QString& statusText() const { return status; }

    // The reset pulse: opens the port if need be, discards both queues, RTS on for 600 ms, RTS off.
    void resetClick();
    // Waits up to 7 ticks for the next received chunk.
    void WaitForByte();
    // The exchange on an open port. Writing sends the image and compares each echo; reading sends the image
    // and stores each reply in it. password: the password field's text; returnPhones: whether the editor asks
    // for separate return phones.
    Result SendReceiveConfig(bool write, ConfigImage& image, const QString& password, bool returnPhones);
    // Resets the module and, after its four chunks, sends the delete command. False when the module did not
    // answer.
    bool DeletePassword();

    // The received-data handler: what happens to the bytes depends on the receive mode.
    void ComPort1RxChar(int count);
    void Timer1Timer();

private:
    struct Announcement {
        std::uint8_t platform = 0;
        std::uint8_t firmware = 0;
        std::uint8_t configuration = 0;
        std::uint8_t passwordState = 0;
        std::uint8_t unlockReply = 0;
    };

    void log(int pair);
    // Handles what is pending once.
    void processMessages();
    // Sleeps in the event loop until done() holds or the tick counter runs out.
    void waitTicks(int ticks, const std::function<bool()>& done);
    // Time passes; received data waits until after it.
    void pause(int milliseconds);
    // Until at least 2 bytes wait or 40 passes of 100 ms are made.
    void activityWait();
    bool findAnnouncement();
    void stream(bool write, ConfigImage& image);
    // The module sent more than its one byte a step: the stream ends as a failed exchange.
    void extraBytes();
    void statusLine(const Announcement& a);
    // Throws the failure of a port whose line was lost.
    void throwIfFailed();
    void timedOut(const char* what);

    TComPort& port;
    LinkUser& user;
    Language lang = Language::Polish;
    QTimer timer1;

    ReceiveState receive;
    int counter = 0;
    int sent = 0;
    int answered = 0;
    QString status;
};
