// zkprog-cli's device commands run as real processes against zkmodule-sim, as an installer's script would.
#include "tests/support/CliProcess.h"
#include "tests/support/ModuleSim.h"
#include "tests/support/PseudoTerminal.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <algorithm>
#include <optional>

#include <signal.h>

#include <gtest/gtest.h>

namespace {

struct Result {
    int exitCode = -1;
    bool crashed = false;
    QStringList lines; // standard output, one log line each
    QString err;
};

Result finish(QProcess& process) {
    EXPECT_TRUE(process.waitForFinished(120000)) << "zkprog-cli did not end";
    Result r;
    r.crashed = process.exitStatus() != QProcess::NormalExit;
    r.exitCode = process.exitCode();
    r.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(process.readAllStandardError());
    return r;
}

Result cli(const QStringList& arguments) {
    QProcess process;
    process.setProcessEnvironment(cliEnvironment());
    process.start(QStringLiteral(ZKPROG_CLI), arguments);
    return finish(process);
}

QString dataFile(const QString& name, const QByteArray& content) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
    return path;
}

const QString office = QStringLiteral(ZKPROG_EXAMPLES "/office.zkl");
// The module boots with a banner, as real ones do; without one the first wait after the reset runs its full
// four seconds.
const QStringList banner{QStringLiteral("--boot-text"), QStringLiteral("ZK GSM boot")};

const QString reading = QStringLiteral("[ Odczyt konfiguracji z urządzenia ]");
const QString programming = QStringLiteral("[ Programowanie urządzenia ]");
const QString pleaseWait = QStringLiteral("Proszę czekać…");
const QString finished = QStringLiteral("Transmisja zakończona pomyślnie.");
const QString noAnswer = QStringLiteral("! Brak odpowiedzi modułu !");
const QString zeros = QStringLiteral("Platform:0 Soft:0 Cfg:0x00 Pwd1:0x00 Pwd2:0x00");
const QString healthy = QStringLiteral("Platform:1 Soft:25 Cfg:0x99 Pwd1:0x00 Pwd2:0x0F");

// One outcome of Read or Program: the simulated module's options, the command, the file the editor holds, and
// the log lines that end the command's output, with its exit status.
struct Outcome {
    const char* name;
    QStringList module;
    QString command;
    QByteArray file; // empty: the example configuration
    QStringList tail;
    int exitCode;
    bool banner = true;
};

// The module holds the example configuration, unless it is to hold none, and boots with a banner unless the
// case says otherwise.
QStringList moduleOptions(const Outcome& o) {
    QStringList options = o.banner ? banner : QStringList();
    if (!o.module.contains(QStringLiteral("--empty")))
        options << QStringLiteral("--config") << office;
    return options + o.module;
}

void PrintTo(const Outcome& o, std::ostream* os) {
    *os << o.name;
}

class ExchangeOutcome : public ::testing::TestWithParam<Outcome> {};

TEST_P(ExchangeOutcome, LogsItsLinesAndExitsWithItsStatus) {
    const Outcome& o = GetParam();
    ModuleSim module;
    ASSERT_TRUE(module.start(moduleOptions(o)));
    const QString file = o.file.isEmpty() ? office : dataFile(QStringLiteral("editor.zkl"), o.file);
    QStringList arguments{o.command, file, QStringLiteral("--port"), module.port()};
    // Only a read that ends well writes its file.
    const QString out = dataFile(QStringLiteral("out-%1.zkl").arg(QLatin1String(o.name)), {});
    QFile::remove(out);
    if (o.command == QLatin1String("read"))
        arguments << QStringLiteral("-o") << out;
    const Result r = cli(arguments);
    EXPECT_EQ(QFile::exists(out), o.command == QLatin1String("read") && o.exitCode == 0);

    EXPECT_FALSE(r.crashed);
    EXPECT_EQ(r.exitCode, o.exitCode) << r.err.toStdString();
    const QString header = o.command == QLatin1String("read") ? reading : programming;
    const qsizetype start = r.lines.indexOf(module.port());
    ASSERT_GE(start, 0) << r.lines.join('\n').toStdString();
    EXPECT_EQ(r.lines.mid(start, 4), QStringList({module.port(), header, pleaseWait, pleaseWait}));
    ASSERT_GE(r.lines.size(), o.tail.size());
    const QStringList tail = r.lines.mid(r.lines.size() - o.tail.size());
    for (qsizetype i = 0; i < o.tail.size(); ++i)
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^") + o.tail[i] + QStringLiteral("$"))
                        .match(tail[i])
                        .hasMatch())
            << "line " << i << ": " << tail[i].toStdString() << " does not match " << o.tail[i].toStdString();
    EXPECT_EQ(r.lines.size() - start, 4 + o.tail.size()) << r.lines.join('\n').toStdString();
}

