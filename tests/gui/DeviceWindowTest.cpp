// The device commands in the real window, against zkmodule-sim: what the user sees in the log and in message
// boxes, and a window that takes input again after every outcome.
#include "WindowHarness.h"

#include "tests/support/ModuleSim.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString office = QStringLiteral(ZKPROG_EXAMPLES "/office.zkl");
const QStringList banner{QStringLiteral("--boot-text"), QStringLiteral("ZK GSM boot")};

// A window whose settings name the port, with the example configuration opened.
struct Installer {
    // The lambda gets a directory and writes into it a ZKPROG.INI whose SETTINGS section names the
    // port. When service is set it also writes an empty svcmode.txt there. The example file is
    // then opened, so every test starts from the same editor contents.
    explicit Installer(const QString& port, bool service = false)
        : h([&](const QString& dir) {
              writeFile(dir + QStringLiteral("ZKPROG.INI"),
                        QStringLiteral("[SETTINGS]\r\nport=") + port + "\r\n");
              if (service)
                  writeFile(dir + QStringLiteral("svcmode.txt"), QString());
          }) {
        h.window->openFile(office);
    }

    // The log lines without their time stamps.
    QStringList log() const {
        QStringList texts;
        for (const QString& line : h.logLines())
            texts << line.mid(9);
        return texts;
    }
    // The texts of the message boxes shown so far, in the order they appeared. Captions and icons
    // are dropped.
    QStringList told() const {
        QStringList texts;
        for (const auto& shown : h.prompts.told)
            texts << shown.text;
        return texts;
    }
    // The window takes input again: a click on a check box changes it, and nothing shows work in progress.
    bool takesInput() const {
        auto* box = h.find<QCheckBox>(QStringLiteral("fTEST_ON_CLIP"));
        const bool before = box->isChecked();
        // The box is clicked twice, so the check leaves the editor as it found it. The first click
        // alone shows whether the window reacts.
        h.click(QStringLiteral("fTEST_ON_CLIP"));
        const bool changed = box->isChecked() != before;
        h.click(QStringLiteral("fTEST_ON_CLIP"));
        // All three conditions must hold. The box reacted, no override cursor is set, and the
        // progress bar is hidden.
        return changed && !QApplication::overrideCursor() &&
               !h.find<QProgressBar>(QStringLiteral("ProgressBar1"))->isVisible();
    }
    void menu(const char* item) const {
        // The log's actions are children of Memo1 and are looked up by object name, so item must
        // be that name, such as "Podsuch1".
        h.find<QPlainTextEdit>(QStringLiteral("Memo1"))->findChild<QAction*>(QLatin1String(item))->trigger();
    }

    WindowHarness h;
};

// Every value that a control the user can change holds. (A greyed control can show what the image holds
// there for another field: the return text of input 1 shows the tail of the server's name.)
QStringList controls(const EditorModel& e) {
    QStringList values;
    // Each entry becomes "name=value", for example "fTEST_ON_CLIP=1" for a checked box. Kinds not
    // listed here add nothing.
    for (const QString& name : e.controlNames()) {
        const Control& c = e.control(name);
        if (!c.enabled)
            continue;
        if (c.kind == ControlKind::Edit || c.kind == ControlKind::Cell)
            values << name + QLatin1Char('=') + c.text;
        else if (c.kind == ControlKind::List)
            values << name + QLatin1Char('=') + QString::number(c.index);
        else if (c.kind == ControlKind::Check || c.kind == ControlKind::Radio)
            values << name + QLatin1Char('=') + QString::number(c.checked);
        else if (c.kind == ControlKind::UpDown)
            values << name + QLatin1Char('=') + QString::number(c.position);
    }
    // Sorting makes two snapshots comparable entry by entry, whatever order controlNames() gives.
    values.sort();
    return values;
}

