// The start-up sequence, the window's structure and service mode, as the installer meets them.

#include "WindowHarness.h"

#include "app/Tuwin.h"
#include "app/widgets/ElidedLabel.h"
#include "config/EditorModel.h"
#include "link/PortChoice.h"
#include "tests/support/ChildProcess.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d (.*)$"));

QString withoutStamp(const QString& line) {
    const QRegularExpressionMatch match = stamped.match(line);
    return match.hasMatch() ? match.captured(1) : QStringLiteral("<no time stamp> ") + line;
}

} // namespace

TEST(StartUp, CaptionLogLinesAndPortLabelFollowTheSettingsFile) {
    // Without a stored name the start takes the machine's first USB adapter.
    const QList<PortInfo> machine{{"/dev/ttyS0", ""}, {"/dev/ttyUSB3", "FT232R USB UART (FTDI)"}};
    const struct {
        const char* settings; // nullptr: no settings file
        QList<PortInfo> ports;
        QString port;
    } cases[] = {
        {nullptr, machine, QStringLiteral("/dev/ttyUSB3")},
        {"[SETTINGS]\r\nport=COM7\r\n", machine, QStringLiteral("COM7")},
        {"[OTHER]\r\nport=COM9\r\n", machine, QStringLiteral("/dev/ttyUSB3")},
        {nullptr, {}, QStringLiteral("COM1")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        WindowHarness h(
            [&](const QString& dir) {
                if (c.settings)
                    writeFile(dir + QStringLiteral("ZKPROG.INI"), QLatin1String(c.settings));
            },
            [&] { return c.ports; });
        EXPECT_EQ(h.window->windowTitle(), QStringLiteral("ZK PROG 1.9 - [ new.zkl ]"));
        const QStringList lines = h.logLines();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(withoutStamp(lines[0]), QStringLiteral("Start aplikacji"));
        EXPECT_EQ(withoutStamp(lines[1]), c.port);

        auto* portLabel = h.find<ElidedLabel>(QStringLiteral("LabelPort"));
        EXPECT_EQ(portLabel->text(), QStringLiteral("????????"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return portLabel->fullText() == c.port; }, 10000));
        EXPECT_TRUE(c.port.endsWith(QString(portLabel->text()).remove(QChar(0x2026))));
    }
}

TEST(StartUp, WindowOpensAtItsDesignedSizeWithTheLogHiddenAndThePrivatePageInFront) {
    WindowHarness h;
    EXPECT_EQ(h.window->size(), QSize(743, 462));

    auto* memo = h.find<QPlainTextEdit>(QStringLiteral("Memo1"));
    EXPECT_FALSE(memo->isVisible());
    EXPECT_EQ(memo->geometry(), QRect(0, 40, 743, 422));
    // An enlarged window gives its room to the log view.
    h.window->resize(790, 560);
    EXPECT_TRUE(QTest::qWaitFor([&] { return memo->geometry() == QRect(0, 40, 790, 520); }, 10000))
        << memo->width() << "x" << memo->height();
    EXPECT_EQ(h.find<QTabWidget>(QStringLiteral("PageControl"))->currentWidget()->objectName(),
              QStringLiteral("TabPriv"));

    // Rows of the model in use are shown, the others wait hidden; the dependent controls start hidden. (A
    // page behind the one in front hides its widgets, so what counts is whether a widget itself is hidden.)
    for (const char* name :
         {"lblInput[10]", "fPHONE[10]", "fINPUT_DEAF_TIME[2]", "alarmCell[10][4]", "CENTRALKA_ON"})
        EXPECT_FALSE(h.find(QLatin1String(name))->isHidden()) << name;
    for (const char* name : {"lblInput[11]", "fPHONE[16]", "fINPUT_DEAF_TIME[1]", "fPHONE_RETURN[1]",
                             "fSMS_PHONE", "fKRN40Q_SMS_OFF", "EditPodsystem", "ZONE1", "OUTPUTS"})
        EXPECT_TRUE(h.find(QLatin1String(name))->isHidden()) << name;
}

TEST(StartUp, EveryEditorControlHasAWidgetOfItsName) {
    WindowHarness h;
    // The port settings window's captions belong to that window, which comes later.
    const QStringList elsewhere{QStringLiteral("settingsWindow"), QStringLiteral("btnSAve"),
                                QStringLiteral("btnCancel")};
    for (const QString& name : h.program->editor.controlNames()) {
        if (elsewhere.contains(name))
            continue;
        EXPECT_TRUE(name == QLatin1String("TForm1") || h.window->findChild<QWidget*>(name))
            << qPrintable(name);
    }
}

