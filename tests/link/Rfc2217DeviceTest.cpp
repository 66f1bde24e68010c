#include "link/Rfc2217Device.h"
#include "console/LineSettling.h"
#include "link/Rfc2217Session.h"
#include "link/TComPort.h"

#include "tests/support/ChildProcess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMutex>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <functional>
#include <iostream>
#include <optional>
#include <vector>

using namespace telnet;

namespace {

// Runs the event loop until done() holds or the bound has passed. A tick wakes the loop now and then, as
// some conditions change in another thread.
bool waitFor(const std::function<bool()>& done, int milliseconds = 10000) {
    QTimer tick;
    tick.start(5);
    const QDeadlineTimer deadline(milliseconds);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int v : values)
        out.append(static_cast<char>(v));
    return out;
}

QByteArray everyByteValue() {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    return all + bytes({13, 0, 13, 10, 255, 255});
}

QByteArray dataOf(QByteArrayView stream) {
    Decoder decoder;
    QByteArray data;
    std::vector<Command> commands;
    decoder.feed(stream, data, commands);
    return data;
}

QByteArray notifyModemState(int state) {
    return comPortCommand(cpo::NOTIFY_MODEMSTATE + cpo::serverOffset, state);
}

// What ser2net says as soon as a client connects.
const QByteArray ser2netGreeting = negotiation(WILL, SGA) + negotiation(DO, SGA) + negotiation(WILL, ECHO) +
                                   negotiation(DONT, ECHO) + negotiation(DO, BINARY) +
                                   negotiation(WILL, BINARY) + negotiation(DO, COM_PORT_OPTION);
// The client's answers to it: only SGA and ECHO were not settled by the client's own greeting.
const QByteArray ser2netGreetingReplies =
    negotiation(DO, SGA) + negotiation(WILL, SGA) + negotiation(DONT, ECHO);

// The main window's link to the module.
ComSettings moduleLink() {
    ComSettings settings;
    settings.BaudRate = TBaudRate::br57600;
    settings.Events = TComEvent::evRxChar;
    return settings;
}

std::optional<EComPort> errorOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const EComPort& e) {
        return e;
    }
    return std::nullopt;
}

// How a server that answers SET-CONTROL does it: the bytes for the command's value, some milliseconds later;
// the answer to the command of index late (counted from 0) later still.
struct ControlAnswers {
    std::function<QByteArray(std::uint8_t value)> answer;
    int delayMilliseconds = 0;
    int late = -1;
    int lateMilliseconds = 0;
};

// A network serial port server in a thread of its own, so that it goes on listening and recording while the
// test's thread sleeps. It takes one connection, sends its greeting, answers the client's WILL
// COM-PORT-OPTION, records every byte the client sends and, given ControlAnswers, answers its SET-CONTROLs.
class FakeServer {
public:
    struct Script {
        QByteArray greeting;       // sent as soon as the client connects
        QByteArray answer;         // sent when the client's WILL COM-PORT-OPTION arrives
        bool hangUpAtOnce = false; // closes the connection right after the greeting
    };

    explicit FakeServer(Script script, ControlAnswers controlAnswers = {})
        : script(std::move(script)), controlAnswers(std::move(controlAnswers)) {
        home->moveToThread(&thread);
        QObject::connect(&thread, &QThread::finished, home, &QObject::deleteLater);
        thread.start();
        onServerThread([this] {
            server = new QTcpServer(home);
            QObject::connect(server, &QTcpServer::newConnection, home, [this] { accept(); });
            server->listen(QHostAddress::LocalHost, 0);
            port = server->serverPort();
        });
    }
    ~FakeServer() {
        thread.quit();
        thread.wait();
    }

    QString portName() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(port); }
    QByteArray raw() const {
        QMutexLocker lock(&mutex);
        return received;
    }
    bool has(const QByteArray& sequence) const { return raw().contains(sequence); }
    // Sends to the client; the bytes have left the server when it returns.
    void send(const QByteArray& bytes) {
        onServerThread([this, bytes] {
            peer->write(bytes);
            peer->flush();
        });
    }
    void hangUp() {
        onServerThread([this] { peer->disconnectFromHost(); });
    }

