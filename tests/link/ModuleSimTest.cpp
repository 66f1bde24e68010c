// zkmodule-sim as a real process, driven over its network serial port by a hand-made RFC 2217 client.
#include "tests/support/ModuleSim.h"

#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "link/TelnetCodec.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

using namespace telnet;

constexpr int waitMs = 5000;
constexpr int replyWaitMs = 2000;
constexpr int streamSize = ConfigImage::moduleSize;
const QByteArray defaultPassword("7437");

// The PC's end of the line: telnet framing done by hand, received data kept both whole and as the chunks it
// arrived in.
class Pc {
public:
    explicit Pc(const QString& port) {
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] {
            QByteArray chunk;
            const QByteArray bytes = socket.readAll();
            wireBytes += bytes;
            decoder.feed(bytes, chunk, commands);
            if (!chunk.isEmpty()) {
                data += chunk;
                chunks.push_back(chunk);
            }
        });
        const QUrl url(port);
        socket.connectToHost(url.host(), static_cast<quint16>(url.port()));
        socket.waitForConnected(waitMs);
    }

    bool connected() const { return socket.state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray& bytes) {
        socket.write(escape(bytes));
        socket.flush();
    }
    void raw(const QByteArray& bytes) {
        socket.write(bytes);
        socket.flush();
    }
    // SET-CONTROL RTS on, then off, as RFC 2217 writes them.
    void rtsOn() { raw(QByteArray::fromHex("FFFA2C 05 0B FFF0")); }
    void rtsOff() { raw(QByteArray::fromHex("FFFA2C 05 0C FFF0")); }
    void resetPulse() {
        rtsOn();
        rtsOff();
    }
    // Runs the event loop until the condition holds or the time is up; wakes at each arrival, so that the
    // stream runs at the module's pace.
    bool waitFor(const std::function<bool()>& condition, int ms = waitMs) {
        QTimer timer;
        timer.setSingleShot(true);
        QEventLoop loop;
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&socket, &QTcpSocket::readyRead, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        timer.start(ms);
        while (!condition() && timer.isActive())
            loop.exec();
        return condition();
    }
    bool waitForData(int count, int ms = waitMs) {
        return waitFor([&] { return data.size() >= count; }, ms);
    }
    bool waitForChunks(std::size_t count) {
        return waitFor([&] { return chunks.size() >= count; });
    }
    bool waitForCommands(std::size_t count) {
        return waitFor([&] { return commands.size() >= count; });
    }
    bool waitUntilClosed() {
        return waitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
    }
    // Resets the module and waits for its four announcement bytes.
    bool resetAndAwaitAnnouncement() {
        resetPulse();
        const bool announced = waitForData(4);
        data.clear();
        chunks.clear();
        return announced;
    }
    // Sends the unlock command and returns the module's reply byte, -1 for none.
    int unlock(char command, const QByteArray& password) {
        send(command + password);
        return waitForData(1) ? static_cast<std::uint8_t>(std::exchange(data, {})[0]) : -1;
    }
    // The stream: each request byte sent alone and its reply awaited; stops at the first reply that does not
    // come.
    QByteArray exchange(const QByteArray& requests) {
        QByteArray replies;
        for (const char request : requests) {
            send(QByteArray(1, request));
            if (!waitForData(1, replyWaitMs))
                break;
            replies += std::exchange(data, {});
        }
        return replies;
    }

    QByteArray data;
    QByteArray wireBytes; // everything received, telnet framing included
    std::vector<QByteArray> chunks;
    std::vector<Command> commands;

private:
    QTcpSocket socket;
    Decoder decoder;
};

// Status lines would mix with the bytes the tests look for; the tests switch them off. The hand-made reset
// pulse is as short as it gets, so any pulse resets the module unless a test asks otherwise.
bool start(ModuleSim& sim, const QStringList& options = {}) {
    return sim.start(QStringList{QStringLiteral("--min-reset-pulse"), QStringLiteral("0")} + options +
                     QStringList{QStringLiteral("--status-every"), QStringLiteral("0")});
}

// The 512 bytes of a hex dump ("   0 99 37 ..." lines after the "*" line).
QByteArray bytesOfDump(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines.mid(1)) {
        for (const QString& pair : line.mid(5, 48).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            bytes.append(static_cast<char>(pair.toUInt(nullptr, 16)));
    }
    return bytes;
}

QByteArray freshEditorImage() {
    EditorModel editor;
    ConfigImage image;
    form2tab(editor, image);
    return QByteArray(reinterpret_cast<const char*>(image.data().data()), streamSize);
}

QByteArray sameByte(int count, char byte = 0) {
    return QByteArray(count, byte);
}

