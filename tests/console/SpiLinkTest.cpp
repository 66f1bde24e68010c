/*
 * Runs ServiceConsole against zkmodule-sim in SPI mode through ModuleSim and runUntil, and looks
 * at both sides. On the console side it checks the link states in panel index 1 and the console
 * lines of the answers. On the module side it checks the byte report the simulator records for
 * each command, and its memory dump after an EEPROM write. --spi-skew shifts the simulated
 * module's framing, and each test acts only once panel index 1 reads ON.
 */
#include "ConsoleFixture.h"

#include "tests/support/ModuleSim.h"

#include <gtest/gtest.h>

// The clocked link against the simulated module's service side (zkmodule-sim --spi), over a network port.

TEST(SpiLink, GetsInStepAfterFiveIdleBytesWhateverTheModulesFraming) {
    // Both skews must go through the same states: ERR:sync before the link is in step, ON, then
    // Off after runUntil stops it.
    for (const int skew : {0, 3}) {
        ModuleSim sim;
        ASSERT_TRUE(
            sim.start({QStringLiteral("--spi"), QStringLiteral("--spi-skew"), QString::number(skew)}));
        ConsoleFixture f;
        const auto run =
            f.runUntil(sim.port(), [&] { return f.console.panelText(1) == QLatin1String("ON"); });
        EXPECT_TRUE(run.done) << skew;
        EXPECT_FALSE(run.error) << skew;
        EXPECT_EQ(f.linkStates,
                  (QStringList{QStringLiteral("ERR:sync"), QStringLiteral("ON"), QStringLiteral("Off")}))
            << skew;
        // Panel index 0 shows the link type and the port name.
        EXPECT_EQ(f.console.panelText(0), QStringLiteral("SPI/") + sim.port()) << skew;
        // Once runUntil returns, the console has stopped and closed its port.
        EXPECT_FALSE(f.console.running()) << skew;
        EXPECT_FALSE(f.console.port().Connected()) << skew;
        // The idle bytes and the extra clock edges are no commands.
        EXPECT_TRUE(sim.reports().isEmpty()) << skew;
        EXPECT_TRUE(f.lines.isEmpty()) << skew;
    }
}

// Sent while the link is out of step, a command would reach the module shifted by the extra clock edges.
TEST(SpiLink, ACommandQueuedBeforeStartWaitsUntilTheLinkIsInStep) {
    ModuleSim sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--spi"), QStringLiteral("--spi-skew"), QStringLiteral("3")}));
    ConsoleFixture f;
    f.console.setInputText(QStringLiteral("AT"));
    f.console.enterLine();
    // The run is done once the command line and its two answer lines are in and the input has been
    // enabled again.
    const auto run = f.runUntil(sim.port(), [&] { return f.lines.size() >= 3 && f.console.inputEnabled(); });
    EXPECT_TRUE(run.done);
    // The simulator got the command queued before start once, unshifted, even with a skew of 3.
    EXPECT_EQ(sim.reports(), QStringList{QStringLiteral("spi: 82 41 82 54 82 0D")});
    EXPECT_EQ(f.lines,
              (QStringList{QStringLiteral("Cmd> AT"), QStringLiteral("Ans> AT"), QStringLiteral("Ans> OK")}));
}

TEST(SpiLink, CommandsGoOutAsTheirBytesAndTheAnswersArriveAsLines) {
    ModuleSim sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--spi"), QStringLiteral("--spi-skew"), QStringLiteral("5")}));
    ConsoleFixture f;
    int returned = 0;
    // returned counts inputReturned. A step runs only after as many returns as steps already run,
    // so each command has been answered before the next one goes out.
    QObject::connect(&f.console, &ServiceConsole::inputReturned, [&] { ++returned; });
    struct Step {
        std::function<void()> action;
        int linesAfter; // console lines once its answers are in
    };
    // Each step once the link is in step and the one before has gone out and been answered.
    const std::vector<Step> steps{
        {[&] {
             f.console.setInputText(QStringLiteral("AT"));
             f.console.enterLine();
         },
         3},
        {[&] { f.console.readStates(); }, 5},
        {[&] {
             f.console.setInputText(QStringLiteral("12"));
             f.console.setLeds();
         },
         6},
        {[&] { f.console.listeningOn(); }, 8},
        {[&] {
             // Here the module reports the line and the Ctrl-Z as two separate commands, and it
             // answers each with ERROR, which makes 12 lines in all.
             f.console.setInputText(QStringLiteral("hi"));
             f.console.enterLine();
             f.console.ctrlZ();
         },
         12},
    };
    std::size_t next = 0;
    const auto run = f.runUntil(sim.port(), [&] {
        // Before step 2, for example, next is 1: at least one return and three lines (Cmd> AT plus
        // its two answers) are needed.
        if (f.console.panelText(1) != QLatin1String("ON") || returned < static_cast<int>(next) ||
            (next > 0 && f.lines.size() < steps[next - 1].linesAfter))
            return false;
        if (next == steps.size())
            return true;
        steps[next++].action();
        return false;
    });
    EXPECT_TRUE(run.done);
    EXPECT_FALSE(run.error);
    // Joining the lists shows the whole sequence in the failure message.
    EXPECT_EQ(sim.reports().join(QLatin1Char('\n')).toStdString(), "spi: 82 41 82 54 82 0D\n"
                                                                   "spi: 84\n"
                                                                   "spi: 83 31 32\n"
                                                                   "spi: 8A\n"
                                                                   "spi: 82 68 82 69 82 0D\n"
                                                                   "spi: 82 1A");
    EXPECT_EQ(f.lines.join(QLatin1Char('\n')).toStdString(), "Cmd> AT\n"
                                                             "Ans> AT\n"
                                                             "Ans> OK\n"
                                                             "Exe> ?Read params\n"
                                                             "Ans> IN:0000000000 OUT:00\n"
                                                             "Exe> Led: 12\n"
                                                             "Exe> GSMlisteningON\n"
                                                             "Ans> GSM LISTENING ON\n"
                                                             "Cmd> hi\n"
                                                             "Ans> hi\n"
                                                             "Ans> ERROR\n"
                                                             "Ans> ERROR");
    // After the last answer the input is free and empty again, and no command is waiting.
    EXPECT_TRUE(f.console.inputEnabled());
    EXPECT_EQ(f.console.inputText(), QString());
    EXPECT_TRUE(f.console.pendingCommand().isEmpty());
}