private:
    void onServerThread(std::function<void()> call) {
        QMetaObject::invokeMethod(home, std::move(call), Qt::BlockingQueuedConnection);
    }
    void accept() {
        peer = server->nextPendingConnection();
        QObject::connect(peer, &QTcpSocket::readyRead, home, [this] { record(); });
        peer->write(script.greeting);
        if (script.hangUpAtOnce)
            peer->disconnectFromHost();
    }
    void record() {
        const QByteArray bytes = peer->readAll();
        QMutexLocker lock(&mutex);
        received += bytes;
        if (!answered && received.contains(negotiation(WILL, COM_PORT_OPTION))) {
            answered = true;
            peer->write(script.answer);
        }
        if (!controlAnswers.answer)
            return;
        QByteArray data;
        std::vector<Command> commands;
        decoder.feed(bytes, data, commands);
        for (const Command& command : commands) {
            if (command.verb != SB || command.payload.size() != 2 ||
                static_cast<std::uint8_t>(command.payload[0]) != cpo::SET_CONTROL)
                continue;
            const QByteArray answer = controlAnswers.answer(static_cast<std::uint8_t>(command.payload[1]));
            const int delay = controlsSeen++ == controlAnswers.late ? controlAnswers.lateMilliseconds
                                                                    : controlAnswers.delayMilliseconds;
            QTimer::singleShot(delay, home, [this, answer] {
                peer->write(answer);
                peer->flush();
            });
        }
    }

    const Script script;
    const ControlAnswers controlAnswers;
    QThread thread;
    QObject* home = new QObject; // lives in the server thread, with the server and the connection
    QTcpServer* server = nullptr;
    QTcpSocket* peer = nullptr;
    quint16 port = 0;
    mutable QMutex mutex;
    QByteArray received;
    bool answered = false;
    Decoder decoder;
    int controlsSeen = 0;
};

FakeServer::Script likeSer2net() {
    return {ser2netGreeting, notifyModemState(0)};
}

struct Operation {
    const char* name;
    int code;
    std::function<void(Rfc2217Device&)> call;
};

const std::vector<Operation> operations{
    {"write", EComPort::WriteFailed, [](Rfc2217Device& d) { d.write("x"); }},
    {"read", EComPort::ReadFailed, [](Rfc2217Device& d) { d.read(1); }},
    {"pendingInput", EComPort::ClearErrorFailed, [](Rfc2217Device& d) { d.pendingInput(); }},
    {"purge", EComPort::PurgeFailed, [](Rfc2217Device& d) { d.purge(true, true); }},
    {"setDtr", EComPort::EscapeFailed, [](Rfc2217Device& d) { d.setDtr(true); }},
    {"setRts", EComPort::EscapeFailed, [](Rfc2217Device& d) { d.setRts(true); }},
    {"modemLines", EComPort::ModemStatusFailed, [](Rfc2217Device& d) { d.modemLines(); }},
};

void expectEveryOperationFails(Rfc2217Device& device, const QString& reason) {
    for (const Operation& op : operations) {
        const auto error = errorOf([&] { op.call(device); });
        ASSERT_TRUE(error) << op.name;
        EXPECT_EQ(error->code(), op.code) << op.name;
        EXPECT_EQ(error->reason(), reason) << op.name;
    }
}

} // namespace

// The conversation alone, without a network.

TEST(Rfc2217ClientSession, AnswersEachNegotiationOnceAndNeverTwice) {
    using State = Rfc2217ClientSession::ComPortOption;
    struct Case {
        std::uint8_t verb, option;
        QByteArray reply;
        State state;
    };
    const std::vector<Case> cases{
        {DO, SGA, negotiation(WILL, SGA), State::Pending},
        {WILL, SGA, negotiation(DO, SGA), State::Pending},
        {WILL, ECHO, negotiation(DONT, ECHO), State::Pending},
        {DO, ECHO, negotiation(WONT, ECHO), State::Pending},
        {DO, 99, negotiation(WONT, 99), State::Pending},
        {WILL, 99, negotiation(DONT, 99), State::Pending},
        {DONT, ECHO, {}, State::Pending},
        {WONT, ECHO, {}, State::Pending},
        // BINARY was asked for in the greeting: the server's agreement needs no answer, its refusal does.
        {DO, BINARY, {}, State::Pending},
        {WILL, BINARY, {}, State::Pending},
        {DONT, BINARY, negotiation(WONT, BINARY), State::Pending},
        {WONT, BINARY, negotiation(DONT, BINARY), State::Pending},
        {DO, COM_PORT_OPTION, {}, State::Accepted},
        {DONT, COM_PORT_OPTION, negotiation(WONT, COM_PORT_OPTION), State::Refused},
        {WONT, COM_PORT_OPTION, {}, State::Refused},
        {WILL, COM_PORT_OPTION, negotiation(DONT, COM_PORT_OPTION), State::Pending},
    };
    for (const Case& c : cases) {
        Rfc2217ClientSession session;
        EXPECT_EQ(session.greeting(),
                  negotiation(WILL, COM_PORT_OPTION) + negotiation(WILL, BINARY) + negotiation(DO, BINARY));
        const QByteArray request = negotiation(c.verb, c.option);
        EXPECT_EQ(session.feed(request).replies, c.reply) << request.toHex(' ').constData();
        EXPECT_EQ(session.comPortOption(), c.state) << request.toHex(' ').constData();
        EXPECT_EQ(session.feed(request).replies, QByteArray())
            << "repeated " << request.toHex(' ').constData();
    }
}