TEST(DeviceWindow, ProgramThenReadGivesBackEveryControl) {
    ModuleSim module;
    // "--empty" is added to the boot banner, so the sim module starts with nothing configured.
    // Whatever it holds after ToolButton9 came from the window.
    ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--empty")}));
    Installer i(module.port());
    // The snapshot is taken right after the example file opens. It is the reference the read-back
    // must reproduce.
    const QStringList opened = controls(i.h.program->editor);

    i.h.click(QStringLiteral("ToolButton9"));
    EXPECT_EQ(i.log().last(), QStringLiteral("Transmisja zakończona pomyślnie."));
    EXPECT_TRUE(i.takesInput());

    // The editor changed after programming; reading brings back what the module holds.
    i.h.program->editor.setText(QStringLiteral("fOBJECT"), QStringLiteral("9999"));
    // Three controls of three kinds are changed (an edit, a phone row and a check box), so a read
    // that skipped any kind would show a difference.
    i.h.program->editor.setText(ControlName::row("fPHONE", 2), QStringLiteral("111"));
    i.h.program->editor.setChecked(QStringLiteral("fTEST_ON_CLIP"),
                                   !i.h.program->editor.checked(QStringLiteral("fTEST_ON_CLIP")));
    i.h.click(QStringLiteral("ToolButton8"));
    EXPECT_EQ(i.log().last(), QStringLiteral("Transmisja zakończona pomyślnie."));
    const QStringList read = controls(i.h.program->editor);
    QStringList differences;
    // Pairs are compared only up to the shorter list, and the sizes are checked on their own
    // below. One missing entry therefore shifts every later pair and shows up as many differences.
    for (qsizetype k = 0; k < read.size() && k < opened.size(); ++k)
        if (read[k] != opened[k])
            differences << opened[k] + QStringLiteral(" read back as ") + read[k];
    EXPECT_EQ(read.size(), opened.size());
    EXPECT_TRUE(differences.isEmpty()) << differences.join(QStringLiteral("; ")).toStdString();
    // The model holding the value is not enough: the line edit on screen must show the same text
    // after the read.
    EXPECT_EQ(i.h.find<QLineEdit>(QStringLiteral("fOBJECT"))->text(),
              i.h.program->editor.text(QStringLiteral("fOBJECT")));
    // A successful program and read show no message box at all.
    EXPECT_TRUE(i.h.prompts.told.empty());
}

// A module holding values no editor writes, read into the window and programmed back untouched: the module
// is as it was, and the log named each value the window cannot show, once.
TEST(DeviceWindow, ReadThenProgramGivesAnOddModuleBackByteForByte) {
    // The 510-byte image is all 0xFF apart from the bytes set below.
    QByteArray held(510, char(0xFF));
    held[0] = char(0x99);
    held.replace(1, 4, "4711"); // the example file's password
    held[5] = 0x1B;             // PIN nibbles that are no digits
    held[6] = char(0xC2);
    held[79] = char(0xFA); // output 2 above the last mode
    ModuleSim module;
    ASSERT_TRUE(module.startHolding(held, banner));
    const QStringList before = module.dump();
    Installer i(module.port());

    i.h.click(QStringLiteral("ToolButton8"));
    ASSERT_TRUE(i.log().contains(QStringLiteral("Transmisja zakończona pomyślnie.")))
        << i.log().join('\n').toStdString();
    // Only the notice lines are kept. For each of them, section(' ', 2, 2) takes the third
    // space-separated word. In "Uwaga: pole PIN ma ..." that word is "PIN".
    const QStringList notices = i.log().filter(QRegularExpression(QStringLiteral("^Uwaga: pole ")));
    QStringList named;
    for (const QString& line : notices)
        named << line.section(QLatin1Char(' '), 2, 2);
    // removeDuplicates() returns how many entries it dropped. Zero means no field was named twice.
    EXPECT_EQ(named.removeDuplicates(), 0);
    for (const char* key : {"PIN", "OUTPUT_TYPE.2", "TEST_PERIOD", "SUBSYSTEM"})
        EXPECT_TRUE(named.contains(QLatin1String(key))) << key;
    EXPECT_TRUE(notices.contains(
        QStringLiteral("Uwaga: pole PIN ma w module wartość 1BC2, edytor pokazuje 1;2; "
                       "wartość z modułu zostaje zachowana. Zapis do pliku zmieni to pole.")));

    i.h.click(QStringLiteral("ToolButton9"));
    EXPECT_EQ(i.log().last(), QStringLiteral("Transmisja zakończona pomyślnie."));
    // Programming after the read must write back exactly what was read, so the sim's dump matches
    // the one taken before the window connected.
    EXPECT_EQ(module.dump(), before);
}