TEST(ModuleSim, AnnouncesItselfAfterAnRtsPulse) {
    const struct {
        const char* name;
        QStringList options;
        std::vector<QByteArray> chunks;
    } cases[] = {
        {"defaults", {}, {"\x01", "\x19", QByteArray("\x99", 1), QByteArray(1, 0)}},
        {"chosen bytes, empty module",
         {"--empty", "--platform", "2", "--firmware", "22", "--password-state", "5"},
         {"\x02", "\x16", QByteArray(1, 0), "\x05"}},
        {"boot text first",
         {"--boot-text", "ZK BOOT"},
         {"ZK BOOT\r\n", "\x01", "\x19", QByteArray("\x99", 1), QByteArray(1, 0)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleSim sim;
        ASSERT_TRUE(start(sim, c.options));
        Pc pc(sim.port());
        ASSERT_TRUE(pc.connected());
        pc.resetPulse();
        EXPECT_TRUE(pc.waitForChunks(c.chunks.size()));
        EXPECT_EQ(pc.chunks, c.chunks);
    }
}

TEST(ModuleSim, ReadsOutWhatItHolds) {
    const QStringList optionSets[] = {{}, {"--random", "7"}};
    for (const QStringList& options : optionSets) {
        SCOPED_TRACE(options.join(' ').toStdString());
        ModuleSim sim;
        ASSERT_TRUE(start(sim, options));
        const QByteArray held = bytesOfDump(sim.dump());
        ASSERT_EQ(held.size(), ConfigImage::size);
        EXPECT_EQ(held.left(5), QByteArray("\x99") + defaultPassword);
        EXPECT_EQ(held.mid(streamSize), sameByte(2));
        if (options.isEmpty()) {
            EXPECT_EQ(held.left(streamSize), freshEditorImage());
        }

        Pc pc(sim.port());
        ASSERT_TRUE(pc.resetAndAwaitAnnouncement());
        ASSERT_EQ(pc.unlock(0x0F, defaultPassword), 0x0F);
        EXPECT_EQ(pc.exchange(sameByte(streamSize, '\xFF')), held.left(streamSize));
    }
}

TEST(ModuleSim, StoresAndEchoesWhatIsWritten) {
    ModuleSim sim;
    ASSERT_TRUE(start(sim));
    Pc pc(sim.port());
    ASSERT_TRUE(pc.resetAndAwaitAnnouncement());
    ASSERT_EQ(pc.unlock('U', defaultPassword), 0x0F);

    QByteArray written;
    for (int k = 0; k < streamSize; ++k)
        written.append(static_cast<char>((k * 37 + 11) % 256)); // every value, 255 among them
    EXPECT_EQ(pc.exchange(written), written);
    EXPECT_EQ(bytesOfDump(sim.dump()), written + sameByte(2));
}

TEST(ModuleSim, UnlockReplies) {
    const struct {
        const char* name;
        QStringList options;
        QByteArray command;
        int reply;
    } cases[] = {
        {"right password for reading", {}, QByteArray(1, 0x0F) + "7437", 0x0F},
        {"wrong password", {}, "U0000", 0x00},
        {"password too long", {}, "U74370", 0x00},
        {"no password", {}, "U", 0x00},
        {"an empty module takes any", {"--empty"}, "U1234", 0x0F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleSim sim;
        ASSERT_TRUE(start(sim, c.options));
        Pc pc(sim.port());
        ASSERT_TRUE(pc.resetAndAwaitAnnouncement());
        EXPECT_EQ(pc.unlock(c.command[0], c.command.mid(1)), c.reply);
    }
}

TEST(ModuleSim, RefusedUnlockReturnsToNormalOperation) {
    ModuleSim sim;
    ASSERT_TRUE(start(sim));
    Pc pc(sim.port());
    ASSERT_TRUE(pc.resetAndAwaitAnnouncement());
    ASSERT_EQ(pc.unlock(0x0F, "0000"), 0x00);
    pc.send("ECHO\r");
    ASSERT_TRUE(pc.waitForData(9));
    EXPECT_EQ(pc.data, "ECHO OK\r\n");
}

TEST(ModuleSim, StreamFaults) {
    const QByteArray held = freshEditorImage();
    const struct {
        const char* name;
        QStringList options;
        QByteArray replies; // to the first five stream requests
        bool closed;
        bool running = false; // back in normal operation: it answers ECHO
    } cases[] = {
        {"wrong echo at 3", {"--wrong-echo-at", "3"}, held.left(3) + char(held[3] ^ 1) + held[4], false},
        {"drop at 3", {"--drop-at", "3"}, held.left(3), true},
        {"stall at 3", {"--stall-at", "3"}, held.left(3), false},
        {"restart at 3", {"--restart-at", "3"}, held.left(3), false, true},
        {"late replies", {"--reply-delay", "5"}, held.left(5), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleSim sim;
        ASSERT_TRUE(start(sim, c.options));
        Pc pc(sim.port());
        ASSERT_TRUE(pc.resetAndAwaitAnnouncement());
        ASSERT_EQ(pc.unlock(0x0F, defaultPassword), 0x0F);
        EXPECT_EQ(pc.exchange(sameByte(5)), c.replies);
        if (c.closed) {
            EXPECT_TRUE(pc.waitUntilClosed());
        } else {
            EXPECT_TRUE(pc.connected());
        }
        if (c.running) {
            pc.send("ECHO\r");
            EXPECT_TRUE(pc.waitForData(9));
            EXPECT_EQ(pc.data, "ECHO OK\r\n");
        }
    }
}

// A pulse shorter than the module's reset pulse leaves it as it was: here, in the middle of the stream.
TEST(ModuleSim, IgnoresAShortRtsPulse) {
    const QByteArray held = freshEditorImage();
    ModuleSim sim;
    ASSERT_TRUE(start(sim, {QStringLiteral("--min-reset-pulse"), QStringLiteral("400")}));
    Pc pc(sim.port());
    QTimer::singleShot(450, [&pc] { pc.rtsOff(); });
    pc.rtsOn();
    ASSERT_TRUE(pc.waitForData(4));
    pc.data.clear();
    ASSERT_EQ(pc.unlock(0x0F, defaultPassword), 0x0F);
    EXPECT_EQ(pc.exchange(sameByte(3)), held.left(3));
    pc.resetPulse();
    EXPECT_EQ(pc.exchange(sameByte(2)), held.mid(3, 2));
}

TEST(ModuleSim, DeleteCommandClearsPasswordAndConfiguration) {
    ModuleSim sim;
    ASSERT_TRUE(start(sim));
    Pc pc(sim.port());
    // The echo tells when the module has taken the delete command.
    pc.send(QByteArray(1, char(0xCC)) + "ECHO\r");
    ASSERT_TRUE(pc.waitForData(9));
    EXPECT_EQ(bytesOfDump(sim.dump()), sameByte(ConfigImage::size));

    pc.data.clear();
    pc.resetPulse();
    ASSERT_TRUE(pc.waitForData(4));
    EXPECT_EQ(pc.data, QByteArray("\x01\x19\x00\x00", 4));
}

// What the PC sends and what the simulator answers, as RFC 2217 writes them: written out here, not built by
// the codec the simulator shares with the program, so a wrong option number or command code fails.
TEST(ModuleSim, AnswersComPortCommands) {
    const auto hex = [](const char* text) { return QByteArray::fromHex(text); };
    const struct {
        const char* name;
        QByteArray sent;
        QByteArray answers;
    } cases[] = {
        {"baud rate asked", hex("FFFA2C 01 00000000 FFF0"), hex("FFFA2C 65 0000E100 FFF0")},
        {"baud rate set", hex("FFFA2C 01 00002580 FFF0"), hex("FFFA2C 65 00002580 FFF0")},
        {"data size", hex("FFFA2C 02 08 FFF0"), hex("FFFA2C 66 08 FFF0")},
        {"parity none", hex("FFFA2C 03 01 FFF0"), hex("FFFA2C 67 01 FFF0")},
        {"one stop bit", hex("FFFA2C 04 01 FFF0"), hex("FFFA2C 68 01 FFF0")},
        {"DTR on", hex("FFFA2C 05 08 FFF0"), hex("FFFA2C 69 08 FFF0")},
        {"RTS on", hex("FFFA2C 05 0B FFF0"), hex("FFFA2C 69 0B FFF0")},
        {"RTS off", hex("FFFA2C 05 0C FFF0"), hex("FFFA2C 69 0C FFF0")},
        {"no flow control", hex("FFFA2C 05 01 FFF0"), hex("FFFA2C 69 01 FFF0")},
        {"modem state mask, then DSR", hex("FFFA2C 0B 20 FFF0"), hex("FFFA2C 6F 20 FFF0 FFFA2C 6B 20 FFF0")},
        {"purge", hex("FFFA2C 0C 03 FFF0"), hex("FFFA2C 70 03 FFF0")},
    };
    ModuleSim sim;
    ASSERT_TRUE(start(sim));
    Pc pc(sim.port());
    // Its greeting: DO COM-PORT-OPTION, WILL BINARY, DO BINARY.
    ASSERT_TRUE(pc.waitFor([&] { return pc.wireBytes.size() >= 9; }));
    EXPECT_EQ(pc.wireBytes.toHex(' '), hex("FFFD2C FFFB00 FFFD00").toHex(' '));
    // The client's agreement is not answered again: what comes next is the answer to the first case.
    pc.wireBytes.clear();
    pc.raw(hex("FFFB2C FFFB00 FFFD00"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pc.raw(c.sent);
        ASSERT_TRUE(pc.waitFor([&] { return pc.wireBytes.size() >= c.answers.size(); }));
        EXPECT_EQ(pc.wireBytes.toHex(' '), c.answers.toHex(' '));
        pc.wireBytes.clear();
    }
}

TEST(ModuleSim, SwitchedOffModuleHoldsNoDsr) {
    ModuleSim sim;
    ASSERT_TRUE(start(sim, {"--silent"}));
    Pc pc(sim.port());
    ASSERT_TRUE(pc.waitForCommands(3));
    pc.wireBytes.clear();
    pc.raw(QByteArray::fromHex("FFFA2C 0B 20 FFF0"));
    ASSERT_TRUE(pc.waitForCommands(5));
    EXPECT_EQ(pc.wireBytes.toHex(' '), QByteArray::fromHex("FFFA2C 6F 20 FFF0 FFFA2C 6B 00 FFF0").toHex(' '));
}

} // namespace