TEST(Rfc2217ClientSession, Ser2netGreetingInAnyChunksIsAnsweredOnceAndAccepted) {
    for (qsizetype chunk = 1; chunk <= ser2netGreeting.size(); ++chunk) {
        Rfc2217ClientSession session;
        session.greeting();
        QByteArray replies;
        for (qsizetype at = 0; at < ser2netGreeting.size(); at += chunk)
            replies += session
                           .feed(QByteArrayView(ser2netGreeting)
                                     .sliced(at)
                                     .first(std::min(chunk, ser2netGreeting.size() - at)))
                           .replies;
        EXPECT_EQ(replies, ser2netGreetingReplies) << "chunks of " << chunk;
        EXPECT_EQ(session.comPortOption(), Rfc2217ClientSession::ComPortOption::Accepted);
    }
}

TEST(Rfc2217ClientSession, KeepsTheNotifiedModemLinesAndIgnoresOtherSubnegotiations) {
    struct Step {
        QByteArray stream;
        ModemLines lines;
        bool changed;
    };
    const std::vector<Step> steps{
        {notifyModemState(cpo::MODEM_DSR | 0x02), ModemLine::DSR, true},
        {notifyModemState(cpo::MODEM_DSR), ModemLine::DSR, false},
        {notifyModemState(0xFF), ModemLine::DSR | ModemLine::CTS | ModemLine::RING | ModemLine::RLSD, true},
        {notifyModemState(cpo::MODEM_CTS | cpo::MODEM_CD), ModemLine::CTS | ModemLine::RLSD, true},
        // Too short, other answers, another option: nothing changes.
        {bytes({IAC, SB, COM_PORT_OPTION, 107, IAC, SE}), ModemLine::CTS | ModemLine::RLSD, false},
        {bytes({IAC, SB, COM_PORT_OPTION, IAC, SE}), ModemLine::CTS | ModemLine::RLSD, false},
        {comPortCommand(cpo::SET_BAUDRATE + cpo::serverOffset, baudRateValue(57600)),
         ModemLine::CTS | ModemLine::RLSD, false},
        {bytes({IAC, SB, 99, 107, 0, IAC, SE}), ModemLine::CTS | ModemLine::RLSD, false},
        {notifyModemState(0), ModemLines(), true},
    };
    Rfc2217ClientSession session;
    session.greeting();
    for (const Step& step : steps) {
        const auto outcome = session.feed("<" + step.stream + ">");
        EXPECT_EQ(outcome.data, QByteArray("<>")) << step.stream.toHex(' ').constData();
        EXPECT_EQ(outcome.modemLinesChanged, step.changed) << step.stream.toHex(' ').constData();
        EXPECT_EQ(session.modemLines(), step.lines) << step.stream.toHex(' ').constData();
    }
}

TEST(Rfc2217ClientSession, SettingsBecomeComPortCommands) {
    auto control = [](int value) { return comPortCommand(cpo::SET_CONTROL, value); };
    auto framing = [](std::uint32_t rate, int size, int parity, int stop) {
        return comPortCommand(cpo::SET_BAUDRATE, baudRateValue(rate)) +
               comPortCommand(cpo::SET_DATASIZE, size) + comPortCommand(cpo::SET_PARITY, parity) +
               comPortCommand(cpo::SET_STOPSIZE, stop);
    };
    struct Case {
        const char* name;
        std::function<void(ComSettings&)> change;
        QByteArray commands;
    };
    const std::vector<Case> cases{
        {"module link", [](ComSettings& s) { s = moduleLink(); },
         framing(57600, 8, 1, 1) + control(1) + control(9) + control(12)},
        {"defaults, every event", [](ComSettings&) {},
         framing(9600, 8, 1, 1) + control(1) + control(9) + control(12) +
             comPortCommand(cpo::SET_MODEMSTATE_MASK, cpo::MODEM_DSR)},
        {"7 even 2, XON/XOFF in, lines on",
         [](ComSettings& s) {
             s = moduleLink();
             s.BaudRate = TBaudRate::brCustom;
             s.CustomBaudRate = 250000;
             s.DataBits = TDataBits::dbSeven;
             s.Parity.Bits = TParityBits::prEven;
             s.StopBits = TStopBits::sbTwoStopBits;
             s.FlowControl.XonXoffIn = true;
             s.FlowControl.ControlDTR = TDTRFlowControl::dtrEnable;
             s.FlowControl.ControlRTS = TRTSFlowControl::rtsEnable;
         },
         framing(250000, 7, 3, 2) + control(2) + control(8) + control(11)},
        {"5 odd 1.5, XON/XOFF out",
         [](ComSettings& s) {
             s = moduleLink();
             s.DataBits = TDataBits::dbFive;
             s.Parity.Bits = TParityBits::prOdd;
             s.StopBits = TStopBits::sbOne5StopBits;
             s.FlowControl.XonXoffOut = true;
         },
         framing(57600, 5, 2, 3) + control(2) + control(9) + control(12)},
        {"mark, CTS flow, DTR handshake",
         [](ComSettings& s) {
             s = moduleLink();
             s.Parity.Bits = TParityBits::prMark;
             s.FlowControl.OutCTSFlow = true;
             s.FlowControl.ControlDTR = TDTRFlowControl::dtrHandshake;
         },
         framing(57600, 8, 4, 1) + control(3) + control(12)},
        {"space, RTS handshake",
         [](ComSettings& s) {
             s = moduleLink();
             s.Parity.Bits = TParityBits::prSpace;
             s.FlowControl.ControlRTS = TRTSFlowControl::rtsHandshake;
         },
         framing(57600, 8, 5, 1) + control(3) + control(9)},
    };
    for (const Case& c : cases) {
        ComSettings settings;
        c.change(settings);
        EXPECT_EQ(comPortSettings(settings).toHex(' '), c.commands.toHex(' ')) << c.name;
    }
}