TEST(DeviceWindow, TheLineTraceSwitchInServiceMode) {
    ModuleSim module;
    // A status period of 0 is passed to the sim. The echo reply can then be checked on its own
    // with qWaitFor below.
    ASSERT_TRUE(module.start({QStringLiteral("--status-every"), QStringLiteral("0")}));
    // The trace action is looked up only in service mode, so the Installer writes svcmode.txt
    // here.
    Installer i(module.port(), true);
    auto* trace =
        i.h.find<QPlainTextEdit>(QStringLiteral("Memo1"))->findChild<QAction*>(QStringLiteral("LineTrace1"));
    ASSERT_NE(trace, nullptr);
    trace->trigger();
    const QString prefix = QStringLiteral("Zapis przebiegu linii: ");
    ASSERT_TRUE(i.log().last().startsWith(prefix));
    // The first trigger switches tracing on and logs the prefix followed by the file path. The
    // path is everything after the prefix.
    const QString path = i.log().last().mid(prefix.size());

    i.menu("Podsuch1");
    i.h.click(QStringLiteral("echo"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return i.log().contains(QStringLiteral("ECHO OK")); }, 10000));
    // Support watches the file while it grows: every line is in it as soon as it happens.
    const QString written = readFile(path);
    // The second trigger switches tracing off. The file was read before this, while tracing was
    // still on.
    trace->trigger();
    EXPECT_EQ(i.log().last(), QStringLiteral("Zapis przebiegu linii wyłączony."));
    EXPECT_TRUE(written.contains(QStringLiteral(" TX 45 43 48 4F 0D\n"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral(" RX 45 43 48 4F 20 4F 4B"))) << written.toStdString();
}

// One row of what the user sees: the module, what the user does, then the log's last lines and the message
// boxes shown.
struct Row {
    const char* name;
    // Extra command-line options for the sim, appended after the banner and the example
    // configuration.
    QStringList module;
    std::function<void(Installer&)> act;
    // The last lines the log must end with. "PORT" stands for whatever port the row ends up using.
    QStringList logTail;
    QStringList told;
    bool present = true; // false: no module at all, a port nobody listens on
};

// Gives gtest the row's name to print, instead of a byte dump of the struct.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

class DeviceWindowRow : public ::testing::TestWithParam<Row> {};

TEST_P(DeviceWindowRow, ShowsItsOutcomeAndTakesInputAgain) {
    const Row& row = GetParam();
    ModuleSim module;
    if (row.present) {
        // Every present module boots with the example file as its configuration, plus the row's
        // own options.
        ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--config"), office} + row.module));
    }
    // Port 1 on the local host is used for an absent module. Opening it is expected to fail.
    const QString port = row.present ? module.port() : QStringLiteral("rfc2217://127.0.0.1:1");
    Installer i(port, true);
    row.act(i);

    QStringList tail = row.logTail;
    // The port is only known at run time, so "PORT" in the expected texts is replaced before
    // comparing.
    tail.replaceInStrings(QStringLiteral("PORT"), port);
    QStringList told = row.told;
    told.replaceInStrings(QStringLiteral("PORT"), port);
    const QStringList log = i.log();
    ASSERT_GE(log.size(), tail.size());
    // Only the tail is compared. An empty tail takes zero lines and always matches, so such rows
    // rely on the message boxes and takesInput().
    EXPECT_EQ(log.mid(log.size() - tail.size()), tail) << log.join('\n').toStdString();
    // The message boxes are compared in full and in order. A row with no told entry demands that
    // none appeared.
    EXPECT_EQ(i.told(), told);
    EXPECT_TRUE(i.takesInput());
}

// The status line of an all-zero reply. NoAnswer expects it before the no-answer line.
const QString zeros = QStringLiteral("Platform:0 Soft:0 Cfg:0x00 Pwd1:0x00 Pwd2:0x00");
const QString healthy = QStringLiteral("Platform:1 Soft:25 Cfg:0x99 Pwd1:0x00 Pwd2:0x0F");
// The wait line appears twice in the read tails, once for each time the window logs it.
const QString wait = QStringLiteral("Proszę czekać…");

