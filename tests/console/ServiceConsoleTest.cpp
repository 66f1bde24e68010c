/*
 * Checks what each ServiceConsole control does with no link open: the command bytes it queues, the
 * console line it writes, status panel 5, and the disabled input showing the sending text. Typed
 * lines go to the history file and come back through Up and Down. Ctrl-Z extends a typed line that
 * has not been sent yet. The EEPROM write marks image byte 0 at once but queues that byte only
 * from the console's 50 ms timer.
 */
#include "ConsoleFixture.h"

#include "link/EventLoopWait.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString sending = QStringLiteral("Wysyłanie...");

} // namespace

TEST(ServiceConsole, EachControlQueuesItsBytesAndWritesItsLine) {
    // Each case names its control through a member pointer, so one loop can drive every control on
    // a fresh fixture.
    struct Case {
        const char* name;
        void (ServiceConsole::*action)();
        QByteArray command;
        QString line;
        QString listening; // status panel 5 afterwards
    };
    // The input line holds "Zał" (Windows-1250: 5A 61 B3) when the control is used.
    const std::vector<Case> cases{
        {"Enter", &ServiceConsole::enterLine, bytes({0x82, 0x5A, 0x82, 0x61, 0x82, 0xB3, 0x82, 0x0D}),
         QStringLiteral("Cmd> Zał"), QString()},
        {"Set LEDS", &ServiceConsole::setLeds, bytes({0x83, 0x5A, 0x61, 0xB3}),
         QStringLiteral("Exe> Led: Zał"), QString()},
        {"Czytaj stany", &ServiceConsole::readStates, bytes({0x84}), QStringLiteral("Exe> ?Read params"),
         QString()},
        {"Włącz podsłuch", &ServiceConsole::listeningOn, bytes({0x8A}), QStringLiteral("Exe> GSMlisteningON"),
         QStringLiteral("GSM listening")},
        {"Wyłącz podsłuch", &ServiceConsole::listeningOff, bytes({0x8B}),
         QStringLiteral("Exe> GSMlisteningOFF"), QStringLiteral("!GSM listening")},
        {"Tryb serwisowy", &ServiceConsole::serviceMode, bytes({0x8C}),
         QStringLiteral("Exe> Enter service mode"), QString()},
        {"Reset EEP PTR", &ServiceConsole::resetEepPointer, bytes({0x8D}),
         QStringLiteral("Exe> Reset EEP PTR"), QString()},
    };
    // Enter puts 0x82 before each byte and ends with 82 0D, so "Zał" becomes 82 5A 82 61 82 B3 82
    // 0D. Set LEDS sends 0x83 followed by the raw bytes of the line.
    for (const Case& c : cases) {
        // A new fixture for each case keeps pendingIndex at 1 and leaves that control's line as
        // the only one recorded.
        ConsoleFixture f;
        f.console.setInputText(QStringLiteral("Zał"));
        (f.console.*c.action)();
        EXPECT_EQ(f.console.pendingCommand().toHex(' '), c.command.toHex(' ')) << c.name;
        EXPECT_EQ(f.console.pendingIndex(), 1) << c.name;
        EXPECT_EQ(f.lines, QStringList{c.line}) << c.name;
        // In these cases only the two listening controls change panel 5; the others leave it
        // empty.
        EXPECT_EQ(f.console.panelText(4), c.listening) << c.name;
        EXPECT_EQ(f.console.inputText(), sending) << c.name;
        EXPECT_FALSE(f.console.inputEnabled()) << c.name;
    }
}