// The device against servers on this machine.

TEST(Rfc2217Device, HandlesItsSchemeInAnyCase) {
    const std::vector<std::pair<QString, bool>> names{
        {"rfc2217://127.0.0.1:7777", true},
        {"RFC2217://host:1", true},
        {"Rfc2217://x", true},
        {"/dev/ttyUSB0", false},
        {"COM3", false},
        {"rfc2217:/host:1", false},
        {"telnet://host:1", false},
        {"", false},
    };
    for (const auto& [name, handled] : names)
        EXPECT_EQ(Rfc2217Device::handles(name), handled) << name.toStdString();
}

TEST(Rfc2217Device, MalformedNameOrClosedPortFailsToOpen) {
    for (const char* name :
         {"rfc2217://", "rfc2217://host", "rfc2217://host:", "rfc2217://host:0", "rfc2217://host:65536",
          "rfc2217://host:port", "rfc2217://:7777", "rfc2217://host:7777/path", "rfc2217://user@host:7777",
          "rfc2217://host:7777?x"}) {
        Rfc2217Device device(QString::fromLatin1(name));
        const auto error = errorOf([&] { device.open(moduleLink()); });
        ASSERT_TRUE(error) << name;
        EXPECT_EQ(error->code(), EComPort::OpenFailed) << name;
        EXPECT_TRUE(error->reason().contains("rfc2217://HOST:PORT")) << error->reason().toStdString();
        EXPECT_FALSE(device.isOpen());
    }

    QTcpServer listener;
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    const quint16 closedPort = listener.serverPort();
    listener.close();
    Rfc2217Device device(QStringLiteral("rfc2217://127.0.0.1:%1").arg(closedPort));
    const auto error = errorOf([&] { device.open(moduleLink()); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), EComPort::OpenFailed);
    EXPECT_FALSE(error->reason().isEmpty());
    EXPECT_FALSE(device.isOpen());
}

TEST(Rfc2217Device, ServerWithoutTheOptionFailsToOpen) {
    struct Case {
        const char* name;
        FakeServer::Script script;
        QString reason;
    };
    const std::vector<Case> cases{
        {"answers WONT", {{}, negotiation(WONT, COM_PORT_OPTION)}, "does not offer RFC 2217"},
        {"answers DONT", {{}, negotiation(DONT, COM_PORT_OPTION)}, "does not offer RFC 2217"},
        {"a plain telnet server",
         {negotiation(WILL, ECHO) + negotiation(WILL, SGA), {}},
         "does not offer RFC 2217"},
        {"hangs up", {{}, {}, true}, {}},
        // Outside binary mode a server may change CR and NUL: such a server is not used either way round.
        {"refuses binary mode for the client's bytes",
         {{}, negotiation(DO, COM_PORT_OPTION) + negotiation(WILL, BINARY) + negotiation(DONT, BINARY)},
         "refused binary mode"},
        {"refuses binary mode for its own bytes",
         {{}, negotiation(DO, COM_PORT_OPTION) + negotiation(DO, BINARY) + negotiation(WONT, BINARY)},
         "refused binary mode"},
        {"never agrees to binary mode",
         {{}, negotiation(DO, COM_PORT_OPTION)},
         "did not agree to binary mode"},
    };
    for (const Case& c : cases) {
        FakeServer server(c.script);
        Rfc2217Device device(server.portName());
        const auto error = errorOf([&] { device.open(moduleLink()); });
        ASSERT_TRUE(error) << c.name;
        EXPECT_EQ(error->code(), EComPort::OpenFailed) << c.name;
        EXPECT_TRUE(error->reason().contains(c.reason)) << c.name << ": " << error->reason().toStdString();
        EXPECT_FALSE(error->reason().isEmpty()) << c.name;
        EXPECT_FALSE(device.isOpen()) << c.name;
        EXPECT_FALSE(device.failure()) << c.name;
    }
}

TEST(Rfc2217Device, OpenSaysEachThingOnceAndSendsTheSettingsWithoutWaitingForAnswers) {
    // Neither server acknowledges a setting. One offers the option before the client speaks (ser2net),
    // the other answers the client's offer.
    struct Case {
        const char* name;
        FakeServer::Script script;
        QByteArray replies;
    };
    const std::vector<Case> cases{
        {"offered first", likeSer2net(), ser2netGreetingReplies},
        {"answered",
         {{}, negotiation(DO, COM_PORT_OPTION) + negotiation(WILL, BINARY) + negotiation(DO, BINARY)},
         {}},
    };
    for (const Case& c : cases) {
        FakeServer server(c.script);
        Rfc2217Device device(server.portName());
        device.open(moduleLink());
        EXPECT_TRUE(device.isOpen()) << c.name;
        const QByteArray expected = negotiation(WILL, COM_PORT_OPTION) + negotiation(WILL, BINARY) +
                                    negotiation(DO, BINARY) + c.replies + comPortSettings(moduleLink());
        waitFor([&] { return server.raw().size() >= expected.size(); });
        // Anything the server sends now is answered, if at all, after what open sent.
        EXPECT_EQ(server.raw().toHex(' '), expected.toHex(' ')) << c.name;
    }
}

