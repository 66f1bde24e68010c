// The port settings window and the device selection window, driven as the installer uses them; local ports
// are pseudo-terminals supplied as the machine's port list.

#include "WindowHarness.h"

#include "app/TForm2.h"
#include "app/TsettingsWindow.h"
#include "link/TComPort.h"
#include "tests/support/PseudoTerminal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A port settings window over a port of its own and a settings file in a temporary folder, listing the
// ports the test puts in `ports`.
struct SettingsFixture {
    // A settings file is written only when text is given, so an empty argument leaves no file at
    // all.
    explicit SettingsFixture(const QString& settings = {}) {
        settingsFile = folder.filePath(QStringLiteral("ZKPROG.INI"));
        if (!settings.isEmpty())
            writeFile(settingsFile, settings);
        // The list function reads ports at the moment it is called. A test can therefore change
        // ports after the window is built and see the change on the next showing.
        window =
            std::make_unique<TsettingsWindow>(port, settingsFile, prompts, nullptr, [this] { return ports; });
    }

    void show() {
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            throw std::runtime_error("settings window not exposed");
    }
    // The window's list of local ports; each entry's data is the port name.
    QComboBox* list() const { return window->findChild<QComboBox*>(QStringLiteral("ComComboBox1")); }
    QLineEdit* networkPort() const { return window->findChild<QLineEdit*>(QStringLiteral("NetworkPort")); }
    QStringList entries() const {
        QStringList texts;
        for (int i = 0; i < list()->count(); ++i)
            texts.append(list()->itemText(i));
        return texts;
    }
    // Opens the list and clicks the entry of that port, as the user does.
    void pick(const QString& name) {
        // Finds the entry by its data, the port name. It then opens the popup, clicks the centre
        // of that entry, and waits for the popup to close.
        QComboBox* combo = list();
        const int index = combo->findData(name);
        ASSERT_GE(index, 0) << name.toStdString();
        combo->showPopup();
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(index, 0)).center());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->isVisible(); }, waitMilliseconds));
    }
    void click(const char* button) {
        QTest::mouseClick(window->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
    }
    QString stored() const { return readFile(settingsFile); }

    // Members are destroyed in reverse order, so the window goes first, before the port, prompts
    // and ports it refers to. The folder is built before the constructor body derives the file
    // path from it.
    QTemporaryDir folder;
    QString settingsFile;
    QList<PortInfo> ports;
    TComPort port;
    ScriptedPrompts prompts;
    std::unique_ptr<TsettingsWindow> window;
};

// The exact settings file content for a single port.
QString storedLine(const QString& name) {
    return QStringLiteral("[SETTINGS]\r\nport=%1\r\n").arg(name);
}

// The time stamp the harness puts before each log line; group 1 captures the text after it.
const QRegularExpression stamped(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d (.*)$"));

} // namespace

