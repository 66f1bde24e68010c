/*
 * Tests for LocalSerialDevice run against a pseudo-terminal from the test support code, which
 * stands in for the serial line. They cover bytes passed both ways, purging, the termios settings
 * that open applies, open failures with their system error and cause, and in-use detection. They
 * also cover refused modem-line control, repeated open and close, errors on a closed device, write
 * timeouts and hang-up detection, and a final test checks EnumeratePorts ordering. thrownBy turns
 * a thrown EComPort into a value so that tests can inspect it. The operations table, walked by
 * expectEveryOperationFails, pairs each device operation with the code it must throw. When the
 * tests run as root, open failures are reproduced in a forked child that has dropped root's
 * rights.
 */
#include "link/LocalSerialDevice.h"
#include "link/EnumeratePorts.h"
#include "tests/support/PseudoTerminal.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Returns a copy of the EComPort the operation threw, or nullopt if it finished normally;
// exceptions of any other type pass through to the test.
std::optional<EComPort> thrownBy(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const EComPort& error) {
        return error;
    }
    return std::nullopt;
}

// qWaitFor processes events between checks, so the device's input notifications can run while
// waiting; the result is true once at least count bytes are pending, and false if the shared wait
// limit runs out first.
bool waitForInput(LocalSerialDevice& device, qint64 count) {
    return QTest::qWaitFor([&] { return device.pendingInput() >= count; }, waitMilliseconds);
}

// How many descriptors of this program refer to the device at path.
int descriptorsOf(const QString& path) {
    int count = 0;
    // QDir::System is needed to list the descriptor entries, and symLinkTarget resolves each to
    // what it opens. For path "/dev/pts/3", the targets "/dev/pts/3" and "/dev/pts/3 x" both
    // count, but "/dev/pts/30" does not, because a suffix must follow a space.
    for (const QFileInfo& entry : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
        const QString target = entry.symLinkTarget();
        if (target == path || target.startsWith(path + QLatin1Char(' ')))
            ++count;
    }
    return count;
}

// Every operation of an opened device, with the code it throws.
struct Operation {
    const char* name;
    int code;
    void (*run)(LocalSerialDevice&);
};
// pendingInput throws ClearErrorFailed rather than ReadFailed; the hang-up and closed-device tests
// rely on these exact pairings.
const Operation operations[] = {
    {"write", EComPort::WriteFailed, [](LocalSerialDevice& device) { device.write("x"); }},
    {"read", EComPort::ReadFailed, [](LocalSerialDevice& device) { device.read(1); }},
    {"pendingInput", EComPort::ClearErrorFailed, [](LocalSerialDevice& device) { device.pendingInput(); }},
    {"purge", EComPort::PurgeFailed, [](LocalSerialDevice& device) { device.purge(true, true); }},
    {"setDtr", EComPort::EscapeFailed, [](LocalSerialDevice& device) { device.setDtr(true); }},
    {"setRts", EComPort::EscapeFailed, [](LocalSerialDevice& device) { device.setRts(true); }},
    {"modemLines", EComPort::ModemStatusFailed, [](LocalSerialDevice& device) { device.modemLines(); }},
};

// An ASSERT inside this helper returns only from the helper, so the calling test goes on to its
// later checks.
void expectEveryOperationFails(LocalSerialDevice& device, const QString& reason) {
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        const std::optional<EComPort> error = thrownBy([&] { operation.run(device); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), operation.code);
        EXPECT_EQ(error->reason(), reason);
    }
}

} // namespace