// The bytes on the wire as the telnet standard and RFC 2217 write them, written out here rather than built by
// the codec that the program and the simulator share: a wrong option number, command code or value order
// fails here even where both ends agree.
TEST(Rfc2217Device, WireBytesAreThoseOfTheRfc) {
    const auto hex = [](const char* text) { return QByteArray::fromHex(text); };
    // The server agrees to the option and to binary both ways: DO 44, WILL 0, DO 0.
    FakeServer server({{}, hex("FFFD2C FFFB00 FFFD00")});
    Rfc2217Device device(server.portName());
    ComSettings settings = moduleLink();
    settings.Events = TComEvent::evRxChar | TComEvent::evDSR;
    const struct {
        const char* what;
        std::function<void()> action;
        QByteArray wire;
    } steps[] = {
        {"open: WILL 44, WILL 0, DO 0; 57600 bit/s, 8 bits, no parity, 1 stop bit, no flow control, DTR off, "
         "RTS off, DSR notified",
         [&] { device.open(settings); },
         hex("FFFB2C FFFB00 FFFD00"
             "FFFA2C 01 0000E100 FFF0"
             "FFFA2C 02 08 FFF0"
             "FFFA2C 03 01 FFF0"
             "FFFA2C 04 01 FFF0"
             "FFFA2C 05 01 FFF0"
             "FFFA2C 05 09 FFF0"
             "FFFA2C 05 0C FFF0"
             "FFFA2C 0B 20 FFF0")},
        {"RTS on", [&] { device.setRts(true); }, hex("FFFA2C 05 0B FFF0")},
        {"RTS off", [&] { device.setRts(false); }, hex("FFFA2C 05 0C FFF0")},
        {"DTR on", [&] { device.setDtr(true); }, hex("FFFA2C 05 08 FFF0")},
        {"DTR off", [&] { device.setDtr(false); }, hex("FFFA2C 05 09 FFF0")},
        {"purge both buffers", [&] { device.purge(true, true); }, hex("FFFA2C 0C 03 FFF0")},
        {"data: 255 doubled, CR and NUL as they are", [&] { device.write(hex("0D00FF41")); },
         hex("0D00 FFFF 41")},
    };
    qsizetype seen = 0;
    for (const auto& step : steps) {
        step.action();
        EXPECT_TRUE(waitFor([&] { return server.raw().size() >= seen + step.wire.size(); })) << step.what;
        EXPECT_EQ(server.raw().mid(seen).toHex(' '), step.wire.toHex(' ')) << step.what;
        seen = server.raw().size();
    }

    // From the server: NOTIFY-MODEMSTATE (107) with DSR on and its change bit, then data with a doubled 255.
    server.send(hex("FFFA2C 6B 22 FFF0"));
    EXPECT_TRUE(waitFor([&] { return device.modemLines() == ModemLine::DSR; }));
    server.send(hex("FFFF 0D00 0D0A"));
    ASSERT_TRUE(waitFor([&] { return device.pendingInput() == 5; }));
    EXPECT_EQ(device.read(10).toHex(' '), hex("FF 0D00 0D0A").toHex(' '));
}

TEST(Rfc2217Device, CarriesEveryByteValueBothWays) {
    FakeServer server(likeSer2net());
    Rfc2217Device device(server.portName());
    QSignalSpy readyRead(&device, &SerialDevice::readyRead);
    device.open(moduleLink());
    EXPECT_EQ(device.read(10), QByteArray());

    const QByteArray data = everyByteValue();
    EXPECT_EQ(device.write(data), data.size());
    EXPECT_EQ(device.write({}), 0);
    EXPECT_TRUE(waitFor([&] { return dataOf(server.raw()).size() >= data.size(); }));
    EXPECT_EQ(dataOf(server.raw()).toHex(' '), data.toHex(' '));

    server.send(escape(data));
    ASSERT_TRUE(waitFor([&] { return device.pendingInput() == data.size(); }));
    EXPECT_GE(readyRead.count(), 1);
    const QByteArray got = device.read(10) + device.read(100000);
    EXPECT_EQ(got.toHex(' '), data.toHex(' '));
    EXPECT_EQ(device.pendingInput(), 0);

    // Bytes received and not read are gone after closing; closing twice is closing once.
    server.send("left behind");
    ASSERT_TRUE(waitFor([&] { return device.pendingInput() > 0; }));
    device.close();
    device.close();
    EXPECT_FALSE(device.isOpen());
    device.open(moduleLink());
    EXPECT_EQ(device.pendingInput(), 0);
}