TEST(SettingsWindow, AnulujRestoresTheNameAndZapiszStoresThePickForTheNextStart) {
    PseudoTerminal first;
    PseudoTerminal second;
    // Cancel runs first, then Save; each case starts from a fresh fixture whose file names the
    // first port.
    const struct {
        const char* button;
        bool stores;
    } cases[] = {{"btnCancel", false}, {"btnSAve", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        SettingsFixture f(storedLine(first.path));
        f.ports = {{first.path, QString()}, {second.path, QString()}};
        // The port already holds the first name, so the list must show it as selected.
        f.port.setPort(first.path);
        f.show();
        EXPECT_EQ(f.list()->currentData().toString(), first.path);
        // A pick is applied to the port at once, before any button is pressed.
        f.pick(second.path);
        EXPECT_EQ(f.port.Port(), second.path);
        f.click(c.button);
        EXPECT_FALSE(f.window->isVisible());
        // Cancel restores the earlier name; Save keeps the pick.
        EXPECT_EQ(f.port.Port(), c.stores ? second.path : first.path);
        const QString content = f.stored();
        EXPECT_EQ(content, storedLine(c.stores ? second.path : first.path));

        // A fresh main window is started from the file just written. Its second log line, once the
        // stamp is removed, is the port it will use.
        WindowHarness next(
            [&](const QString& dir) { writeFile(dir + QStringLiteral("ZKPROG.INI"), content); });
        const QStringList lines = next.logLines();
        ASSERT_EQ(lines.size(), 2);
        EXPECT_EQ(stamped.match(lines[1]).captured(1), c.stores ? second.path : first.path);
    }
}

TEST(SettingsWindow, ThePortOpenIsReopenedUnderThePickAndAFailureIsTold) {
    PseudoTerminal line;
    SettingsFixture f;
    const QString missing = QStringLiteral("/dev/zkprog-no-such-port");
    f.ports = {{line.path, QString()}, {missing, QString()}};
    f.port.setPort(line.path);
    // The port is open before the window shows, so the pick must close it and open the new name.
    f.port.Open();
    f.show();
    // The new name cannot be opened. The port ends up named but not connected, with one stop
    // message, and the window stays open.
    f.pick(missing);
    EXPECT_EQ(f.port.Port(), missing);
    EXPECT_FALSE(f.port.Connected());
    ASSERT_EQ(f.prompts.told.size(), 1u);
    EXPECT_EQ(f.prompts.told[0].icon, Prompts::Icon::Stop);
    EXPECT_TRUE(f.prompts.told[0].text.startsWith(QStringLiteral("Unable to open com port")))
        << f.prompts.told[0].text.toStdString();
    EXPECT_TRUE(f.window->isVisible());
}

TEST(SettingsWindow, APortPluggedInAfterTheWindowWasBuiltIsListedOnTheNextShowing) {
    PseudoTerminal first;
    SettingsFixture f;
    f.ports = {{first.path, QString()}};
    f.show();
    EXPECT_EQ(f.entries(), QStringList{first.path});
    // Closing and showing again re-reads the port list, so the port plugged in afterwards appears.
    f.window->close();

    PseudoTerminal plugged;
    f.ports.append({plugged.path, QStringLiteral("FT232R USB UART (FTDI)")});
    f.show();
    ASSERT_EQ(f.list()->count(), 2);
    f.pick(plugged.path);
    EXPECT_EQ(f.port.Port(), plugged.path);
}

TEST(SettingsWindow, EntriesShowTheDescriptionAndOnlyTheNameIsStored) {
    SettingsFixture f;
    f.ports = {{QStringLiteral("/dev/ttyS0"), QString()},
               {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART (FTDI)")}};
    f.show();
    // The description follows the name after a dash only when it is not empty; the stored value is
    // still just the name.
    EXPECT_EQ(f.entries(), (QStringList{QStringLiteral("/dev/ttyS0"),
                                        QStringLiteral("/dev/ttyUSB0 \u2014 FT232R USB UART (FTDI)")}));
    // The window widens so that the longest entry is shown whole.
    EXPECT_GE(f.list()->width(), f.list()->sizeHint().width());
    // Picking by name works even though the entry's text also shows the description.
    f.pick(QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(f.port.Port(), QStringLiteral("/dev/ttyUSB0"));
    f.click("btnSAve");
    EXPECT_EQ(f.stored(), storedLine(QStringLiteral("/dev/ttyUSB0")));
}

TEST(SettingsWindow, ShowingSelectsThePortsEntryIgnoringCaseOrNone) {
    // The list order is COM1, COM10, COM2. COM2 selects index 2 and com10 selects index 1 despite
    // its case. COM7 is absent, so nothing is selected. A network address selects nothing and goes
    // into the network field.
    const struct {
        const char* port;
        int selected;
        const char* network;
    } cases[] = {
        {"COM2", 2, ""},
        {"com10", 1, ""},
        {"COM7", -1, ""},
        {"rfc2217://127.0.0.1:2217", -1, "rfc2217://127.0.0.1:2217"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.port);
        SettingsFixture f;
        f.ports = {{QStringLiteral("COM1"), QString()},
                   {QStringLiteral("COM10"), QString()},
                   {QStringLiteral("COM2"), QString()}};
        f.port.setPort(QLatin1String(c.port));
        f.show();
        EXPECT_EQ(f.list()->currentIndex(), c.selected);
        EXPECT_EQ(f.networkPort()->text(), QLatin1String(c.network));
    }
}

TEST(SettingsWindow, ZapiszWithNothingPickedKeepsTheStoredPortAndStoresANetworkPortEntered) {
    // The other section must come through untouched; only the port value is replaced.
    const QString stored = QStringLiteral("[SETTINGS]\r\nport=COM7\r\n[OTHER]\r\nx=1\r\n");
    const struct {
        const char* typed;
        const char* expectedPort;
    } cases[] = {
        {"", "COM7"},
        {"rfc2217://127.0.0.1:2217", "rfc2217://127.0.0.1:2217"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        SettingsFixture f(stored);
        f.ports = {{QStringLiteral("COM1"), QString()}};
        f.port.setPort(QStringLiteral("COM7"));
        f.show();
        // COM7 is not in the list, so nothing is selected and Save must fall back on the stored
        // port.
        EXPECT_EQ(f.list()->currentIndex(), -1);
        QTest::keyClicks(f.networkPort(), QLatin1String(c.typed));
        f.click("btnSAve");
        EXPECT_FALSE(f.window->isVisible());
        EXPECT_TRUE(f.prompts.told.empty());
        EXPECT_EQ(f.port.Port(), QLatin1String(c.expectedPort));
        // The file differs from the original only in the port value.
        EXPECT_EQ(f.stored(), QString(stored).replace(QStringLiteral("COM7"), QLatin1String(c.expectedPort)));
    }
}

TEST(SettingsWindow, AMalformedNetworkPortOrAnUnwritableFileIsToldAndTheWindowStays) {
    SettingsFixture f;
    f.ports = {{QStringLiteral("COM1"), QString()}};
    f.show();
    // An address without a port number is refused: one message, the window stays, and no file is
    // written.
    QTest::keyClicks(f.networkPort(), QStringLiteral("rfc2217://host"));
    f.click("btnSAve");
    ASSERT_EQ(f.prompts.told.size(), 1u);
    EXPECT_TRUE(f.window->isVisible());
    EXPECT_FALSE(QFile::exists(f.settingsFile));

    f.networkPort()->clear();
    // A path in a folder that does not exist cannot be written. The window is rebuilt because it
    // takes the file path when constructed.
    f.settingsFile = f.folder.filePath(QStringLiteral("missing/ZKPROG.INI"));
    f.window = std::make_unique<TsettingsWindow>(f.port, f.settingsFile, f.prompts, nullptr,
                                                 [&f] { return f.ports; });
    f.show();
    f.pick(QStringLiteral("COM1"));
    f.click("btnSAve");
    ASSERT_EQ(f.prompts.told.size(), 2u);
    EXPECT_EQ(f.prompts.told[1].icon, Prompts::Icon::Stop);
    EXPECT_TRUE(f.prompts.told[1].text.startsWith(QStringLiteral("Unable to write to ") + f.settingsFile));
    EXPECT_TRUE(f.window->isVisible());
}

TEST(SettingsWindow, TheCloseBoxKeepsThePickForThisRunWithoutStoringIt) {
    SettingsFixture f(storedLine(QStringLiteral("COM1")));
    f.ports = {{QStringLiteral("COM1"), QString()}, {QStringLiteral("COM2"), QString()}};
    f.port.setPort(QStringLiteral("COM1"));
    f.show();
    f.pick(QStringLiteral("COM2"));
    // The close box keeps the pick for this run but writes nothing, so the file still names COM1.
    f.window->close();
    EXPECT_EQ(f.port.Port(), QStringLiteral("COM2"));
    EXPECT_EQ(f.stored(), storedLine(QStringLiteral("COM1")));
}

TEST(DeviceSelection, EitherPictureClosesTheWindow) {
    for (const char* picture : {"Image1", "Image2"}) {
        SCOPED_TRACE(picture);
        TForm2 window;
        // The device selection window has a fixed size and no frame.
        EXPECT_EQ(window.size(), QSize(453, 303));
        EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A click on either picture hides the window.
        QTest::mouseClick(window.findChild<QToolButton*>(QLatin1String(picture)), Qt::LeftButton);
        EXPECT_FALSE(window.isVisible());
    }
}