TEST(LocalSerialDevice, CarriesBytesBothWaysUntouched) {
    PseudoTerminal terminal;
    LocalSerialDevice device(terminal.path);
    device.open(ComSettings{});
    ASSERT_TRUE(device.isOpen());

    // The length is given explicitly because the text holds a NUL. XON and XOFF bytes, 0xff and CR
    // LF are all included to show that none is translated, swallowed or treated as flow control.
    const QByteArray out("AT\x00\xff\x11\x13\r\n", 8);
    EXPECT_EQ(device.write(out), out.size());
    EXPECT_EQ(terminal.receiveUntil(out), out);

    // The spy is attached before the bytes are sent so that a readyRead emitted early is not
    // missed.
    QSignalSpy readyRead(&device, &SerialDevice::readyRead);
    const QByteArray in("\x11\x13\x00\xff\r\nOK", 8);
    terminal.send(in);
    ASSERT_TRUE(waitForInput(device, in.size()));
    EXPECT_GE(readyRead.count(), 1);
    EXPECT_EQ(device.pendingInput(), in.size());
    // Reading 3 of 8 leaves 5 pending. A read larger than what is pending returns only what is
    // there, and a read with nothing pending returns an empty array.
    EXPECT_EQ(device.read(3), in.left(3));
    EXPECT_EQ(device.pendingInput(), in.size() - 3);
    EXPECT_EQ(device.read(100), in.mid(3));
    EXPECT_EQ(device.pendingInput(), 0);
    EXPECT_EQ(device.read(100), QByteArray());
}

TEST(LocalSerialDevice, PurgeDiscardsUnreadInputAndKeepsTheLine) {
    PseudoTerminal terminal;
    LocalSerialDevice device(terminal.path);
    device.open(ComSettings{});
    terminal.send("stale");
    ASSERT_TRUE(waitForInput(device, 5));

    // The test shows that only the first flag discards unread input: purge(false, true) leaves all
    // 5 bytes, and purge(true, false) removes them while the line keeps working.
    device.purge(false, true);
    EXPECT_EQ(device.pendingInput(), 5);
    device.purge(true, false);
    EXPECT_EQ(device.pendingInput(), 0);

    terminal.send("fresh");
    ASSERT_TRUE(waitForInput(device, 5));
    EXPECT_EQ(device.read(5), "fresh");
}

TEST(LocalSerialDevice, AppliesSpeedFramingAndFlowControl) {
    // A pseudo-terminal keeps every setting but the character size and parity enable, which it holds at eight
    // bits without parity; the kind of parity still shows in PARODD and CMSPAR.
    constexpr tcflag_t framing = PARODD | CMSPAR | CSTOPB | CRTSCTS;
    struct Case {
        const char* what;
        void (*adjust)(ComSettings&);
        speed_t speed;
        tcflag_t cflags; // of framing
        tcflag_t iflags; // of IXON | IXOFF
    };
    const Case cases[] = {
        {"defaults: 9600, one stop bit, no flow control", [](ComSettings&) {}, B9600, 0, 0},
        {"57600, two stop bits",
         [](ComSettings& s) {
             s.BaudRate = TBaudRate::br57600;
             s.StopBits = TStopBits::sbTwoStopBits;
         },
         B57600, CSTOPB, 0},
        {"custom 115200",
         [](ComSettings& s) {
             s.BaudRate = TBaudRate::brCustom;
             s.CustomBaudRate = 115200;
         },
         B115200, 0, 0},
        {"odd parity", [](ComSettings& s) { s.Parity.Bits = TParityBits::prOdd; }, B9600, PARODD, 0},
        {"mark parity", [](ComSettings& s) { s.Parity.Bits = TParityBits::prMark; }, B9600, CMSPAR | PARODD,
         0},
        {"space parity", [](ComSettings& s) { s.Parity.Bits = TParityBits::prSpace; }, B9600, CMSPAR, 0},
        {"five data bits, one and a half stop bits",
         [](ComSettings& s) {
             // Five data bits with one and a half stop bits is expected to come out as CSTOPB,
             // whereas the same stop bits after eight data bits are refused in the next test.
             s.DataBits = TDataBits::dbFive;
             s.StopBits = TStopBits::sbOne5StopBits;
         },
         B9600, CSTOPB, 0},
        {"CTS output flow", [](ComSettings& s) { s.FlowControl.OutCTSFlow = true; }, B9600, CRTSCTS, 0},
        {"RTS handshake", [](ComSettings& s) { s.FlowControl.ControlRTS = TRTSFlowControl::rtsHandshake; },
         B9600, CRTSCTS, 0},
        {"XON/XOFF", [](ComSettings& s) { s.FlowControl.XonXoffIn = true; }, B9600, 0, IXON | IXOFF},
    };
    // Each case gets a new terminal, so settings from an earlier case cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PseudoTerminal terminal;
        LocalSerialDevice device(terminal.path);
        ComSettings settings;
        c.adjust(settings);
        const std::optional<EComPort> error = thrownBy([&] { device.open(settings); });
        // Google Test builds the streamed message only when the assertion fails, that is only when
        // error holds a value, so the dereference is reached only then.
        ASSERT_FALSE(error) << error->message().toStdString();
        const termios line = terminal.lineSettings();
        EXPECT_EQ(cfgetospeed(&line), c.speed);
        EXPECT_EQ(line.c_cflag & framing, c.cflags);
        EXPECT_EQ(line.c_iflag & (IXON | IXOFF), c.iflags);
    }
}