TEST(Rfc2217Device, FloodIsHeldBackUntilReadAndArrivesWhole) {
    FakeServer server(likeSer2net());
    Rfc2217Device device(server.portName());
    device.open(moduleLink());
    QByteArray flood(3 * 1024 * 1024, '\0');
    for (qsizetype i = 0; i < flood.size(); ++i)
        flood[i] = static_cast<char>((i * 7 + i / 256) % 256);
    server.send(escape(flood) + notifyModemState(cpo::MODEM_DSR));
    // Nobody reads yet: the device takes in its share and leaves the rest waiting in the network.
    ASSERT_TRUE(waitFor([&] { return device.pendingInput() >= 1024 * 1024; }));
    QCoreApplication::processEvents();

    QByteArray got;
    EXPECT_TRUE(waitFor(
        [&] {
            got += device.read(100000);
            return got.size() >= flood.size() && device.modemLines() == ModemLine::DSR;
        },
        60000));
    EXPECT_TRUE(got == flood) << "received " << got.size() << " of " << flood.size();
}

TEST(Rfc2217Device, NotifiedModemLinesAreKeptAndAnnouncedWhenTheyChange) {
    FakeServer server(likeSer2net());
    Rfc2217Device device(server.portName());
    QSignalSpy changed(&device, &SerialDevice::modemLinesChanged);
    EXPECT_TRUE(device.reportsModemLines());
    device.open(ComSettings{}); // every event, DSR among them
    EXPECT_TRUE(
        waitFor([&] { return server.has(comPortCommand(cpo::SET_MODEMSTATE_MASK, cpo::MODEM_DSR)); }));

    server.send(notifyModemState(cpo::MODEM_DSR | 0x02));
    ASSERT_TRUE(waitFor([&] { return changed.count() == 1; }));
    EXPECT_EQ(device.modemLines(), ModemLine::DSR);

    // The same lines again are no change; the drop after them is the second one.
    server.send(notifyModemState(cpo::MODEM_DSR));
    server.send(notifyModemState(0x02));
    ASSERT_TRUE(waitFor([&] { return changed.count() == 2; }));
    EXPECT_EQ(device.modemLines(), ModemLines());
}

TEST(Rfc2217Device, RaisedLineIsOnTheWireBeforeTheCallersPauseEnds) {
    struct Case {
        const char* name;
        void (Rfc2217Device::*set)(bool);
        int on, off;
    };
    for (const Case& c : {Case{"RTS", &Rfc2217Device::setRts, cpo::RTS_ON, cpo::RTS_OFF},
                          Case{"DTR", &Rfc2217Device::setDtr, cpo::DTR_ON, cpo::DTR_OFF}}) {
        FakeServer server(likeSer2net());
        Rfc2217Device device(server.portName());
        device.open(moduleLink());
        const QByteArray raised = comPortCommand(cpo::SET_CONTROL, c.on);
        const QByteArray dropped = comPortCommand(cpo::SET_CONTROL, c.off);
        ASSERT_FALSE(server.has(raised)) << c.name;

        (device.*c.set)(true);
        // The module's reset pulse: the caller blocks without running the event loop.
        QThread::msleep(600);
        const bool onTheWire = server.has(raised);
        (device.*c.set)(false);
        EXPECT_TRUE(onTheWire) << c.name;
        EXPECT_TRUE(waitFor([&] { return server.raw().endsWith(raised + dropped); })) << c.name;
    }
}

// A server that puts DSR on with DTR, its notice ahead of its answer to each SET-CONTROL.
QByteArray dsrFollowsDtr(std::uint8_t value) {
    QByteArray out;
    if (value == cpo::DTR_ON || value == cpo::DTR_OFF)
        out += notifyModemState((value == cpo::DTR_ON ? cpo::MODEM_DSR : 0) | 0x02);
    return out + comPortCommand(cpo::SET_CONTROL + cpo::serverOffset, value);
}

// The service console's port: every event, DSR followed.
struct ClockedPort {
    explicit ClockedPort(const QString& name) {
        port.setPort(name);
        QObject::connect(&port, &TComPort::DSRChange, [this](bool on) {
            dsr = on;
            ++changes;
        });
        port.Open();
    }
    // The answers to the opening's own line settings are in: the server is known to answer.
    bool answersIn() {
        return waitFor([this] {
            const LineChangeCount count = port.LineChangeAnswers();
            return count.answered > 0 && count.answered == count.sent;
        });
    }
    TComPort port;
    LineSettling settling;
    bool dsr = false;
    int changes = 0;
};

TEST(LineSettling, SettledLinesComeWithTheModemLinesTheServerSentBeforeItsAnswers) {
    FakeServer server(likeSer2net(), {dsrFollowsDtr, 100});
    ClockedPort clocked(server.portName());
    ASSERT_TRUE(clocked.answersIn());

    // No event loop runs between the settling and the look at the lines.
    clocked.port.SetDtrLine(true);
    clocked.settling.settle(clocked.port);
    EXPECT_TRUE(clocked.dsr);
    EXPECT_EQ(clocked.changes, 1);
    clocked.port.SetRtsLine(true);
    clocked.port.SetDtrLine(false);
    clocked.settling.settle(clocked.port);
    EXPECT_FALSE(clocked.dsr);
    EXPECT_EQ(clocked.changes, 2);
}