INSTANTIATE_TEST_SUITE_P(
    Window, DeviceWindowRow,
    ::testing::Values(
        Row{"OpenFailure",
            {},
            [](Installer& i) { i.h.click(QStringLiteral("ToolButton8")); },
            {QStringLiteral("PORT")},
            {QStringLiteral("Błąd otwarcia portu komunikacyjnego PORT")},
            false},
        Row{"BadDigitField",
            {QStringLiteral("--status-every"), QStringLiteral("0")},
            [](Installer& i) {
                // Row 3 gets a space between digits. The window must name the field and the
                // character in a box, and log nothing after the port line.
                i.h.program->editor.setText(ControlName::row("fPHONE", 3), QStringLiteral("600 100"));
                i.h.click(QStringLiteral("ToolButton9"));
            },
            {QStringLiteral("PORT")},
            {QStringLiteral("Pole PHONE.3: znak \" \" nie jest cyfrą.")}},
        Row{"NoAnswer",
            {QStringLiteral("--silent")},
            [](Installer& i) { i.h.click(QStringLiteral("ToolButton8")); },
            {QStringLiteral("[ Odczyt konfiguracji z urządzenia ]"), wait, wait, zeros,
             QStringLiteral("! Brak odpowiedzi modułu !")},
            {}},
        Row{"WrongPassword",
            {},
            [](Installer& i) {
                // The editor's password differs from the one the module booted with. Programming
                // ends with the password line and a status line.
                i.h.program->editor.setText(QStringLiteral("fPASSWORD"), QStringLiteral("9999"));
                i.h.click(QStringLiteral("ToolButton9"));
            },
            {QStringLiteral("Hasło niepoprawne."),
             QStringLiteral("Platform:1 Soft:25 Cfg:0x99 Pwd1:0x00 Pwd2:0x00")},
            {}},
        Row{"DroppedMidRead",
            {QStringLiteral("--drop-at"), QStringLiteral("200")},
            [](Installer& i) { i.h.click(QStringLiteral("ToolButton8")); },
            {QStringLiteral("PORT"), QStringLiteral("[ Odczyt konfiguracji z urządzenia ]"), wait, wait,
             QStringLiteral("ReadFile function failed (the connection to the network port was closed)")},
            {QStringLiteral("Błąd otwarcia portu komunikacyjnego PORT")}},
        Row{"DeletePasswordOk",
            {},
            [](Installer& i) {
                // Nothing is streamed: while it runs, the bar is a busy indicator without a count.
                auto* bar = i.h.find<QProgressBar>(QStringLiteral("ProgressBar1"));
                bool busyWithoutCount = false;
                // The timer only fires while the event loop runs. The check after the click passes
                // only if the click is still busy 3000 ms later.
                QTimer::singleShot(3000, bar, [&] {
                    // A progress bar with a maximum of 0 (and a minimum of 0) draws as a busy
                    // indicator. With its text hidden, no count shows.
                    busyWithoutCount = bar->isVisible() && bar->maximum() == 0 && !bar->isTextVisible();
                });
                i.h.click(QStringLiteral("ToolButton11"));
                EXPECT_TRUE(busyWithoutCount);
            },
            {QStringLiteral("PORT"), QStringLiteral("[ Kasowanie konfiguracji i hasła z urządzenia ]"), wait,
             QStringLiteral("Hasło zostało skasowane !")},
            {}},
        Row{"DeletePasswordCancel",
            {},
            [](Installer& i) {
                // Declining the confirmation leaves the log at the port line, with no box shown.
                i.h.prompts.answer = false;
                i.h.click(QStringLiteral("ToolButton11"));
            },
            {QStringLiteral("PORT")},
            {}},
        Row{"EchoWithoutListening",
            {},
            [](Installer& i) { i.h.click(QStringLiteral("echo")); },
            {},
            {QStringLiteral("WriteFile function failed (port not open)")}},
        Row{"ListenThenEcho",
            {QStringLiteral("--status-every"), QStringLiteral("0")},
            [](Installer& i) {
                // Listening starts before the echo; the row above shows an echo without it fails
                // with a write error.
                i.menu("Podsuch1");
                i.h.click(QStringLiteral("echo"));
                EXPECT_TRUE(
                    QTest::qWaitFor([&] { return i.log().contains(QStringLiteral("ECHO OK")); }, 10000));
                // Listening is switched off after the reply. Since "ECHO OK" must still be the
                // last line, switching off logs nothing.
                i.menu("Wyczpoduchiwanie1");
            },
            {QStringLiteral("ECHO OK")},
            {}}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.name); });

} // namespace