TEST(SpiLink, ZapiszEepWritesImageOffsets0To494IntoTheModuleWhateverIsClickedMeanwhile) {
    ModuleSim sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--spi"), QStringLiteral("--empty")}));
    ConsoleFixture f;
    // Offset 0 is left for writeEeprom to mark with 0x99. At offset 494 the pattern gives
    // 494*37+11 = 18289, whose low byte is 0x71, and that is the last report.
    for (int offset = 1; offset < 495; ++offset)
        f.image[offset] = static_cast<std::uint8_t>(offset * 37 + 11);
    bool started = false;
    bool clicked = false;
    const auto run = f.runUntil(
        sim.port(),
        [&] {
            if (f.console.panelText(1) != QLatin1String("ON"))
                return false;
            if (!started) {
                started = true;
                f.console.writeEeprom();
            }
            // Every command, clicked or typed, in the middle of the write.
            if (!clicked && f.console.inputText().startsWith(QStringLiteral("Wysyłanie 2"))) {
                clicked = true;
                f.console.readStates();
                f.console.setLeds();
                f.console.ctrlZ();
                f.console.listeningOn();
                f.console.serviceMode();
                f.console.resetEepPointer();
                f.console.enterLine();
                f.console.writeEeprom();
            }
            // The run needs both the finish line and an empty queue, so anything queued by the
            // clicks would keep it going until the time-out.
            return f.lines.contains(QStringLiteral("Info> Finished")) && f.console.pendingCommand().isEmpty();
        },
        90000);
    ASSERT_TRUE(run.done);
    EXPECT_TRUE(clicked);
    EXPECT_EQ(f.image[0], 0x99);
    // The module's whole memory dump must equal the image as hex, which shows that none of the
    // clicks changed the written bytes.
    EXPECT_EQ(sim.dump(), f.image.tab2hex());
    const QStringList reports = sim.reports();
    // Offsets 0 to 494 make 495 reports, so none of the clicked commands reached the module.
    ASSERT_EQ(reports.size(), 495);
    EXPECT_EQ(reports.first(), QStringLiteral("spi: 8E 99"));
    EXPECT_EQ(reports.last(),
              QStringLiteral("spi: 8E ") +
                  QString::number((494 * 37 + 11) & 0xFF, 16).toUpper().rightJustified(2, u'0'));
    // The clicks wrote no console lines; the finish notice is the only one.
    EXPECT_EQ(f.lines, QStringList{QStringLiteral("Info> Finished")});
    EXPECT_TRUE(f.console.inputEnabled());
}

// A port that does not open throws nothing out of start. It gives one notice with no caption and
// no icon, and the link is left Off.
TEST(SpiLink, APortThatDoesNotOpenIsToldAndTheLinkIsOff) {
    ConsoleFixture f;
    const QString name = QStringLiteral("rfc2217://127.0.0.1:1");
    const auto run = f.runUntil(name, [] { return true; });
    EXPECT_FALSE(run.error);
    ASSERT_EQ(f.prompts.notices.size(), 1u);
    EXPECT_EQ(f.prompts.notices[0].caption, QString());
    EXPECT_EQ(f.prompts.notices[0].text, QStringLiteral("Błąd otwarcia portu ") + name);
    EXPECT_EQ(f.prompts.notices[0].icon, Prompts::Icon::None);
    EXPECT_FALSE(f.console.running());
    EXPECT_EQ(f.console.panelText(1), QStringLiteral("Off"));
}

// Quitting the simulator once the link reads ON makes start throw EComPort with code EscapeFailed,
// and runUntil keeps it. The step never reports done, and no notice is shown.
TEST(SpiLink, AModuleLostMidLinkEndsTheRunWithThePortsError) {
    ModuleSim sim;
    ASSERT_TRUE(sim.start({QStringLiteral("--spi")}));
    ConsoleFixture f;
    bool quitting = false;
    const auto run = f.runUntil(sim.port(), [&] {
        if (!quitting && f.console.panelText(1) == QLatin1String("ON")) {
            quitting = true;
            sim.quit();
        }
        return false;
    });
    // ASSERT stops the test here if nothing was thrown, since run.error is dereferenced below.
    ASSERT_TRUE(run.error);
    EXPECT_FALSE(run.done);
    EXPECT_EQ(run.error->code(), EComPort::EscapeFailed);
    EXPECT_FALSE(f.console.running());
    EXPECT_FALSE(f.console.port().Connected());
    EXPECT_EQ(f.console.panelText(1), QStringLiteral("Off"));
    EXPECT_TRUE(f.prompts.notices.empty());
}