// One answer later than the wait lets the counts catch up when it comes; the answers after it are waited for
// as before.
TEST(LineSettling, OneLateAnswerDoesNotEndTheWaiting) {
    // The opening sends three SET-CONTROLs; the fourth, DTR on, is answered 1.5 s late.
    FakeServer server(likeSer2net(), {dsrFollowsDtr, 100, 3, 1500});
    ClockedPort clocked(server.portName());
    ASSERT_TRUE(clocked.answersIn());

    clocked.port.SetDtrLine(true);
    clocked.settling.settle(clocked.port);
    ASSERT_TRUE(clocked.answersIn());
    ASSERT_TRUE(clocked.dsr);

    clocked.port.SetDtrLine(false);
    clocked.settling.settle(clocked.port);
    EXPECT_FALSE(clocked.dsr);
    clocked.port.SetDtrLine(true);
    clocked.settling.settle(clocked.port);
    EXPECT_TRUE(clocked.dsr);
}

// The server asks who the client is, then pauses what the client sends and lets it go on; literal RFC 2217
// bytes.
TEST(Rfc2217Device, AnswersTheServersSignatureRequestAndHoldsDataWhileSuspended) {
    FakeServer server(likeSer2net());
    Rfc2217Device device(server.portName());
    device.open(moduleLink());

    server.send(bytes({0xFF, 0xFA, 0x2C, 0x64, 0xFF, 0xF0}));
    const QByteArray signature = bytes({0xFF, 0xFA, 0x2C, 0x00}) + "zkprog ";
    EXPECT_TRUE(waitFor([&] { return server.has(signature); }));

    // SUSPEND (108), then a data byte that shows it has been taken in.
    server.send(bytes({0xFF, 0xFA, 0x2C, 0x6C, 0xFF, 0xF0}) + "x");
    ASSERT_TRUE(waitFor([&] { return device.pendingInput() == 1; }));
    EXPECT_EQ(device.write("ab"), 2);
    device.setRts(true);
    const QByteArray rtsOn = bytes({0xFF, 0xFA, 0x2C, 0x05, 0x0B, 0xFF, 0xF0});
    ASSERT_TRUE(waitFor([&] { return server.raw().endsWith(rtsOn); }));
    // RESUME (109): the held bytes follow the line change that went out meanwhile.
    server.send(bytes({0xFF, 0xFA, 0x2C, 0x6D, 0xFF, 0xF0}));
    EXPECT_TRUE(waitFor([&] { return server.raw().endsWith(rtsOn + "ab"); }))
        << server.raw().toHex(' ').toStdString();
}

TEST(Rfc2217Device, PurgeDropsReceivedBytesAndTellsTheServer) {
    struct Case {
        bool input, output;
        int value;
    };
    for (const Case& c : {Case{true, false, 1}, Case{false, true, 2}, Case{true, true, 3}}) {
        FakeServer server(likeSer2net());
        Rfc2217Device device(server.portName());
        device.open(moduleLink());
        server.send("abc");
        ASSERT_TRUE(waitFor([&] { return device.pendingInput() == 3; }));
        device.purge(c.input, c.output);
        EXPECT_EQ(device.pendingInput(), c.input ? 0 : 3) << c.value;
        EXPECT_TRUE(waitFor([&] { return server.raw().endsWith(comPortCommand(cpo::PURGE_DATA, c.value)); }))
            << c.value;
    }
}

TEST(Rfc2217Device, LostConnectionFailsEveryOperationWithItsOwnCode) {
    FakeServer server(likeSer2net());
    Rfc2217Device device(server.portName());
    QSignalSpy failed(&device, &SerialDevice::failed);
    device.open(moduleLink());
    server.send("unread");
    server.hangUp();

    ASSERT_TRUE(waitFor([&] { return failed.count() > 0; }));
    const auto failure = device.failure();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->code(), EComPort::ReadFailed);
    EXPECT_FALSE(failure->reason().isEmpty());
    EXPECT_TRUE(device.isOpen());
    expectEveryOperationFails(device, failure->reason());
    // The socket tells of the end twice (an error and the disconnection, posted together when it found the
    // connection closed) and the operations may add more: once the posted events have run, one failure.
    QCoreApplication::processEvents();
    EXPECT_EQ(failed.count(), 1);

    device.close();
    EXPECT_FALSE(device.failure());
    EXPECT_FALSE(device.isOpen());
    expectEveryOperationFails(device, "port not open");
}

TEST(Rfc2217Device, ClosedDeviceFailsEveryOperationWithItsOwnCode) {
    Rfc2217Device device(QStringLiteral("rfc2217://127.0.0.1:7777"));
    EXPECT_FALSE(device.isOpen());
    expectEveryOperationFails(device, "port not open");
    device.close();
    EXPECT_FALSE(device.failure());
}