QString exactly(const QString& text) {
    return QRegularExpression::escape(text);
}

const QByteArray returnPhones = "[CONFIG]\r\nPASSWORD=4711\r\nRETURN_PHONES=1\r\n";
const QByteArray wrongPassword = "[CONFIG]\r\nPASSWORD=9999\r\n";
const QString wrongType =
    exactly(QStringLiteral("Błąd typu urządzenia lub urządzenie nie jest poprawnie podłączone."));
const QString oldFirmware = exactly(QStringLiteral(
    "BŁĄD: Zaznaczono opcję \"Oddzielne telefony na POWRÓT\" - zły firmware urządzenia (min. to 23)."));
const QString wrongPasswordLine = exactly(QStringLiteral("Hasło niepoprawne."));

INSTANTIATE_TEST_SUITE_P(
    Cli, ExchangeOutcome,
    ::testing::Values(
        Outcome{"ProgramSucceeds", {}, "program", {}, {exactly(healthy), exactly(finished)}, 0},
        Outcome{"ReadSucceeds", {}, "read", {}, {exactly(healthy), exactly(finished)}, 0},
        Outcome{"NoModule", {"--silent"}, "read", {}, {exactly(zeros), exactly(noAnswer)}, 1},
        Outcome{"WrongPlatform",
                {"--platform", "2"},
                "program",
                {},
                {wrongType, exactly(QStringLiteral("Platform:2 Soft:25 Cfg:0x99 Pwd1:0x00 Pwd2:0x0F"))},
                1},
        Outcome{"OldFirmwareReading",
                {"--firmware", "22"},
                "read",
                returnPhones,
                {oldFirmware, exactly(QStringLiteral("Platform:1 Soft:22 Cfg:0x99 Pwd1:0x00 Pwd2:0x0F"))},
                1},
        Outcome{"OldFirmwareWriting",
                {"--firmware", "22"},
                "program",
                returnPhones,
                {oldFirmware, exactly(QStringLiteral("Platform:1 Soft:22 Cfg:0x99 Pwd1:0x00 Pwd2:0x0F"))},
                1},
        Outcome{
            "OldFirmwareWithoutReturnPhones",
            {"--firmware", "22"},
            "program",
            {},
            {exactly(QStringLiteral("Platform:1 Soft:22 Cfg:0x99 Pwd1:0x00 Pwd2:0x0F")), exactly(finished)},
            0},
        Outcome{"EmptyModuleCannotBeRead",
                {"--empty"},
                "read",
                {},
                {exactly(QStringLiteral("Pusta konfiguracja modułu - nie można jej odczytać !")),
                 exactly(QStringLiteral(
                     "Podpowiedź: Moduł należy najpierw zaprogramować, by mógł być odczytywany.")),
                 exactly(QStringLiteral("Platform:1 Soft:25 Cfg:0x00 Pwd1:0x00 Pwd2:0x0F"))},
                1},
        Outcome{
            "EmptyModuleCanBeProgrammed",
            {"--empty"},
            "program",
            {},
            {exactly(QStringLiteral("Platform:1 Soft:25 Cfg:0x00 Pwd1:0x00 Pwd2:0x0F")), exactly(finished)},
            0},
        Outcome{"WrongPassword",
                {},
                "read",
                wrongPassword,
                {wrongPasswordLine,
                 QStringLiteral("Platform:1 Soft:25 Cfg:0x99 Pwd1:0x00 Pwd2:0x(?!0F)[0-9A-F]{2}")},
                1},
        // Without an unlock reply the platform byte stands in for it.
        Outcome{
            "NoUnlockReply",
            {"--no-unlock-reply", "--status-every", "0"},
            "program",
            {},
            {wrongPasswordLine, exactly(QStringLiteral("Platform:1 Soft:25 Cfg:0x99 Pwd1:0x00 Pwd2:0x01"))},
            1},
        Outcome{"WrongEcho",
                {"--wrong-echo-at", "17"},
                "program",
                {},
                {exactly(QStringLiteral("Błąd transmisji - spróbuj jeszcze raz.")) +
                     QStringLiteral(" \\[\\d+!=\\d+\\]"),
                 exactly(healthy)},
                1},
        // A module that restarts mid-stream goes back to its status lines: their bytes are not configuration.
        Outcome{"RestartWhileReading",
                {"--restart-at", "100"},
                "read",
                {},
                {exactly(QStringLiteral("Błąd transmisji - spróbuj jeszcze raz. [nadmiarowe bajty]")),
                 exactly(healthy)},
                1},
        Outcome{"RestartWhileProgramming",
                {"--restart-at", "100"},
                "program",
                {},
                {exactly(QStringLiteral("Błąd transmisji - spróbuj jeszcze raz. [nadmiarowe bajty]")),
                 exactly(healthy)},
                1},
        Outcome{
            "StallWhileReading", {"--stall-at", "300"}, "read", {}, {exactly(healthy), exactly(noAnswer)}, 1},
        Outcome{"GarbageAroundTheAnnouncement",
                {"--garbage"},
                "read",
                {},
                {exactly(healthy), exactly(finished)},
                0},
        // Four bytes and no more are taken for the announcement when the time runs out, whatever their
        // spacing; by then the module no longer waits for the unlock command, and its platform byte stands
        // for the reply.
        Outcome{
            "AnnouncementTooFast",
            {"--announce-gap", "100", "--status-every", "0"},
            "read",
            {},
            {wrongPasswordLine, exactly(QStringLiteral("Platform:1 Soft:25 Cfg:0x99 Pwd1:0x00 Pwd2:0x01"))},
            1,
            false},
        Outcome{"NoiseBeyondTheReceiveTable",
                {"--noise", "2500"},
                "read",
                {},
                {exactly(zeros), exactly(noAnswer)},
                1}),
    [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

QStringList imageOf(const QString& file) {
    const Result r = cli({QStringLiteral("image"), file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.lines;
}

TEST(DeviceCli, ProgramThenReadGivesBackTheConfiguration) {
    // A new module: no configuration and no password yet.
    ModuleSim module;
    ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--empty")}));
    const Result programmed =
        cli({QStringLiteral("program"), office, QStringLiteral("--port"), module.port()});
    ASSERT_EQ(programmed.exitCode, 0) << programmed.lines.join('\n').toStdString();
    EXPECT_EQ(module.dump(), imageOf(office));

    // The reader's editor starts with the same password and nothing else of the file.
    const QString out = dataFile(QStringLiteral("read.zkl"), {});
    const QString password = dataFile(QStringLiteral("password.zkl"), "[CONFIG]\r\nPASSWORD=4711\r\n");
    const Result read = cli({QStringLiteral("read"), QStringLiteral("--port"), module.port(),
                             QStringLiteral("-o"), out, password});
    ASSERT_EQ(read.exitCode, 0) << read.lines.join('\n').toStdString();
    EXPECT_EQ(read.lines.last(), finished);
    EXPECT_EQ(imageOf(out), imageOf(office));
}

TEST(DeviceCli, OnlyAWholeReadLandsInAFile) {
    ModuleSim module;
    ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--config"), office,
                                                  QStringLiteral("--drop-at"), QStringLiteral("200")}));
    const QString out = QDir::temp().filePath(
        QStringLiteral("zkprog-partial-%1.zkl").arg(QCoreApplication::applicationPid()));
    QFile::remove(out);
    const Result r = cli(
        {QStringLiteral("read"), office, QStringLiteral("--port"), module.port(), QStringLiteral("-o"), out});
    // The dropped connection ends the command at once with its message, not after the waits of 310 bytes.
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Błąd otwarcia portu komunikacyjnego ") + module.port()))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("ReadFile function failed"))) << r.err.toStdString();
    EXPECT_EQ(r.lines.last(), pleaseWait);
    EXPECT_FALSE(QFile::exists(out));
}

// Whatever a module holds, reading it into a file never crashes, and every value that will not read back as
// written is named in the log.
TEST(DeviceCli, ReadingArbitraryModuleContents) {
    for (const char* seed : {"1", "7", "42"}) {
        ModuleSim module;
        ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--random"), QLatin1String(seed)}));
        const QString out = dataFile(QStringLiteral("random-%1.zkl").arg(QLatin1String(seed)), {});
        const Result r =
            cli({QStringLiteral("read"), QStringLiteral("--port"), module.port(), QStringLiteral("-o"), out});
        EXPECT_FALSE(r.crashed);
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile written(out);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray content = written.readAll();
        for (const QString& line : r.lines) {
            const auto match =
                QRegularExpression(QStringLiteral("^Uwaga: (?:znaki końca wiersza w polu|pole) ([A-Z_0-9.]+) "
                                                  "(?:zapisano|po otwarciu)"))
                    .match(line);
            if (match.hasMatch()) {
                EXPECT_TRUE(content.contains("\r\n" + match.captured(1).toLatin1() + '='))
                    << line.toStdString();
            }
            // A value that reads back otherwise than written comes only from the reader's fixed rules for
            // the system inputs: any other such notice would hide a value the writer got wrong.
            static const QRegularExpression readsBackOtherwise(
                QStringLiteral("^Uwaga: pole (\\S+) po otwarciu "));
            static const QRegularExpression fixedByTheReader(QStringLiteral(
                "^(INPUT_NO\\.[1-4]|INPUT_NC\\.[1-4]|INPUT_DEAF_TIME\\.[134]|INPUT_RESET\\.[14]|"
                "ZONE_MASK1\\.6)$"));
            const auto otherwise = readsBackOtherwise.match(line);
            if (otherwise.hasMatch()) {
                EXPECT_TRUE(fixedByTheReader.match(otherwise.captured(1)).hasMatch()) << line.toStdString();
            }
        }
        EXPECT_TRUE(content.contains("[OTHER]"));
        const Result image = cli({QStringLiteral("image"), out});
        EXPECT_FALSE(image.crashed);
    }
}

// The bytes of a hex dump's lines (offsets 0 to 509).
QByteArray bytesOf(const QStringList& dump) {
    QByteArray bytes;
    for (const QString& line : dump.mid(1))
        for (const QString& hex : line.mid(5, 16 * 3).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            bytes.append(static_cast<char>(hex.toInt(nullptr, 16)));
    return bytes.left(510);
}

// A module with values no editor writes, read into a file and programmed back from it: the module is as it
// was, except the fields the Read said saving would change, which take what the editor showed.
TEST(DeviceCli, ReadIntoAFileThenProgramKeepsWhatTheFileCanHold) {
    QByteArray held = bytesOf(imageOf(office));
    held[16] = char(0xFE); // TEST_PERIOD out of its list: a file keeps it as a number
    held[508] = 12;        // SUBSYSTEM above 9: the same
    held[78] = char(0xFF); // OUTPUT_TYPE.1 above 3: no file line holds it
    held[11] = 0x5A;       // a reserved byte: no file line holds it
    held[21] = 7;          // ZONE1_DELAY between the list's steps of 5
    ModuleSim module;
    ASSERT_TRUE(module.startHolding(held, banner));

    const QString out = dataFile(QStringLiteral("kept.zkl"), {});
    const Result read = cli(
        {QStringLiteral("read"), office, QStringLiteral("--port"), module.port(), QStringLiteral("-o"), out});
    ASSERT_EQ(read.exitCode, 0) << read.lines.join('\n').toStdString();
    const QStringList notices = read.lines.filter(QRegularExpression(QStringLiteral("^Uwaga: ")));
    const QString savingChanges = QStringLiteral(" Zapis do pliku zmieni to pole.");
    EXPECT_EQ(
        notices,
        QStringList({
            "Uwaga: pole TEST_PERIOD ma w module wartość FE, edytor pokazuje (nic); wartość z modułu "
            "zostaje zachowana.",
            "Uwaga: pole SUBSYSTEM ma w module wartość 0C, edytor pokazuje 9; wartość z modułu zostaje "
            "zachowana.",
            "Uwaga: pole ZONE1_DELAY ma w module wartość 07, edytor pokazuje 5; wartość z modułu zostaje "
            "zachowana." +
                savingChanges,
            "Uwaga: pole OUTPUT_TYPE.1 ma w module wartość FF, edytor pokazuje 1; wartość z modułu "
            "zostaje zachowana." +
                savingChanges,
            "Uwaga: pole RESERVED_11 ma w module wartość 5A00, edytor pokazuje 0000; wartość z modułu "
            "zostaje zachowana." +
                savingChanges,
        }))
        << read.lines.join('\n').toStdString();

    const Result programmed = cli({QStringLiteral("program"), out, QStringLiteral("--port"), module.port()});
    ASSERT_EQ(programmed.exitCode, 0) << programmed.lines.join('\n').toStdString();
    QByteArray expected = held;
    expected[78] = 1; // the mode the editor showed (the example file's)
    expected[11] = 0; // a fresh editor's
    expected[21] = 5; // the step the editor showed
    EXPECT_EQ(bytesOf(module.dump()).toHex(' ').toStdString(), expected.toHex(' ').toStdString());
}

TEST(DeviceCli, DeletePasswordResetAndTheirRefusals) {
    ModuleSim module;
    ASSERT_TRUE(module.start(banner));

    const Result unconfirmed =
        cli({QStringLiteral("delete-password"), QStringLiteral("--port"), module.port()});
    EXPECT_EQ(unconfirmed.exitCode, 2);
    EXPECT_TRUE(unconfirmed.err.contains(QStringLiteral("--yes")));
    EXPECT_TRUE(unconfirmed.lines.isEmpty());

    const Result reset = cli({QStringLiteral("reset"), QStringLiteral("--port"), module.port()});
    EXPECT_EQ(reset.exitCode, 0) << reset.err.toStdString();
    EXPECT_TRUE(reset.lines.isEmpty());

    const Result deleted = cli({QStringLiteral("delete-password"), QStringLiteral("--port"), module.port(),
                                QStringLiteral("--yes")});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    EXPECT_EQ(deleted.lines,
              QStringList({module.port(), QStringLiteral("[ Kasowanie konfiguracji i hasła z urządzenia ]"),
                           pleaseWait, QStringLiteral("Hasło zostało skasowane !")}));
    // The command ends as soon as its byte is written: the module's own report says when it has taken it.
    ASSERT_TRUE(module.waitForLog(QStringLiteral("delete command: password and configuration deleted")));
    const QStringList held = module.dump();
    ASSERT_EQ(held.size(), 33);
    EXPECT_TRUE(held[1].startsWith(QStringLiteral("   0 00 00 00 00 00 00 00 00 ")));

    const Result read = cli({QStringLiteral("read"), office, QStringLiteral("--port"), module.port()});
    EXPECT_EQ(read.exitCode, 1);
    EXPECT_TRUE(read.lines.contains(QStringLiteral("Pusta konfiguracja modułu - nie można jej odczytać !")));
}

// The module's announcement comes during the pause after the reset and is purged unread: the trace shows its
// bytes as they came, then the purge that dropped them.
TEST(DeviceCli, TheTraceShowsBytesAPurgeDrops) {
    ModuleSim module;
    ASSERT_TRUE(module.start());
    const QString trace = dataFile(QStringLiteral("delete-trace.txt"), {});
    const Result r = cli({QStringLiteral("delete-password"), QStringLiteral("--port"), module.port(),
                          QStringLiteral("--yes"), QStringLiteral("--trace"), trace});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile file(trace);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QStringList events;
    // Each line: the seconds since the start, then what happened.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')))
        events << line.trimmed().section(QLatin1Char(' '), 1);
    const qsizetype pulseEnd = events.lastIndexOf(QStringLiteral("RTS off"));
    ASSERT_GE(pulseEnd, 0);
    EXPECT_EQ(
        events.mid(pulseEnd + 1, 5),
        QStringList({QStringLiteral("RX 01"), QStringLiteral("RX 19"), QStringLiteral("RX 99"),
                     QStringLiteral("RX 00"), QStringLiteral("PURGE in out: 4 received bytes dropped")}))
        << events.join('\n').toStdString();
}

// The events of a trace file, each line checked for its form: the seconds since the start to the microsecond,
// right-aligned, then what happened.
QStringList traceEvents(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    static const QRegularExpression form(QStringLiteral("^ *\\d+\\.\\d{6} (\\S.*)$"));
    QStringList events;
    for (const QString& line :
         QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const auto match = form.match(line);
        EXPECT_TRUE(match.hasMatch()) << line.toStdString();
        events << match.captured(1);
    }
    return events;
}

// --trace on each device command: the line as it went, the waits that ran out, and every exchange ending with
// the module's reset (purge, RTS on, RTS off) before the port closes, whether it succeeded or not.
TEST(DeviceCli, TraceFilesOfTheDeviceCommands) {
    const QStringList finalReset{QStringLiteral("RTS on"), QStringLiteral("RTS off"),
                                 QStringLiteral("CLOSE")};
    const struct {
        const char* name;
        QStringList module;
        QStringList arguments;
        int exitCode;
        QString lastLine;
        QString timeout; // a time-out the trace must show; empty: none may show
    } cases[] = {
        {"read", {QStringLiteral("--config"), office}, {QStringLiteral("read"), office}, 0, finished, {}},
        {"read without a module",
         {QStringLiteral("--silent")},
         {QStringLiteral("read"), office},
         1,
         noAnswer,
         QStringLiteral("TIMEOUT announcement")},
        {"program stalled",
         {QStringLiteral("--config"), office, QStringLiteral("--stall-at"), QStringLiteral("20")},
         {QStringLiteral("program"), office},
         1,
         noAnswer,
         QStringLiteral("TIMEOUT configuration byte")},
        {"delete-password without a module",
         {QStringLiteral("--silent")},
         {QStringLiteral("delete-password"), QStringLiteral("--yes")},
         1,
         noAnswer,
         QStringLiteral("TIMEOUT waiting for a chunk")},
        {"reset", {}, {QStringLiteral("reset")}, 0, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleSim module;
        ASSERT_TRUE(module.start(banner + c.module));
        const QString trace = dataFile(QStringLiteral("trace-%1.txt").arg(QLatin1String(c.name)), {});
        const Result r = cli(c.arguments + QStringList{QStringLiteral("--port"), module.port(),
                                                       QStringLiteral("--trace"), trace});
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_EQ(r.lines.isEmpty() ? QString() : r.lines.last(), c.lastLine)
            << r.lines.join('\n').toStdString();
        const QStringList events = traceEvents(trace);
        ASSERT_GE(events.size(), 5) << events.join('\n').toStdString();
        EXPECT_TRUE(
            QRegularExpression(
                QStringLiteral("^# line trace started \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3}$"))
                .match(events.first())
                .hasMatch())
            << events.first().toStdString();
        EXPECT_EQ(events.value(1), QStringLiteral("OPEN ") + module.port());
        const QStringList timeouts = events.filter(QRegularExpression(QStringLiteral("^TIMEOUT ")));
        if (c.timeout.isEmpty()) {
            EXPECT_TRUE(timeouts.isEmpty()) << timeouts.join('\n').toStdString();
        } else {
            EXPECT_TRUE(timeouts.contains(c.timeout)) << events.join('\n').toStdString();
        }
        if (QLatin1String(c.name) == QLatin1String("delete-password without a module")) {
            // Nothing at all was sent, the delete command least of all.
            EXPECT_TRUE(events.filter(QRegularExpression(QStringLiteral("^TX "))).isEmpty())
                << events.join('\n').toStdString();
            EXPECT_EQ(events.last(), QStringLiteral("CLOSE"));
        } else {
            EXPECT_EQ(events.mid(events.size() - 3), finalReset) << events.join('\n').toStdString();
            EXPECT_TRUE(events[events.size() - 4].startsWith(QStringLiteral("PURGE in out")))
                << events.join('\n').toStdString();
            // A module that is switched on saw every pulse, the final one too.
            if (!c.module.contains(QStringLiteral("--silent"))) {
                EXPECT_TRUE(module.waitForLog(QStringLiteral("RTS dropped: booting"),
                                              events.count(QStringLiteral("RTS off"))))
                    << module.log().join('\n').toStdString();
            }
        }
    }
}

// The unlock command carries the password field as it is: with an empty field, the command byte alone ("U"
// to program, 0x0F to read), as the module's own log shows what it took.
TEST(DeviceCli, AnEmptyPasswordSendsTheUnlockCommandAlone) {
    ModuleSim module;
    ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--empty")}));
    const QString noPassword = dataFile(QStringLiteral("no-password.zkl"), "[CONFIG]\r\nPASSWORD=\r\n");
    const struct {
        const char* command;
        QString unlock;
    } cases[] = {
        {"program", QStringLiteral("unlock for writing with password \"\" accepted")},
        {"read", QStringLiteral("unlock for reading with password \"\" accepted")},
    };
    for (const auto& c : cases) {
        const Result r = cli({QLatin1String(c.command), noPassword, QStringLiteral("--port"), module.port()});
        EXPECT_EQ(r.exitCode, 0) << c.command << ": " << r.lines.join('\n').toStdString();
        EXPECT_TRUE(module.waitForLog(c.unlock)) << module.log().join('\n').toStdString();
    }
}

// Without --yes on a terminal the question is asked there, and only a yes deletes.
TEST(DeviceCli, DeletePasswordAsksOnATerminal) {
    const QString question =
        QStringLiteral("Pytanie: Ta opcja kasuje także konfigurację modułu - czy kontynuować ? [t/N] ");
    const struct {
        const char* answer;
        int exitCode;
        bool deleted;
    } cases[] = {{"t\n", 0, true}, {"n\n", 1, false}, {"\n", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        ModuleSim module;
        ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--config"), office}));
        PseudoTerminal terminal;
        QProcess process;
        process.setProcessEnvironment(cliEnvironment());
        // Standard input and standard error on the terminal, the log on standard output as always.
        process.setChildProcessModifier([slave = terminal.slave] {
            ::dup2(slave, STDIN_FILENO);
            ::dup2(slave, STDERR_FILENO);
        });
        process.start(QStringLiteral(ZKPROG_CLI),
                      {QStringLiteral("delete-password"), QStringLiteral("--port"), module.port()});
        const QByteArray asked = terminal.receiveUntil(question.toUtf8());
        EXPECT_TRUE(asked.endsWith(question.toUtf8())) << asked.toStdString();
        terminal.send(c.answer);
        const Result r = finish(process);
        EXPECT_EQ(r.exitCode, c.exitCode);
        if (c.deleted) {
            EXPECT_EQ(r.lines.last(), QStringLiteral("Hasło zostało skasowane !"));
            EXPECT_TRUE(
                module.waitForLog(QStringLiteral("delete command: password and configuration deleted")));
        } else {
            // Asked before the port was opened: the module never heard of this run.
            EXPECT_EQ(r.lines, QStringList{module.port()});
            EXPECT_TRUE(module.log().filter(QStringLiteral("client connected")).isEmpty())
                << module.log().join('\n').toStdString();
        }
    }
}

TEST(DeviceCli, PortsListsDevicePaths) {
    const Result r = cli({QStringLiteral("ports")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const QString& line : r.lines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("/dev/"))) << line.toStdString();
    EXPECT_EQ(cli({QStringLiteral("ports"), QStringLiteral("x")}).exitCode, 2);
}

// The log then ends with the port name (Reset logs nothing), and no exchange has begun.
TEST(DeviceCli, PortAndFieldErrorsComeBeforeAnyExchange) {
    const QString nowhere = QStringLiteral("rfc2217://127.0.0.1:1");
    const QString missing = QStringLiteral("/dev/zkprog-no-such-port");
    const QString badPhone = dataFile(QStringLiteral("bad.zkl"), "[CONFIG]\r\nPHONE.3=600 100\r\n");
    const QString badField = QStringLiteral("Pole PHONE.3: znak \" \" nie jest cyfrą.");
    const struct {
        QStringList arguments;
        int exitCode;
        QString message;
        QString lastLine;
    } cases[] = {
        {{QStringLiteral("read"), QStringLiteral("--port"), nowhere},
         2,
         QStringLiteral("Błąd otwarcia portu komunikacyjnego rfc2217://127.0.0.1:1"),
         nowhere},
        {{QStringLiteral("program"), office, QStringLiteral("--port"), nowhere},
         2,
         QStringLiteral("Błąd otwarcia portu rfc2217://127.0.0.1:1"),
         nowhere},
        {{QStringLiteral("reset"), QStringLiteral("--port"), missing},
         2,
         QStringLiteral("Unable to open com port (system error 2: No such file or directory)"),
         {}},
        // The field is named and the port is never opened: its error would follow otherwise.
        {{QStringLiteral("program"), badPhone, QStringLiteral("--port"), nowhere}, 1, badField, nowhere},
        {{QStringLiteral("read"), badPhone, QStringLiteral("--port"), nowhere}, 1, badField, nowhere},
        {{QStringLiteral("read")}, 2, QStringLiteral("needs --port"), {}},
        {{QStringLiteral("program"), QStringLiteral("--port"), nowhere},
         2,
         QStringLiteral("wrong number of files"),
         {}},
        {{QStringLiteral("reset"), QStringLiteral("--port"), nowhere, QStringLiteral("-o"),
          QStringLiteral("x.zkl")},
         2,
         QStringLiteral("takes no option"),
         {}},
    };
    for (const auto& c : cases) {
        const Result r = cli(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_EQ(r.lines.isEmpty() ? QString() : r.lines.last(), c.lastLine)
            << r.lines.join('\n').toStdString();
        EXPECT_FALSE(r.err.contains(QStringLiteral("Unable to open")) && c.exitCode == 1)
            << r.err.toStdString();
    }
}

TEST(DeviceCli, ListenUntilInterrupted) {
    ModuleSim module;
    ASSERT_TRUE(module.start({QStringLiteral("--status-every"), QStringLiteral("200")}));
    for (const bool inputs : {false, true}) {
        QProcess listener;
        listener.setProcessEnvironment(cliEnvironment());
        QStringList arguments{QStringLiteral("listen"), QStringLiteral("--port"), module.port(),
                              QStringLiteral("--echo")};
        if (inputs)
            arguments << QStringLiteral("--inputs");
        listener.start(QStringLiteral(ZKPROG_CLI), arguments);
        QString seen;
        for (int i = 0; i < 100 && seen.count(QLatin1Char('\n')) < 6; ++i) {
            listener.waitForReadyRead(100);
            seen += QString::fromUtf8(listener.readAllStandardOutput());
        }
        listener.terminate();
        const Result r = finish(listener);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        const QStringList lines =
            (seen + r.lines.join(QLatin1Char('\n'))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 4);
        for (const QString& line : lines)
            EXPECT_TRUE(!inputs || line.startsWith(QStringLiteral("ATT"))) << line.toStdString();
        EXPECT_EQ(lines.contains(QStringLiteral("ECHO OK")), !inputs);
        EXPECT_NE(lines.filter(QRegularExpression(QStringLiteral("^ATT"))).size(), 0);
    }
}

// A network serial port whose other end sends without a break and never a CR.
class FloodingServer {
public:
    FloodingServer() {
        server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            peer = server.nextPendingConnection();
            peer->write(telnetNegotiation(253, 44) + telnetNegotiation(251, 0) + telnetNegotiation(253, 0));
            QObject::connect(peer, &QTcpSocket::bytesWritten, [this] { flood(); });
            flood();
        });
    }
    QString port() const { return QStringLiteral("rfc2217://127.0.0.1:%1").arg(server.serverPort()); }
    qint64 sent = 0;

private:
    static QByteArray telnetNegotiation(int verb, int option) {
        return QByteArray{"\xFF"} + char(verb) + char(option);
    }
    void flood() {
        const QByteArray chunk(64 * 1024, 'x');
        while (peer->bytesToWrite() < 4 * chunk.size()) {
            peer->write(chunk);
            sent += chunk.size();
        }
    }
    QTcpServer server;
    QTcpSocket* peer = nullptr;
};

// Resident memory of a process, in KiB.
qint64 residentKiB(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const auto match = QRegularExpression(QStringLiteral("VmRSS:\\s+(\\d+) kB")).match(status.readAll());
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

TEST(DeviceCli, ListeningToAFloodKeepsItsLinesAndMemoryBounded) {
    // The server needs an event loop in this process.
    int argc = 1;
    char name[] = "cli_tests";
    char* argv[] = {name, nullptr};
    std::optional<QCoreApplication> app;
    if (!QCoreApplication::instance())
        app.emplace(argc, argv);
    FloodingServer server;
    QProcess listener;
    listener.setProcessEnvironment(cliEnvironment());
    listener.start(QStringLiteral(ZKPROG_CLI),
                   {QStringLiteral("listen"), QStringLiteral("--port"), server.port()});
    ASSERT_TRUE(listener.waitForStarted());
    QByteArray out;
    qint64 longest = 0;
    qint64 lines = 0;
    const auto takeLines = [&] {
        out += listener.readAllStandardOutput();
        qsizetype end = 0;
        while ((end = out.indexOf('\n')) >= 0) {
            longest = std::max<qint64>(longest, end);
            ++lines;
            out.remove(0, end + 1);
        }
    };
    qint64 resident = 0;
    QElapsedTimer running;
    running.start();
    // Long enough for tens of megabytes to pass on loopback.
    while (running.elapsed() < 4000 || server.sent < 32 * 1024 * 1024) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        takeLines();
        resident = std::max(resident, residentKiB(listener.processId()));
        if (running.elapsed() > 60000)
            break;
    }
    ::kill(static_cast<pid_t>(listener.processId()), SIGINT);
    const Result r = finish(listener);
    takeLines();
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_GE(server.sent, 32 * 1024 * 1024);
    EXPECT_GT(lines, 1000);
    EXPECT_EQ(longest, 4096);
    // The program's own size with the network port's 1 MiB of unread data, nowhere near what passed.
    EXPECT_LT(resident, 64 * 1024) << resident << " KiB";
}

TEST(DeviceCli, ListeningEndsWhenThePortGoesAway) {
    std::optional<ModuleSim> module(std::in_place);
    ASSERT_TRUE(module->start());
    QProcess listener;
    listener.setProcessEnvironment(cliEnvironment());
    listener.start(QStringLiteral(ZKPROG_CLI),
                   {QStringLiteral("listen"), QStringLiteral("--port"), module->port()});
    ASSERT_TRUE(listener.waitForReadyRead(10000)); // the first status line: the port is open
    module.reset();
    const Result r = finish(listener);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("ReadFile function failed"))) << r.err.toStdString();
}

} // namespace
