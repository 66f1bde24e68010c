// The service console window: how the installer reaches it, the clocked link against zkmodule-sim --spi as
// the window shows it, and the typed-line history across a restart.
#include "WindowHarness.h"

#include "app/TComForm.h"
#include "tests/support/ModuleSim.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A service-mode window whose settings name the port.
std::unique_ptr<WindowHarness> serviceWindow(const QString& port = QStringLiteral("/dev/zk-none")) {
    // Besides the port, an empty svcmode.txt is written. The first console test shows that a
    // harness without it has neither the menu entry nor the key. The default port names a device
    // that need not exist.
    return std::make_unique<WindowHarness>([&](const QString& dir) {
        writeFile(dir + QStringLiteral("ZKPROG.INI"), QStringLiteral("[SETTINGS]\r\nport=") + port + "\r\n");
        writeFile(dir + QStringLiteral("svcmode.txt"), QString());
    });
}

// The console window, once it has been built (it is built when first opened).
TComForm* consoleWindow() {
    // Searches top-level widgets by object name and returns null until the console has first been
    // opened.
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("ComForm"))
            return static_cast<TComForm*>(window);
    return nullptr;
}

bool consoleShown() {
    return consoleWindow() && consoleWindow()->isVisible();
}

// Opens the console as the user does, from the log view's menu.
TComForm* openConsole(WindowHarness& h) {
    // Triggers the log menu's action, which exists only in service mode.
    h.find<QMenu>(QStringLiteral("PopupMenu1"))
        ->findChild<QAction*>(QStringLiteral("KonsolaSerwisowa1"))
        ->trigger();
    return consoleWindow();
}

template <typename W = QWidget> W* part(QWidget* window, const char* name) {
    // Throws, rather than returning null, so a missing widget fails the test with its name instead
    // of crashing it.
    W* widget = window->findChild<W*>(QLatin1String(name));
    if (!widget)
        throw std::runtime_error(std::string("no widget ") + name);
    return widget;
}

QStringList consoleLines(QWidget* window) {
    // The console text split into lines; an empty console gives one empty string.
    return part<QPlainTextEdit>(window, "Memo1")->toPlainText().split(QLatin1Char('\n'));
}

void typeLine(QWidget* window, const QString& text) {
    auto* input = part<QLineEdit>(window, "InputString");
    // Focus goes to the input first so the key clicks go through its own key handling.
    input->setFocus();
    QTest::keyClicks(input, text);
    QTest::keyClick(input, Qt::Key_Return);
}

// Clicks Start and, while the link runs inside that click, watches the window every 20 ms: each panel-2 text
// it shows is recorded, and Stop is clicked once done() holds or after 20 s.
QStringList runLinkUntil(QWidget* window, const std::function<bool()>& done) {
    // The Start click does not return while the link runs. The timer fires from inside that click,
    // and clicking Stop is what lets it return. Only changes are kept: for example, states
    // ERR:sync, ERR:sync, ON are recorded as ERR:sync, ON.
    QStringList linkStates;
    QTimer watch;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString state = part<QLabel>(window, "Panel2")->text();
        // Empty texts are skipped, and so is a text equal to the last one recorded.
        if (!state.isEmpty() && (linkStates.isEmpty() || linkStates.last() != state))
            linkStates << state;
        // The 20 s limit stops the link even if done() never holds, so the test cannot hang.
        if (done() || clock.elapsed() > 20000)
            QTest::mouseClick(part<QPushButton>(window, "ButtonStop"), Qt::LeftButton);
    });
    watch.start(20);
    QTest::mouseClick(part<QPushButton>(window, "ButtonStart"), Qt::LeftButton);
    return linkStates;
}

} // namespace

TEST(ServiceConsoleWindow, OpensFromTheLogMenuAndItsKeyOnlyInServiceMode) {
    {
        // A harness without svcmode.txt: no console entry in the menu, and Ctrl+K shows nothing.
        WindowHarness plain;
        auto* menu = plain.find<QMenu>(QStringLiteral("PopupMenu1"));
        EXPECT_EQ(menu->findChild<QAction*>(QStringLiteral("KonsolaSerwisowa1")), nullptr);
        QTest::keyClick(plain.window.get(), Qt::Key_K, Qt::ControlModifier);
        EXPECT_FALSE(consoleShown());
    }
    auto h = serviceWindow();
    ASSERT_FALSE(consoleShown());
    // In service mode Ctrl+K shows the console without the menu.
    QTest::keyClick(h->window.get(), Qt::Key_K, Qt::ControlModifier);
    ASSERT_TRUE(consoleShown());
    EXPECT_EQ(consoleWindow()->windowTitle(), QStringLiteral("ComForm"));
    // Closing hides the window; the menu action then shows the same window again.
    consoleWindow()->close();
    EXPECT_FALSE(consoleWindow()->isVisible());
    h->find<QMenu>(QStringLiteral("PopupMenu1"))
        ->findChild<QAction*>(QStringLiteral("KonsolaSerwisowa1"))
        ->trigger();
    EXPECT_TRUE(consoleWindow()->isVisible());
}