// Interoperability with a server nobody here wrote: ser2net serving one end of a pseudo-terminal pair.

namespace {

// A program run for the length of a test and stopped at its end.
class Program {
public:
    Program(const QString& path, const QStringList& arguments) {
        process.setProcessChannelMode(QProcess::MergedChannels);
        endWithParent(process);
        process.start(path, arguments);
    }
    ~Program() {
        process.terminate();
        if (!process.waitForFinished(3000)) {
            process.kill();
            process.waitForFinished(3000);
        }
    }
    bool started() { return process.waitForStarted(5000); }
    bool running() const { return process.state() == QProcess::Running; }
    std::string output() { return process.readAll().toStdString(); }

private:
    QProcess process;
};

quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

bool accepts(quint16 port) {
    QTcpSocket probe;
    probe.connectToHost(QHostAddress::LocalHost, port);
    const bool connected = probe.waitForConnected(200);
    probe.abort();
    return connected;
}

// Reads what the descriptor holds, without waiting.
QByteArray readAvailable(int fd) {
    QByteArray out;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        out.append(buffer, n);
    return out;
}

} // namespace

TEST(Rfc2217Device, Ser2netServingAPseudoTerminalTakesTheSpeedAndPassesEveryByte) {
    const QString ser2net = QStringLiteral("/usr/sbin/ser2net");
    const QString socat = QStandardPaths::findExecutable(QStringLiteral("socat"));
    if (!QFile::exists(ser2net) || socat.isEmpty()) {
        // ./dev test installs both and asks for them: there their absence is a failure, not a skip.
        if (qEnvironmentVariableIsSet("ZKPROG_REQUIRE_TOOLS"))
            FAIL() << "ser2net and socat are required (Debian packages ser2net, socat)";
        GTEST_SKIP() << "needs ser2net and socat (Debian packages ser2net, socat)";
    }

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString lineA = dir.filePath(QStringLiteral("A"));
    const QString lineB = dir.filePath(QStringLiteral("B"));
    Program pair(socat, {"pty,raw,echo=0,link=" + lineA, "pty,raw,echo=0,link=" + lineB});
    ASSERT_TRUE(pair.started());
    ASSERT_TRUE(waitFor([&] { return QFile::exists(lineA) && QFile::exists(lineB); })) << pair.output();

    // The line starts at 9600 so that 57600 on it shows that the client's setting took effect. The free port
    // may be taken by another program before ser2net binds it: then another port is tried.
    quint16 port = 0;
    std::optional<Program> server;
    for (int attempt = 0; attempt < 5 && !server; ++attempt) {
        port = freePort();
        QFile config(dir.filePath(QStringLiteral("ser2net.yaml")));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(QStringLiteral("connection: &con0\n"
                                    "  accepter: telnet(rfc2217),tcp,127.0.0.1,%1\n"
                                    "  connector: serialdev,%2,9600n81,local\n"
                                    "  options:\n"
                                    "    chardelay: false\n")
                         .arg(port)
                         .arg(lineA)
                         .toUtf8());
        config.close();
        server.emplace(ser2net,
                       QStringList{"-n", "-d", "-u", "-P", dir.filePath(QStringLiteral("ser2net.pid")), "-c",
                                   config.fileName()});
        ASSERT_TRUE(server->started());
        if (!waitFor([&] { return accepts(port) || !server->running(); }) || !server->running()) {
            std::cerr << "ser2net did not serve port " << port << ": " << server->output() << '\n';
            server.reset();
        }
    }
    ASSERT_TRUE(server) << "ser2net did not come up";

    const int a = ::open(QFile::encodeName(lineA).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    const int b = ::open(QFile::encodeName(lineB).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    termios raw{};
    ASSERT_EQ(tcgetattr(b, &raw), 0);
    cfmakeraw(&raw);
    ASSERT_EQ(tcsetattr(b, TCSANOW, &raw), 0);

    Rfc2217Device device(QStringLiteral("rfc2217://127.0.0.1:%1").arg(port));
    device.open(moduleLink());
    EXPECT_TRUE(waitFor([&] {
        termios line{};
        return tcgetattr(a, &line) == 0 && cfgetospeed(&line) == B57600;
    })) << "the pseudo-terminal did not take 57600 bits per second";

    const QByteArray data = everyByteValue();
    device.write(data);
    QByteArray atB;
    EXPECT_TRUE(waitFor([&] {
        atB += readAvailable(b);
        return atB.size() >= data.size();
    }));
    EXPECT_EQ(atB.toHex(' '), data.toHex(' '));

    ASSERT_EQ(::write(b, data.constData(), static_cast<size_t>(data.size())), data.size());
    EXPECT_TRUE(waitFor([&] { return device.pendingInput() >= data.size(); }));
    EXPECT_EQ(device.read(100000).toHex(' '), data.toHex(' '));

    device.close();
    ::close(a);
    ::close(b);
}
