#pragma once

#include "ModuleSettings.h"
#include "OutputSchedule.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QRandomGenerator>
#include <QTimer>

#include <cstdint>

// The alarm module as the PC meets it on its serial line, a state machine driven by timers:
// - normal operation: status lines, "ECHO\r" answered, the delete command 0xCC taken;
// - RTS raised for the minimum reset pulse holds it in reset (a shorter pulse is ignored); dropping RTS boots
// it: optional boot text, garbage and noise, then the four
//   announcement bytes (platform, firmware, configuration byte, password state) at the announcement gap;
// - after the announcement it awaits the unlock command ('U' to be written, 15 to be read) with the password;
// - accepted, it streams its 510 bytes one request at a time, then returns to normal operation.
// Faults chosen in the settings are shown at their stream offsets.
class Module : public QObject {
    Q_OBJECT
public:
    static constexpr std::uint8_t configurationMarker = 0x99;
    static constexpr std::uint8_t writeCommand = 'U';
    static constexpr std::uint8_t readCommand = 0x0F;
    static constexpr std::uint8_t accepted = 0x0F;
    static constexpr std::uint8_t refused = 0x00;
    static constexpr std::uint8_t deleteCommand = 0xCC;
    static constexpr int unlockWaitMs = 1500;
    static constexpr int passwordQuietMs = 20;

    Module(const ModuleSettings& settings, const HeldBytes& held, QObject* parent = nullptr);

    const HeldBytes& held() const { return memory; }
    // A powered module holds DSR on its line.
    bool powered() const { return state != State::Off; }

    // The RTS line: raised holds the module in reset, dropped after that boots it.
    void setRts(bool raised);
    // Bytes that reached the module over its line.
    void receive(QByteArrayView bytes);

signals:
    // One write of the module onto its line.
    void transmit(const QByteArray& bytes);
    // The module cuts its line (the drop fault).
    void hangUp();

private:
    enum class State {
        Off,
        Running,
        InReset,
        Booting,
        AwaitingUnlock,
        CollectingPassword,
        Streaming,
        Stalled
    };

    void holdInReset();
    void boot();
    void scheduleAnnouncement(int delayMs);
    void enterRunning();
    void stopAll();
    // Takes one received byte; false when the line was cut and the rest is not taken.
    bool take(std::uint8_t byte);
    void takeInRunning(std::uint8_t byte);
    bool takeInStream(std::uint8_t byte);
    void judgeUnlock();
    void sendStatusLine();
    void sendStreamReply(std::uint8_t reply);
    QByteArray heldPassword() const;
    QByteArray randomBytes(int count);
    // 3 to 20 random bytes.
    QByteArray garbageBurst();

    const ModuleSettings settings;
    HeldBytes memory;
    State state = State::Running;
    OutputSchedule schedule;
    QTimer statusTimer;
    QTimer burstTimer;
    QTimer unlockTimer;
    QTimer quietTimer;
    QTimer resetTimer;
    QRandomGenerator random;
    int statusCount = 0;
    QByteArray line;
    std::uint8_t command = 0;
    QByteArray password;
    bool writing = false;
    int offset = 0;
};