TEST(ServiceConsoleWindow, ATypedLineGoesOutOnceTheLinkIsInStepAndTheAnswersAreShown) {
    ModuleSim sim;
    // The simulator answers on the clocked link.
    ASSERT_TRUE(sim.start({QStringLiteral("--spi")}));
    auto h = serviceWindow(sim.port());
    TComForm* console = openConsole(*h);

    // The line is typed before the link starts. It is echoed as a command line, and the input
    // shows the sending text and takes no input until the line has gone out.
    typeLine(console, QStringLiteral("AT"));
    auto* input = part<QLineEdit>(console, "InputString");
    EXPECT_EQ(consoleLines(console).last(), QStringLiteral("Cmd> AT"));
    EXPECT_EQ(input->text(), QStringLiteral("Wysyłanie..."));
    EXPECT_FALSE(input->isEnabled());

    // Done once the input is enabled again and two answer lines have appeared.
    const QStringList linkStates = runLinkUntil(console, [&] {
        return input->isEnabled() && consoleLines(console).filter(QStringLiteral("Ans> ")).size() >= 2;
    });
    // Panel 1 names the link type and the port.
    EXPECT_EQ(part<QLabel>(console, "Panel1")->text(), QStringLiteral("SPI/") + sim.port());
    // The first state seen is a sync error, before the link comes into step and shows ON.
    EXPECT_EQ(linkStates.first(), QStringLiteral("ERR:sync"));
    EXPECT_TRUE(linkStates.contains(QStringLiteral("ON")));
    // After Stop the link reads Off and Start is offered again.
    EXPECT_EQ(part<QLabel>(console, "Panel2")->text(), QStringLiteral("Off"));
    EXPECT_TRUE(part<QPushButton>(console, "ButtonStart")->isEnabled());
    EXPECT_TRUE(input->isEnabled());
    EXPECT_EQ(input->text(), QString());
    // Exactly three lines: the command, its echo from the module and the OK.
    EXPECT_EQ(consoleLines(console),
              (QStringList{QStringLiteral("Cmd> AT"), QStringLiteral("Ans> AT"), QStringLiteral("Ans> OK")}));
}

TEST(ServiceConsoleWindow, APortThatCannotBeOpenedIsNamedAndTheLinkCanStartAgain) {
    auto h = serviceWindow(QStringLiteral("/dev/zk-no-such-port"));
    TComForm* console = openConsole(*h);
    // Starting on a port that does not exist raises exactly one message naming that port.
    QTest::mouseClick(part<QPushButton>(console, "ButtonStart"), Qt::LeftButton);
    ASSERT_EQ(h->prompts.told.size(), 1u);
    EXPECT_EQ(h->prompts.told[0].text, QStringLiteral("Błąd otwarcia portu /dev/zk-no-such-port"));
    // Start is enabled again, so the link can be retried.
    EXPECT_TRUE(part<QPushButton>(console, "ButtonStart")->isEnabled());
    EXPECT_EQ(part<QLabel>(console, "Panel2")->text(), QStringLiteral("Off"));
}

TEST(ServiceConsoleWindow, TheHistorySurvivesARestartAndUpWalksItToTheEnd) {
    auto h = serviceWindow();
    TComForm* console = openConsole(*h);
    // No link is started, so this line stays waiting to go out.
    typeLine(console, QStringLiteral("AT+CSQ"));
    // While the line waits to go out, the input line takes no keys: Enter stores nothing more.
    typeLine(console, QStringLiteral("ignored"));
    // Closing writes the history to temp.txt in the harness home.
    console->close();
    const QString history = readFile(h->home.filePath(QStringLiteral("temp.txt")));
    EXPECT_TRUE(history.contains(QStringLiteral("[HISTORY]")));
    // The typed line is stored first, followed by an empty LINE2 entry.
    EXPECT_TRUE(history.contains(QStringLiteral("LINE1=AT+CSQ")));
    EXPECT_TRUE(history.contains(
        QStringLiteral("LINE2=\r\n").replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"))));

    // A new console over the same image and prompts reads the stored history back.
    TComForm again(h->program->image, h->prompts, [] { return QString(); });
    again.show();
    auto* input = part<QLineEdit>(&again, "InputString");
    input->setFocus();
    // The first Up gives the newest stored line, and Down returns to the empty input.
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), QStringLiteral("AT+CSQ"));
    QTest::keyClick(input, Qt::Key_Down);
    EXPECT_EQ(input->text(), QString());
    // Enough Up presses to walk past the end of the stored history; the expected texts show AT+CSQ
    // coming back after it.
    for (int i = 0; i < 250; ++i)
        QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), QString()) << "250 Up: the oldest, empty entry";
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), QString());
    QTest::keyClick(input, Qt::Key_Up);
    EXPECT_EQ(input->text(), QStringLiteral("AT+CSQ")) << "the 251st Up reset the cursor";
}
