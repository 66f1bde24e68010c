// The port object and the protocol's waits on a real line: a pseudo-terminal, the test playing the module.
#include "common/Prompts.h"
#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "link/DeviceCommands.h"
#include "link/DeviceProtocol.h"
#include "link/LineTrace.h"
#include "link/LinkUser.h"
#include "link/LocalSerialDevice.h"
#include "link/PortHints.h"
#include "link/TComPort.h"
#include "tests/support/ModuleSim.h"
#include "tests/support/PseudoTerminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cerrno>
#include <optional>
#include <random>

namespace {

struct RecordingUser : LinkUser {
    QStringList logged;
    void log(const QString& text) override { logged << text; }
    void showLog() override {}
    void setBusy(bool) override {}
    void progress(int, int) override {}
};

struct Link {
    PseudoTerminal line;
    TComPort port;
    RecordingUser user;
    DeviceProtocol protocol{port, user};

    Link() {
        DeviceProtocol::configurePort(port);
        port.setPort(line.path);
    }
};

TEST(DeviceLink, PortOperationsFollowTheComponentsRules) {
    Link link;
    const auto code = [](const std::function<void()>& operation) {
        try {
            operation();
        } catch (const EComPort& error) {
            return error.code();
        }
        return 0;
    };
    EXPECT_EQ(code([&] { link.port.WriteText("x"); }), EComPort::WriteFailed);
    EXPECT_EQ(link.port.WriteText({}), 0);
    link.port.Open();
    link.port.Open();
    EXPECT_TRUE(link.port.Connected());
    EXPECT_EQ(code([&] { link.port.SetRtsLine(true); }), EComPort::EscapeFailed);

    // Bytes received and not read are gone after Close and Open.
    link.protocol.setReceiveMode(DeviceProtocol::Mode::Off);
    link.line.send("left");
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.port.PendingInputCount() == 4; }, waitMilliseconds));
    link.port.Close();
    link.port.Close();
    link.port.Open();
    EXPECT_EQ(link.port.PendingInputCount(), 0);

    // The same name in other letters is another port: it is reopened (and here does not exist).
    EXPECT_EQ(code([&] { link.port.setPort(link.line.path.toUpper()); }), EComPort::OpenFailed);
    EXPECT_FALSE(link.port.Connected());

    // A line that refuses a setting is open all the same.
    link.port.setPort(link.line.path);
    link.port.settings().BaudRate = TBaudRate::brCustom;
    link.port.settings().CustomBaudRate = 0;
    EXPECT_EQ(code([&] { link.port.Open(); }), EComPort::SetStateFailed);
    EXPECT_TRUE(link.port.Connected());
}

TEST(DeviceLink, HeldEventsComeWhenReleased) {
    Link link;
    link.port.Open();
    QSignalSpy received(&link.port, &TComPort::RxChar);
    link.port.holdEvents(true);
    link.line.send("ab");
    // The port has taken the bytes in (and so been told of them); whatever the event loop still holds runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return link.port.PendingInputCount() == 2; }, waitMilliseconds));
    QCoreApplication::processEvents();
    EXPECT_EQ(received.count(), 0);
    link.port.holdEvents(false);
    ASSERT_TRUE(received.wait(waitMilliseconds));
    EXPECT_EQ(received.first().first().toInt(), 2);
}