TEST(ServiceConsole, EnterWithAnEmptyLineSendsOnlyTheEndAndKeepsNothing) {
    ConsoleFixture f;
    f.console.setInputText(QStringLiteral("ATI"));
    f.console.enterLine();
    f.console.setInputText(QString());
    f.console.enterLine();
    // The later, empty Enter is what pendingCommand shows. The empty line is still written as
    // "Cmd> " but does not go into the history, so slot 2 stays empty.
    EXPECT_EQ(f.console.pendingCommand(), bytes({0x82, 0x0D}));
    EXPECT_EQ(f.lines, (QStringList{QStringLiteral("Cmd> ATI"), QStringLiteral("Cmd> ")}));
    EXPECT_EQ(f.console.history().entry(1), QStringLiteral("ATI"));
    EXPECT_EQ(f.console.history().entry(2), QString());
}

TEST(ServiceConsole, CtrlZAppendsToATypedLineNotYetSent) {
    ConsoleFixture f;
    f.console.setInputText(QStringLiteral("AT"));
    f.console.enterLine();
    // Right after Enter, Ctrl-Z adds 82 1A to the same unsent command and writes no console line
    // of its own.
    f.console.ctrlZ();
    EXPECT_EQ(f.console.pendingCommand(), bytes({0x82, 'A', 0x82, 'T', 0x82, 0x0D, 0x82, 0x1A}));
    EXPECT_EQ(f.lines, QStringList{QStringLiteral("Cmd> AT")});

    ConsoleFixture alone;
    alone.console.ctrlZ();
    // With nothing queued, Ctrl-Z makes a command of its own and still locks the input.
    EXPECT_EQ(alone.console.pendingCommand(), bytes({0x82, 0x1A}));
    EXPECT_EQ(alone.console.inputText(), sending);
    EXPECT_FALSE(alone.console.inputEnabled());
    EXPECT_TRUE(alone.lines.isEmpty());
}

TEST(ServiceConsole, TypedLinesGoToTheHistoryFileAndComeBackWithUpAndDown) {
    ConsoleFixture f;
    for (const char* line : {"AT", "AT+CSQ"}) {
        f.console.setInputText(QString::fromLatin1(line));
        f.console.enterLine();
    }
    ASSERT_TRUE(f.console.saveHistory());

    // A second console on the same image and history path reads the saved file. Up goes newest
    // first, and two Downs from the oldest pass the newest and empty the line.
    ServiceConsole reopened(f.image, f.historyPath(), f.prompts);
    reopened.historyUp();
    EXPECT_EQ(reopened.inputText(), QStringLiteral("AT+CSQ"));
    reopened.historyUp();
    EXPECT_EQ(reopened.inputText(), QStringLiteral("AT"));
    reopened.historyDown();
    reopened.historyDown();
    EXPECT_EQ(reopened.inputText(), QString());
    EXPECT_EQ(reopened.history().cursorPosition(), 0);
}

TEST(ServiceConsole, ZapiszEepQueuesTheMarkedFirstByteOnTheTimer) {
    ConsoleFixture f;
    f.image[0] = 0x12;
    f.image[1] = 0x34;
    // The image byte is marked at once, but the command is queued only when the timer fires, so
    // the test has to wait for it.
    f.console.writeEeprom();
    EXPECT_EQ(f.image[0], 0x99);
    ASSERT_TRUE(waitUntil([&] { return !f.console.pendingCommand().isEmpty(); }, 5000));
    EXPECT_EQ(f.console.pendingCommand(), bytes({0x8E, 0x99}));
    EXPECT_EQ(f.console.inputText(), QStringLiteral("Wysyłanie 1"));
    EXPECT_FALSE(f.console.inputEnabled());
    // Without the link nothing goes out, so nothing more is queued however often the console's 50 ms timer
    // fires: a marker due after four of its periods comes after them, whatever the load.
    bool marked = false;
    QTimer::singleShot(4 * 50, Qt::PreciseTimer, [&] { marked = true; });
    ASSERT_TRUE(waitUntil([&] { return marked; }, 10000));
    // The queue still holds only the first byte and the counter still reads 1, so the write does
    // not move on without a send.
    EXPECT_EQ(f.console.pendingCommand(), bytes({0x8E, 0x99}));
    EXPECT_EQ(f.console.inputText(), QStringLiteral("Wysyłanie 1"));
}