TEST(StartUp, ServiceModeFollowsTheMarkerFileAtStartOnly) {
    for (const bool marker : {false, true}) {
        SCOPED_TRACE(marker ? "with svcmode.txt" : "without svcmode.txt");
        WindowHarness h([&](const QString& dir) {
            if (marker)
                writeFile(dir + QStringLiteral("svcmode.txt"), QString());
        });
        EXPECT_EQ(h.window->serviceMode(), marker);
        for (const char* name : {"reset", "form2tab", "tab2form", "echo", "podsluch"})
            EXPECT_EQ(h.find(QLatin1String(name))->isVisibleTo(h.window.get()), marker) << name;
        EXPECT_FALSE(h.find(QStringLiteral("Button2"))->isVisibleTo(h.window.get()));

        // The log view's own items (copy, select all) stand in every mode; the service items follow them, and
        // the windows' items (the service console in service mode; the updater, the compare, the module
        // history, the print and its secrets choice always) come last.
        auto* menu =
            h.find<QPlainTextEdit>(QStringLiteral("Memo1"))->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->actions().size(), marker ? 2 + 1 + 5 + 1 + 6 : 2 + 1 + 5);
        if (!marker)
            continue;
        EXPECT_TRUE(menu->actions().at(2)->isSeparator());
        QStringList items;
        for (QAction* item : menu->actions().mid(3, 5)) {
            items << item->text();
            EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        }
        EXPECT_EQ(items, (QStringList{QStringLiteral("Podsłuch"), QStringLiteral("EEP jako HEX"),
                                      QStringLiteral("Stany wejść"), QStringLiteral("Wyłącz podsłuchiwanie"),
                                      QStringLiteral("Zapis przebiegu linii")}));

        // Removing the marker while the program runs changes nothing.
        QFile::remove(h.home.filePath(QStringLiteral("svcmode.txt")));
        EXPECT_TRUE(h.find(QStringLiteral("form2tab"))->isVisibleTo(h.window.get()));
    }
}

TEST(StartUp, ToolbarCommandsAreThere) {
    WindowHarness h;
    for (const char* name : {"ToolButton1", "ToolButton2", "ToolButton4", "ToolButton8", "ToolButton9",
                             "ToolButton11", "ToolButton6", "ToolButton14", "ToolButton12"})
        EXPECT_TRUE(h.find(QLatin1String(name))->isEnabled()) << name;
    EXPECT_TRUE(h.find<QAbstractButton>(QStringLiteral("ToolButton6"))
                    ->toolTip()
                    .startsWith(QStringLiteral("Reset urządzenia")));
}

TEST(StartUp, WithoutADisplayTheProgramSaysWhatToDoAndEndsWithStatusTwo) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(variable));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZKPROG_BINARY), {});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 2);
    const QStringList lines =
        QString::fromLocal8Bit(program.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("QT_QPA_PLATFORM=offscreen")));
    EXPECT_TRUE(lines[0].contains(QStringLiteral("desktop")));
}

TEST(StartUp, VersionIsAnsweredWithoutADisplay) {
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QLatin1String(variable));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZKPROG_BINARY), {QStringLiteral("--version")});
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(program.readAllStandardOutput(), QByteArray("zkprog 1.9\n"));
}

// The real program started with a file name, as the desktop's "open with" starts it: the file is opened (a
// value only the file can give is noticed in the log), and a missing file is said so in the log.
TEST(StartUp, AFileNamedOnTheCommandLineIsOpened) {
    // Each line of the log file, ended by CR LF: the date and the time, then the entry.
    const QString stampedInTheFile = QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ");
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("named.zkl"));
    writeFile(file, QStringLiteral("[CONFIG]\r\nTEST_PERIOD=254\r\n"));
    const struct {
        QString path;
        QRegularExpression expected; // the log line that shows the outcome
    } cases[] = {
        {file, QRegularExpression(stampedInTheFile + QStringLiteral("Uwaga: pole TEST_PERIOD "))},
        {home.filePath(QStringLiteral("missing.zkl")),
         QRegularExpression(stampedInTheFile + QStringLiteral("Błąd otwarcia konfiguracji z pliku\\.$"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QTemporaryDir state;
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        environment.insert(QStringLiteral("ZKPROG_HOME"), home.path());
        environment.insert(QStringLiteral("XDG_STATE_HOME"), state.path());
        environment.remove(QStringLiteral("ZKPROG_EXIT_WHEN_SHOWN"));
        program.setProcessEnvironment(environment);
        endWithParent(program);
        program.start(QStringLiteral(ZKPROG_BINARY), {c.path});
        const QString logFile = state.filePath(QStringLiteral("zkprog/zkl.txt"));
        QStringList lines;
        const bool shown = QTest::qWaitFor(
            [&] {
                QFile log(logFile);
                lines = log.open(QIODevice::ReadOnly)
                            ? QString::fromUtf8(log.readAll()).split(QStringLiteral("\r\n"))
                            : QStringList();
                return !lines.filter(c.expected).isEmpty() || program.state() == QProcess::NotRunning;
            },
            30000);
        EXPECT_TRUE(shown && !lines.filter(c.expected).isEmpty()) << lines.join('\n').toStdString();
        EXPECT_FALSE(lines.filter(QStringLiteral("Otwarto: ") + c.path).isEmpty())
            << lines.join('\n').toStdString();
        endChildProcess(program);
    }
}

TEST(StartUp, AuxiliaryLogWindowTakesInputFromTheOtherWindowsWhileShown) {
    WindowHarness h;
    Tuwin uwin(h.window.get());
    EXPECT_EQ(uwin.windowTitle(), QStringLiteral("VELT Logger"));
    EXPECT_FALSE(uwin.isVisible());
    // Cancel is offered only while an update runs.
    EXPECT_FALSE(uwin.findChild<QPushButton*>(QStringLiteral("CancelButton"))->isEnabled());

    uwin.showCentred();
    EXPECT_EQ(QApplication::activeModalWidget(), &uwin);
    EXPECT_TRUE(uwin.isEnabled());
    uwin.addLine(QStringLiteral("Pobieranie: 10%"));
    uwin.replaceLastLine(QStringLiteral("Pobieranie: 20%"));
    uwin.addLine(QStringLiteral("Gotowe"));
    EXPECT_EQ(uwin.lines(), QStringLiteral("Pobieranie: 20%\nGotowe"));
    uwin.clearLines();
    EXPECT_EQ(uwin.lines(), QString());
    uwin.hide();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}