TEST(LocalSerialDevice, RefusedSettingFailsWithCode7AndLeavesTheDeviceOpen) {
    struct Case {
        const char* what;
        void (*adjust)(ComSettings&);
    };
    const Case cases[] = {
        {"no speed",
         [](ComSettings& s) {
             s.BaudRate = TBaudRate::brCustom;
             s.CustomBaudRate = 0;
         }},
        {"one and a half stop bits after eight data bits",
         [](ComSettings& s) { s.StopBits = TStopBits::sbOne5StopBits; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PseudoTerminal terminal;
        LocalSerialDevice device(terminal.path);
        ComSettings settings;
        c.adjust(settings);
        // A refused setting throws SetStateFailed with a non-empty reason, yet the descriptor
        // stays open and usable, as the write that follows shows.
        const std::optional<EComPort> error = thrownBy([&] { device.open(settings); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), EComPort::SetStateFailed);
        EXPECT_FALSE(error->reason().isEmpty());
        EXPECT_TRUE(device.isOpen());
        EXPECT_EQ(device.write("still"), 5);
        EXPECT_EQ(terminal.receiveUntil("still"), "still");
    }
}

namespace {

// The error of opening path with the rights of an ordinary user, as the device reports it. Root opens any
// device whatever its permissions or exclusive mode, so as root the attempt runs in a child process that has
// given up root's rights.
std::optional<EComPort> openFailureWithoutRoot(const QString& path) {
    // The device is a temporary, so it is destroyed as soon as the attempt returns.
    const auto attempt = [&]() { return thrownBy([&] { LocalSerialDevice(path).open(ComSettings{}); }); };
    if (::geteuid() != 0)
        return attempt();
    int channel[2];
    if (::pipe(channel) != 0)
        throw std::runtime_error("pipe failed");
    // Stdio buffers are flushed before forking so that text already buffered is not written a
    // second time by the child.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        constexpr uid_t nobody = 65534;
        QByteArray report = "no failure";
        // The group is dropped first because, once the user ID is no longer root, setgid would be
        // refused.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0)
            report = "cannot drop root's rights";
        else if (const std::optional<EComPort> error = attempt())
            report = QStringLiteral("%1\n%2\n%3\n%4")
                         .arg(error->code())
                         .arg(error->systemError())
                         .arg(static_cast<int>(error->cause()))
                         .arg(error->reason())
                         .toUtf8();
        // _exit ends the child without running atexit handlers or flushing stdio, so state copied
        // from the parent is not torn down or written twice.
        [[maybe_unused]] const ssize_t written = ::write(channel[1], report.constData(), report.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    QByteArray report;
    char chunk[512];
    // This loop ends at end of file, which comes only when every write end is closed; the parent
    // closed its own copy above, so end of file comes once the child exits.
    for (ssize_t count; (count = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        report.append(chunk, count);
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    // The child's "no failure" or "cannot drop root's rights" text has no newlines, so it yields
    // one field; it is then reported as a test failure and nullopt is returned, which also fails
    // the caller's ASSERT_TRUE.
    const QList<QByteArray> fields = report.split('\n');
    if (fields.size() != 4) {
        ADD_FAILURE() << "the child reported: " << report.toStdString();
        return std::nullopt;
    }
    // The report carries code, system error, cause and reason in that order, while the constructor
    // takes code, system error, reason and cause.
    return EComPort(fields[0].toInt(), fields[1].toInt(), QString::fromUtf8(fields[3]),
                    static_cast<EComPort::Cause>(fields[2].toInt()));
}

} // namespace

TEST(LocalSerialDevice, OpenFailureCarriesTheSystemErrorAndItsCause) {
    struct Case {
        const char* what;
        QString (*prepare)(PseudoTerminal&);
        int systemError;
        EComPort::Cause cause;
        const char* reason;
    };
    const Case cases[] = {
        {"missing device", [](PseudoTerminal&) { return QStringLiteral("/dev/ttyZK404"); }, ENOENT,
         EComPort::Cause::NotFound, "No such file or directory"},
        {"missing device by its bare name", [](PseudoTerminal&) { return QStringLiteral("ttyZK404"); },
         ENOENT, EComPort::Cause::NotFound, "No such file or directory"},
        {"no permission",
         [](PseudoTerminal& t) {
             ::chmod(t.path.toLocal8Bit().constData(), 0);
             // Mode 0 removes every permission bit; the caller's attempt runs without root's
             // rights, so the refusal takes effect.
             return t.path;
         },
         EACCES, EComPort::Cause::Permission, "Permission denied"},
        {"held in exclusive mode by another program",
         [](PseudoTerminal& t) {
             ::chmod(t.path.toLocal8Bit().constData(), 0666);
             ::ioctl(t.slave, TIOCEXCL);
             // The mode is opened up again so that permission cannot be the reason for the
             // failure; TIOCEXCL on the slave then makes any new open fail with EBUSY.
             return t.path;
         },
         EBUSY, EComPort::Cause::InUse, "Device or resource busy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PseudoTerminal terminal;
        const std::optional<EComPort> error = openFailureWithoutRoot(c.prepare(terminal));
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), EComPort::OpenFailed);
        EXPECT_EQ(error->systemError(), c.systemError);
        EXPECT_EQ(error->cause(), c.cause);
        EXPECT_EQ(error->reason(), c.reason);
        EXPECT_EQ(error->message(), QStringLiteral("Unable to open com port (system error %1: %2)")
                                        .arg(c.systemError)
                                        .arg(QLatin1String(c.reason)));
    }
}

// Within one process a second device on the same path is refused as InUse even without exclusive
// mode, and it can open once the holder has closed.
TEST(LocalSerialDevice, DeviceThatThisProgramHoldsIsInUse) {
    PseudoTerminal terminal;
    LocalSerialDevice holder(terminal.path);
    holder.open(ComSettings{});

    LocalSerialDevice second(terminal.path);
    const std::optional<EComPort> error = thrownBy([&] { second.open(ComSettings{}); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), EComPort::OpenFailed);
    EXPECT_EQ(error->cause(), EComPort::Cause::InUse);
    EXPECT_FALSE(second.isOpen());

    EXPECT_EQ(holder.write("mine"), 4);
    EXPECT_EQ(terminal.receiveUntil("mine"), "mine");
    holder.close();
    second.open(ComSettings{});
    EXPECT_TRUE(second.isOpen());
}

// A pseudo-terminal has no modem lines, so opening with DTR and RTS enabled still succeeds. The
// explicit DTR, RTS and modem-status calls, however, fail with ENOTTY.
TEST(LocalSerialDevice, PseudoTerminalWithoutModemLinesOpensButRefusesLineControl) {
    PseudoTerminal terminal;
    LocalSerialDevice device(terminal.path);
    ComSettings settings;
    settings.FlowControl.ControlDTR = TDTRFlowControl::dtrEnable;
    settings.FlowControl.ControlRTS = TRTSFlowControl::rtsEnable;
    device.open(settings);

    struct Case {
        const char* what;
        int code;
        void (*run)(LocalSerialDevice&);
    };
    const Case cases[] = {
        {"DTR", EComPort::EscapeFailed, [](LocalSerialDevice& d) { d.setDtr(false); }},
        {"RTS", EComPort::EscapeFailed, [](LocalSerialDevice& d) { d.setRts(true); }},
        {"modem lines", EComPort::ModemStatusFailed, [](LocalSerialDevice& d) { d.modemLines(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<EComPort> error = thrownBy([&] { c.run(device); });
        ASSERT_TRUE(error);
        EXPECT_EQ(error->code(), c.code);
        EXPECT_EQ(error->systemError(), ENOTTY);
        EXPECT_EQ(error->reason(), QString::fromLocal8Bit(std::strerror(ENOTTY)));
    }
    // These refusals do not put the device into its failed state, and the line goes on carrying
    // data.
    EXPECT_FALSE(device.failure());
    EXPECT_EQ(device.write("fine"), 4);
    EXPECT_EQ(terminal.receiveUntil("fine"), "fine");
}

TEST(LocalSerialDevice, OpeningAndClosingTwiceIsHarmlessAndClosingDropsUnreadBytes) {
    PseudoTerminal terminal;
    // Only the bare name without "/dev/" is given, so the device must find the terminal under /dev
    // itself.
    LocalSerialDevice device(terminal.path.mid(QStringLiteral("/dev/").size()));
    device.open(ComSettings{});
    device.open(ComSettings{});
    EXPECT_TRUE(device.isOpen());
    // The terminal helper holds one descriptor of its own, so a count above one means the device
    // holds the path open.
    EXPECT_GT(descriptorsOf(terminal.path), 1);

    terminal.send("unread");
    ASSERT_TRUE(waitForInput(device, 6));
    device.close();
    device.close();
    EXPECT_FALSE(device.isOpen());
    // Only the helper's descriptor remains, so close releases everything the device held, and a
    // second close is harmless.
    EXPECT_EQ(descriptorsOf(terminal.path), 1);

    device.open(ComSettings{});
    // Pending events run first so that any notice left from before the close has a chance to bring
    // back the dropped bytes before the count is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(device.pendingInput(), 0);
    terminal.send("new");
    ASSERT_TRUE(waitForInput(device, 3));
    EXPECT_EQ(device.read(10), "new");
}

TEST(LocalSerialDevice, EveryOperationOnAClosedDeviceThrowsItsCode) {
    PseudoTerminal terminal;
    LocalSerialDevice device(terminal.path);
    {
        SCOPED_TRACE("never opened");
        // A device that was never opened and one that was closed both give the same "port not
        // open" reason.
        expectEveryOperationFails(device, QStringLiteral("port not open"));
    }
    device.open(ComSettings{});
    device.close();
    {
        SCOPED_TRACE("closed");
        expectEveryOperationFails(device, QStringLiteral("port not open"));
    }
}

TEST(LocalSerialDevice, WriteThatTheLineCannotTakeInTimeFailsWithCode2AndIsNotSentLater) {
    PseudoTerminal terminal;
    LocalSerialDevice device(terminal.path);
    ComSettings settings;
    // With a multiplier of zero the write time limit is 200 ms whatever the length, so the 1 MiB
    // write cannot finish while nobody reads.
    settings.Timeouts.WriteTotalMultiplier = 0;
    settings.Timeouts.WriteTotalConstant = 200;
    device.open(settings);

    const QByteArray flood(1 << 20, 'x'); // far more than the pseudo-terminal holds while nobody reads
    const std::optional<EComPort> error = thrownBy([&] { device.write(flood); });
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), EComPort::WriteFailed);
    // A timed-out write throws but does not put the device into its failed state.
    EXPECT_FALSE(device.failure());

    EXPECT_EQ(device.write("tail"), 4);
    const QByteArray received = terminal.receiveUntil("tail");
    EXPECT_TRUE(received.endsWith("tail"));
    // Receiving less than the flood before "tail" shows that the unsent rest was dropped, not
    // queued behind the later write.
    EXPECT_LT(received.size(), flood.size());
}

namespace {

struct HangUp {
    const char* what;
    bool needsRoot;
    void (*hangUp)(PseudoTerminal&);
};

// Google Test calls this to print a parameter, so failures name the way of hanging up rather than
// showing raw bytes.
void PrintTo(const HangUp& way, std::ostream* out) {
    *out << way.what;
}

class LocalSerialDeviceHangUp : public testing::TestWithParam<HangUp> {};

} // namespace

TEST_P(LocalSerialDeviceHangUp, WhileStreamingIsNoticedOnceAndFailsEveryOperation) {
    if (GetParam().needsRoot && ::geteuid() != 0)
        GTEST_SKIP() << "hanging up a terminal needs root";
    PseudoTerminal terminal;
    LocalSerialDevice device(terminal.path);
    device.open(ComSettings{});
    QSignalSpy failed(&device, &SerialDevice::failed);
    QByteArray received;
    QObject::connect(&device, &SerialDevice::readyRead, [&] { received += device.read(4096); });
    QTimer stream;
    QObject::connect(&stream, &QTimer::timeout, [&] { terminal.send("data"); });
    // A send every 2 ms, with at least 40 bytes (ten sends) received, ensures that the device is
    // actively reading when the hang-up comes.
    stream.start(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return received.size() >= 40; }, waitMilliseconds));
    stream.stop();

    GetParam().hangUp(terminal);
    ASSERT_TRUE(failed.wait(waitMilliseconds));
    // The device let go of the terminal: nothing of it is left to wake this program, so once the events
    // already queued have run, no later notice can come.
    EXPECT_EQ(descriptorsOf(terminal.path), 1);
    QCoreApplication::processEvents();
    // Exactly one failed signal must have been emitted, even after the queued events have run.
    EXPECT_EQ(failed.count(), 1);
    ASSERT_TRUE(device.failure());
    EXPECT_EQ(device.failure()->code(), EComPort::ReadFailed);
    // After a failure the device still reports itself open until close is called, and every
    // operation repeats the failure's reason.
    EXPECT_TRUE(device.isOpen());
    expectEveryOperationFails(device, device.failure()->reason());

    device.close();
    EXPECT_FALSE(device.isOpen());
    // Closing clears the recorded failure, after which the errors fall back to "port not open".
    EXPECT_FALSE(device.failure());
    expectEveryOperationFails(device, QStringLiteral("port not open"));
}

// The suffix of each test's name is taken from its what field; the second case needs root and is
// skipped without it.
INSTANTIATE_TEST_SUITE_P(
    LocalSerialDevice, LocalSerialDeviceHangUp,
    testing::Values(HangUp{"MasterClosed", false, [](PseudoTerminal& t) { t.closeMaster(); }},
                    HangUp{"TerminalHungUp", true,
                           [](PseudoTerminal& t) {
                               // What the kernel does to a USB adapter's terminal when the adapter is pulled.
                               ::ioctl(t.slave, TIOCVHANGUP);
                           }}),
    [](const testing::TestParamInfo<HangUp>& info) { return std::string(info.param.what); });

// An empty list passes both checks; otherwise every name must be a /dev path and the order must be
// case-insensitive.
TEST(EnumeratePorts, ListsPathsSortedByNameIgnoringCase) {
    const QList<PortInfo> ports = EnumeratePorts();
    for (const PortInfo& port : ports)
        EXPECT_TRUE(port.name.startsWith(QStringLiteral("/dev/"))) << port.name.toStdString();
    EXPECT_TRUE(std::is_sorted(ports.begin(), ports.end(), [](const PortInfo& a, const PortInfo& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    }));
}