TEST(DeviceLink, WaitForByteWakesOnBytesAndEndsAtOnceWhenTheLineIsLost) {
    Link link;
    QTemporaryDir dir;
    std::optional<LineTrace> trace(std::in_place);
    ASSERT_TRUE(trace->open(dir.filePath(QStringLiteral("trace.txt")), nullptr));
    link.port.setTrace(&*trace);
    link.port.Open();
    link.protocol.setReceiveMode(DeviceProtocol::Mode::Exchange);

    QTimer::singleShot(100, [&] { link.line.send("\x2A"); });
    link.protocol.WaitForByte();
    EXPECT_GT(link.protocol.ticks(), 0); // the byte came, the wait did not run out

    // Pulled in the middle of a wait: the wait ends with the port's error, long before its seven seconds.
    QTimer::singleShot(100, [&] { link.line.closeMaster(); });
    try {
        link.protocol.WaitForByte();
        ADD_FAILURE() << "the wait outlived the line";
    } catch (const EComPort& error) {
        EXPECT_EQ(error.code(), EComPort::ReadFailed);
        EXPECT_GT(link.protocol.ticks(), 0);
    }
    link.port.Close();
    link.port.setTrace(nullptr);

    trace.reset();
    QFile file(dir.filePath(QStringLiteral("trace.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral(" OPEN ") + link.line.path));
    EXPECT_TRUE(text.contains(QStringLiteral(" RX 2A\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(" LOST ReadFile function failed")));
    EXPECT_TRUE(text.contains(QStringLiteral(" CLOSE\n")));
}

// Answers every question with Cancel and records what was shown.
struct CancellingPrompts : Prompts {
    QStringList asked;
    bool ask(const QString& caption, const QString& text) override {
        asked << caption + QStringLiteral(": ") + text;
        return false;
    }
    void tell(const QString&, const QString& text, Icon) override { asked << text; }
    QString chooseSaveFile(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&) override { return {}; }
};

// The device commands on a port of that name, with an editor, a user and a person who answers Cancel.
struct Commands {
    explicit Commands(const QString& portName) { port.setPort(portName); }

    TComPort port;
    RecordingUser user;
    DeviceProtocol protocol{port, user};
    EditorModel editor;
    ConfigImage image;
    CancellingPrompts prompts;
    DeviceCommands commands{port, protocol, editor, image, user, prompts};
};

TEST(DeviceCommands, DeletePasswordCancelledLeavesThePortAlone) {
    Commands c(QStringLiteral("/dev/zkprog-no-such-port"));
    EXPECT_EQ(c.commands.deletePassword().outcome, CommandOutcome::Cancelled);
    EXPECT_EQ(c.prompts.asked,
              QStringList{
                  QStringLiteral("Pytanie: Ta opcja kasuje także konfigurację modułu - czy kontynuować ?")});
    EXPECT_EQ(c.user.logged, QStringList{QStringLiteral("/dev/zkprog-no-such-port")});
    EXPECT_FALSE(c.port.Connected());
}

TEST(DeviceCommands, APortHeldElsewhereOrForbiddenGetsAHint) {
    PseudoTerminal line;
    LocalSerialDevice holder(line.path);
    holder.open(ComSettings());
    Commands c(line.path);
    const CommandResult result = c.commands.reset();
    EXPECT_EQ(result.outcome, CommandOutcome::PortFailed);
    ASSERT_EQ(c.prompts.asked.size(), 1);
    EXPECT_TRUE(c.prompts.asked[0].startsWith(QStringLiteral("Błąd otwarcia portu ") + line.path));
    // The holder is this very test program.
    EXPECT_TRUE(c.prompts.asked[0].endsWith(
        QStringLiteral("jest zajęty przez inny program (link_tests, PID %1); zamknij go i spróbuj ponownie.")
            .arg(QCoreApplication::applicationPid())))
        << c.prompts.asked[0].toStdString();

    // The group named is the one that owns the device.
    const EComPort forbidden(EComPort::OpenFailed, EACCES, QStringLiteral("Permission denied"),
                             EComPort::Cause::Permission);
    EXPECT_EQ(portErrorHint(forbidden, QStringLiteral("/dev/null")),
              QStringLiteral("Brak uprawnień do portu /dev/null: użytkownik musi należeć do grupy root "
                             "(sudo usermod -aG root $USER, potem ponowne zalogowanie)."));
    EXPECT_TRUE(
        portErrorHint(EComPort::fromErrno(EComPort::OpenFailed, ENOENT), QStringLiteral("/dev/x")).isEmpty());
}

// Images no editor wrote, held by the simulated module: Read then Program, with nothing changed in between,
// gives the module back byte for byte, and the Read names each value the editor cannot show, once.
TEST(DeviceCommands, ReadThenProgramGivesAnyModuleBackByteForByte) {
    std::mt19937 random(11);
    QByteArray noise(ConfigImage::moduleSize, 0);
    for (char& byte : noise)
        byte = static_cast<char>(random());
    noise[0] = char(0x99);
    noise.replace(1, 4, "7437");
    QByteArray odd(ConfigImage::moduleSize, char(0xFF));
    odd[0] = char(0x99);
    odd.replace(1, 4, "7437");
    odd[5] = 0x1B; // a PIN whose nibbles are no digits
    odd[6] = char(0xC2);
    odd[16] = char(0xFE);
    for (const QByteArray& held : {noise, odd}) {
        ModuleSim module;
        ASSERT_TRUE(module.startHolding(held, {QStringLiteral("--boot-text"), QStringLiteral("ZK")}));
        const QStringList before = module.dump();

        Commands c(module.port());
        DeviceProtocol::configurePort(c.port);
        ASSERT_EQ(c.commands.read().outcome, CommandOutcome::Succeeded)
            << c.user.logged.join('\n').toStdString();
        const QStringList notices = c.user.logged.filter(QStringLiteral("Uwaga: pole "));
        QStringList named;
        for (const QString& line : notices)
            named << line.section(QLatin1Char(' '), 2, 2);
        EXPECT_EQ(named.removeDuplicates(), 0);
        if (held == odd) {
            EXPECT_TRUE(named.contains(QStringLiteral("PIN")));
            EXPECT_TRUE(named.contains(QStringLiteral("TEST_PERIOD")));
        }
        ASSERT_EQ(c.commands.program().outcome, CommandOutcome::Succeeded)
            << c.user.logged.join('\n').toStdString();
        EXPECT_EQ(module.dump(), before);
    }
}

// The 510 bytes of a hex dump of the simulated module.
QByteArray bytesOfDump(const QStringList& dump) {
    QByteArray bytes;
    for (const QString& line : dump.mid(1))
        for (const QString& hex : line.mid(5, 16 * 3).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            bytes.append(static_cast<char>(hex.toUInt(nullptr, 16)));
    return bytes.left(ConfigImage::moduleSize);
}

QByteArray imageOf(const EditorModel& editor) {
    ConfigImage image;
    form2tab(editor, image);
    return QByteArray(reinterpret_cast<const char*>(image.data().data()), ConfigImage::moduleSize);
}

// A failed exchange leaves the editor and the module as far as it got, compared with the module's own dump:
// a Read from no module gives the editor back its own values as the image holds them; a Read that stalls
// takes the module's bytes before the stall and keeps the editor's after it; a refused Program changes
// nothing in the module; a Program whose echo goes wrong has sent nothing after that byte. Afterwards the
// port is in exchange mode, whatever it was in before.
TEST(DeviceCommands, AFailedExchangeLeavesEditorAndModuleAsFarAsItGot) {
    std::mt19937 random(5);
    QByteArray held(ConfigImage::moduleSize, 0);
    for (char& byte : held)
        byte = static_cast<char>(random());
    held[0] = char(0x99);
    held.replace(1, 4, "7437");
    const QByteArray fresh = imageOf(EditorModel());
    ASSERT_NE(fresh.mid(18), held.mid(18));
    // An object number longer than its four bytes: the image holds its first four characters.
    EditorModel typed;
    typed.setText(QStringLiteral("fOBJECT"), QStringLiteral("123456"));
    const QByteArray typedImage = imageOf(typed);

    const struct {
        const char* name;
        QStringList module;
        bool write;
        QString password;
        QByteArray editorAfter; // empty: not looked at
        QByteArray moduleAfter; // empty: not looked at
        QString object;         // typed before the exchange; empty: nothing typed
        QString objectAfter;    // what the editor then shows
    } cases[] = {
        // The editor shows its own values as the image holds them.
        {"read, no module",
         {QStringLiteral("--silent")},
         false,
         QStringLiteral("7437"),
         typedImage,
         {},
         QStringLiteral("123456"),
         QStringLiteral("1234")},
        {"read, stalled at byte 300",
         {QStringLiteral("--stall-at"), QStringLiteral("300")},
         false,
         QStringLiteral("7437"),
         held.left(300) + fresh.mid(300),
         held,
         {},
         {}},
        {"program, wrong password", {}, true, QStringLiteral("9999"), {}, held, {}, {}},
        {"program, wrong echo at byte 17",
         {QStringLiteral("--wrong-echo-at"), QStringLiteral("17")},
         true,
         QStringLiteral("7437"),
         {},
         fresh.left(18) + held.mid(18),
         {},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleSim module;
        ASSERT_TRUE(module.startHolding(
            held, QStringList{QStringLiteral("--boot-text"), QStringLiteral("ZK")} + c.module));
        Commands commands(module.port());
        DeviceProtocol::configurePort(commands.port);
        commands.editor.setText(QStringLiteral("fPASSWORD"), c.password);
        if (!c.object.isEmpty())
            commands.editor.setText(QStringLiteral("fOBJECT"), c.object);
        commands.protocol.setReceiveMode(DeviceProtocol::Mode::Listen);
        const CommandResult result = c.write ? commands.commands.program() : commands.commands.read();
        EXPECT_EQ(result.outcome, CommandOutcome::ModuleFailed)
            << commands.user.logged.join('\n').toStdString();
        EXPECT_EQ(commands.protocol.receiveMode(), DeviceProtocol::Mode::Exchange);
        if (!c.editorAfter.isEmpty()) {
            EXPECT_EQ(imageOf(commands.editor).toHex(' ').toStdString(),
                      c.editorAfter.toHex(' ').toStdString());
        }
        if (!c.object.isEmpty()) {
            EXPECT_EQ(commands.editor.text(QStringLiteral("fOBJECT")), c.objectAfter);
        }
        if (!c.moduleAfter.isEmpty()) {
            EXPECT_EQ(bytesOfDump(module.dump()).toHex(' ').toStdString(),
                      c.moduleAfter.toHex(' ').toStdString());
        }
    }
}

} // namespace
