/*
 * Simulates the alarm module's side of the serial line as a state machine moved by the PC's RTS
 * changes, by received bytes and by its own timers. Timed output (garbage, boot text, noise, the
 * four announcement bytes, delayed stream replies) goes through one OutputSchedule whose steps
 * wait one after another, while immediate answers are emitted on transmit directly. A reset clears
 * the schedule and the other timers, so no output of an earlier boot leaks into the next. The held
 * bytes are what the stream reads and writes, and also the source of the announced configuration
 * byte and of the unlock password.
 */
#include "Module.h"

#include "Console.h"

#include "config/FieldLayout.h"

#include <algorithm>

namespace {

// A real line at boot and in noise is not reproducible; the simulated one is, so runs repeat themselves.
constexpr quint32 noiseSeed = 0x5A4B2217;
// A banner is not in step with the passes of the PC's 100 ms wake-up wait; half-way through one is typical.
constexpr int bootTextDelayMs = 150;
// Noise starts 100 ms after the step before it and its later chunks follow 1 ms apart: 150 noise
// bytes go out as 64, 64 and 22 bytes at gaps of 100, 1 and 1 ms.
constexpr int noiseDelayMs = 100;
constexpr int noiseChunk = 64;
constexpr int noiseChunkGapMs = 1;
// Without earlier output the platform byte follows the release of RTS after this time; after boot text,
// garbage or noise it keeps a distance that no announcement gap can be mistaken for.
constexpr int quietBootMs = 300;
constexpr int afterOutputMs = 600;
constexpr int lineMemory = 64;

// Sent in turn by sendStatusLine: the first, the second, then the first again.
const QByteArray statusLines[] = {QByteArrayLiteral("ATT IN:0000000000 AC:1 BAT:1\r\n"),
                                  QByteArrayLiteral("GSM:OK SIG:23\r\n")};
const QByteArray echoRequest = QByteArrayLiteral("ECHO");
const QByteArray echoAnswer = QByteArrayLiteral("ECHO OK\r\n");

// Two upper-case hex digits behind 0x for the log, so 15 reads 0x0F.
QString hex(std::uint8_t byte) {
    return QStringLiteral("0x") + QStringLiteral("%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

Module::Module(const ModuleSettings& settings, const HeldBytes& held, QObject* parent)
    : QObject(parent), settings(settings), memory(held), random(noiseSeed) {
    connect(&schedule, &OutputSchedule::send, this, &Module::transmit);
    connect(&statusTimer, &QTimer::timeout, this, &Module::sendStatusLine);
    burstTimer.setSingleShot(true);
    connect(&burstTimer, &QTimer::timeout, this, [this] {
        emit transmit(garbageBurst());
        console::info(QStringLiteral("garbage burst sent"));
    });
    unlockTimer.setSingleShot(true);
    connect(&unlockTimer, &QTimer::timeout, this, [this] {
        console::info(QStringLiteral("no unlock command: normal operation"));
        enterRunning();
    });
    quietTimer.setSingleShot(true);
    quietTimer.setTimerType(Qt::PreciseTimer);
    // A raised RTS resets the module only once it has been held long enough.
    resetTimer.setSingleShot(true);
    resetTimer.setTimerType(Qt::PreciseTimer);
    connect(&resetTimer, &QTimer::timeout, this, &Module::holdInReset);
    connect(&quietTimer, &QTimer::timeout, this, &Module::judgeUnlock);
    // A silent module stays Off: no status timer is started, and setRts and take ignore
    // everything, so it never leaves that state.
    if (settings.silent) {
        state = State::Off;
        console::info(QStringLiteral("the module is switched off (--silent)"));
    } else {
        enterRunning();
    }
}

void Module::setRts(bool raised) {
    if (state == State::Off)
        return;
    // Raising starts the pulse timer once; another raise while it runs or while already in reset
    // changes nothing. Until the timer fires the module keeps running, so status lines may still
    // go out during a pulse.
    if (raised && state != State::InReset && !resetTimer.isActive()) {
        if (settings.minResetPulseMs == 0)
            holdInReset();
        else
            resetTimer.start(settings.minResetPulseMs);
    } else if (!raised && resetTimer.isActive()) {
        resetTimer.stop();
        console::info(QStringLiteral("RTS pulse shorter than %1 ms ignored").arg(settings.minResetPulseMs));
    } else if (!raised && state == State::InReset) {
        boot();
    }
}

void Module::holdInReset() {
    // Clearing the schedule here drops a boot in progress, a pending announcement and delayed
    // stream replies.
    stopAll();
    state = State::InReset;
    console::info(QStringLiteral("RTS raised: held in reset"));
}

void Module::receive(QByteArrayView bytes) {
    // Stops at the first byte that cuts the line, so bytes of the same write after a drop are
    // never taken.
    for (const char c : bytes) {
        if (!take(static_cast<std::uint8_t>(c)))
            return;
    }
}

// Each step's delay counts from the step before it: with garbage and boot text the burst goes out
// at once and the text 150 ms later. The state stays Booting until the last announcement byte, so
// received bytes are ignored throughout.
void Module::boot() {
    state = State::Booting;
    console::info(QStringLiteral("RTS dropped: booting"));
    bool output = false;
    if (settings.garbage) {
        schedule.append({0, garbageBurst(), [] { console::info(QStringLiteral("garbage burst sent")); }});
        output = true;
    }
    if (settings.bootText) {
        schedule.append({bootTextDelayMs, *settings.bootText + "\r\n",
                         [] { console::info(QStringLiteral("boot text sent")); }});
        output = true;
    }
    for (int sent = 0; sent < settings.noiseBytes; sent += noiseChunk) {
        const int size = std::min(noiseChunk, settings.noiseBytes - sent);
        schedule.append({sent == 0 ? noiseDelayMs : noiseChunkGapMs, randomBytes(size), {}});
    }
    if (settings.noiseBytes > 0) {
        schedule.append({0, {}, [count = settings.noiseBytes] {
                             console::info(QStringLiteral("noise sent: %1 bytes").arg(count));
                         }});
        output = true;
    }
    // With no earlier output the first announcement byte follows 300 ms after RTS drops; otherwise
    // 600 ms after the last output step.
    scheduleAnnouncement(output ? afterOutputMs : quietBootMs);
}

void Module::scheduleAnnouncement(int delayMs) {
    // Any first held byte other than the marker is announced as 0: 0x42 there gives 0, 0x99 gives
    // 0x99.
    const std::uint8_t configuration = memory[0] == configurationMarker ? configurationMarker : 0;
    const std::uint8_t bytes[] = {settings.platform, settings.firmware, configuration,
                                  settings.passwordState};
    for (int i = 0; i < 3; ++i)
        schedule.append(
            {i == 0 ? delayMs : settings.announceGapMs, QByteArray(1, static_cast<char>(bytes[i])), {}});
    const QString sent = QStringLiteral("announcement sent: %1 %2 %3 %4")
                             .arg(bytes[0])
                             .arg(bytes[1])
                             .arg(hex(bytes[2]), hex(bytes[3]));
    // The unlock wait starts only as this last step's follow-up, once the password state byte is
    // out.
    schedule.append({settings.announceGapMs, QByteArray(1, static_cast<char>(bytes[3])), [this, sent] {
                         console::info(sent);
                         state = State::AwaitingUnlock;
                         unlockTimer.start(unlockWaitMs);
                     }});
}

void Module::enterRunning() {
    state = State::Running;
    // Clearing the partial line keeps bytes from before the unlock or stream from completing an
    // ECHO request.
    line.clear();
    if (settings.statusEveryMs > 0)
        statusTimer.start(settings.statusEveryMs);
}

void Module::stopAll() {
    schedule.clear();
    statusTimer.stop();
    burstTimer.stop();
    unlockTimer.stop();
    quietTimer.stop();
}

bool Module::take(std::uint8_t byte) {
    switch (state) {
    case State::Running:
        takeInRunning(byte);
        return true;
    case State::AwaitingUnlock:
        // Any byte ends the unlock wait: it either starts an unlock or is handed to normal
        // operation.
        unlockTimer.stop();
        if (byte == writeCommand || byte == readCommand) {
            command = byte;
            password.clear();
            state = State::CollectingPassword;
            // Started on the command byte, so a command with no password after it is judged 20 ms
            // later with an empty password.
            quietTimer.start(passwordQuietMs);
        } else {
            // Not an unlock: the module goes on as in normal operation, which takes this byte.
            console::info(QStringLiteral("%1 is no unlock command: normal operation").arg(hex(byte)));
            enterRunning();
            takeInRunning(byte);
        }
        return true;
    case State::CollectingPassword:
        password.append(static_cast<char>(byte));
        // Each password byte restarts the 20 ms wait; the password ends at the first 20 ms without
        // a byte.
        quietTimer.start(passwordQuietMs);
        return true;
    case State::Streaming:
        return takeInStream(byte);
    case State::Off:
    case State::InReset:
    case State::Booting:
    case State::Stalled:
        return true;
    }
    return true;
}

void Module::takeInRunning(std::uint8_t byte) {
    if (byte == deleteCommand) {
        // Zeroing all 510 bytes makes the next configuration byte 0 and the held password empty,
        // which judgeUnlock accepts with any password.
        memory.fill(0);
        console::info(QStringLiteral("delete command: password and configuration deleted"));
        return;
    }
    if (byte == '\r') {
        // Only the end of the line is compared, so "xECHO" before CR is answered too.
        if (line.endsWith(echoRequest)) {
            emit transmit(echoAnswer);
            console::info(QStringLiteral("ECHO answered"));
        }
        line.clear();
        return;
    }
    line.append(static_cast<char>(byte));
    if (line.size() > lineMemory)
        line.remove(0, line.size() - lineMemory);
}

void Module::judgeUnlock() {
    const QByteArray expected = heldPassword();
    // An empty held password accepts whatever was typed, including nothing.
    const bool match = expected.isEmpty() || password == expected;
    const QString what =
        QStringLiteral("unlock %1 with password \"%2\"")
            .arg(command == writeCommand ? QStringLiteral("for writing") : QStringLiteral("for reading"),
                 QString::fromLatin1(password));
    if (!settings.unlockReply) {
        console::info(what + QStringLiteral(" left unanswered (--no-unlock-reply): normal operation"));
        enterRunning();
    } else if (!match) {
        console::info(what + QStringLiteral(" refused"));
        // Normal operation is entered before the refusal goes out, so bytes after it are taken as
        // normal input.
        enterRunning();
        emit transmit(QByteArray(1, static_cast<char>(refused)));
    } else {
        console::info(what + QStringLiteral(" accepted"));
        state = State::Streaming;
        writing = command == writeCommand;
        offset = 0;
        emit transmit(QByteArray(1, static_cast<char>(accepted)));
    }
}

bool Module::takeInStream(std::uint8_t byte) {
    // Faults are checked before the byte is used, in the order stall, restart, drop; when two
    // share an offset the earlier wins, and that byte is neither stored nor answered.
    if (offset == settings.stallAt) {
        state = State::Stalled;
        console::info(
            QStringLiteral("stall at byte %1: nothing more is answered until the next reset").arg(offset));
        return true;
    }
    if (offset == settings.restartAt) {
        console::info(QStringLiteral("restart at byte %1: back to normal operation").arg(offset));
        enterRunning();
        return true;
    }
    if (offset == settings.dropAt) {
        console::info(QStringLiteral("drop at byte %1: the connection is closed").arg(offset));
        emit hangUp();
        // False makes receive drop the rest of the write.
        return false;
    }
    // Reading answers the held byte; writing stores the received byte and echoes it.
    std::uint8_t reply = memory[static_cast<std::size_t>(offset)];
    if (writing) {
        memory[static_cast<std::size_t>(offset)] = byte;
        reply = byte;
    }
    if (offset == settings.wrongEchoAt) {
        console::info(QStringLiteral("wrong reply at byte %1: %2 instead of %3")
                          .arg(offset)
                          .arg(hex(reply ^ 1), hex(reply)));
        // Flips only the lowest bit of the reply, so 0x41 goes out as 0x40; a written byte stays
        // stored as received.
        reply ^= 1;
    }
    ++offset;
    // After offset 509 the module is back in normal operation before that last reply is sent.
    if (offset == ConfigImage::moduleSize) {
        console::info(writing ? QStringLiteral("stream done: 510 bytes written")
                              : QStringLiteral("stream done: 510 bytes read"));
        enterRunning();
    }
    sendStreamReply(reply);
    return true;
}

void Module::sendStreamReply(std::uint8_t reply) {
    const QByteArray bytes(1, static_cast<char>(reply));
    if (settings.replyDelayMs == 0)
        emit transmit(bytes);
    else
        schedule.append({settings.replyDelayMs, bytes, {}});
}

void Module::sendStatusLine() {
    emit transmit(statusLines[statusCount++ % 2]);
    // The burst falls halfway to the next status line: 500 ms after it with the default 1000 ms
    // period.
    if (settings.garbage)
        burstTimer.start(settings.statusEveryMs / 2);
}

QByteArray Module::heldPassword() const {
    const Field& field = FieldLayout::field("PASSWORD");
    // The PASSWORD field's bytes cut at the first zero byte; a field with no zero is taken whole.
    QByteArray text(reinterpret_cast<const char*>(memory.data()) + field.offset, field.width);
    const qsizetype end = text.indexOf('\0');
    return end < 0 ? text : text.left(end);
}

QByteArray Module::garbageBurst() {
    // The upper bound 21 is excluded, giving 3 to 20 bytes.
    return randomBytes(random.bounded(3, 21));
}

QByteArray Module::randomBytes(int count) {
    QByteArray bytes(count, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(random.bounded(256));
    return bytes;
}
