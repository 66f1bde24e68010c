// The module history window over the real main window, against zkmodule-sim: a Read is listed, and Otwórz
// loads it into the editor so that Programuj gives the module those bytes back. The copy before programming
// is chosen in the settings window.
#include "WindowHarness.h"

#include "app/TsettingsWindow.h"
#include "common/ProgramPaths.h"
#include "history/ModuleHistory.h"
#include "link/TComPort.h"
#include "tests/support/ModuleSim.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The example configuration is used twice: the simulator starts holding it and the editor opens
// it, so the first Read finds the module and the file in agreement.
const QString office = QStringLiteral(ZKPROG_EXAMPLES "/office.zkl");
// Arguments put in front of every simulator start here; the first test adds --config to them.
const QStringList banner{QStringLiteral("--boot-text"), QStringLiteral("ZK GSM boot")};
// The log text each test expects after a transfer ends well; it is compared with the last log line
// once the time stamp is stripped.
const QString finished = QStringLiteral("Transmisja zakończona pomyślnie.");

QStringList logTexts(const WindowHarness& h) {
    QStringList texts;
    // Drops the first nine characters of each log line. That is the width of an hh:mm:ss stamp and
    // its space, the form the settings tests match with their stamped pattern.
    for (const QString& line : h.logLines())
        texts << line.mid(9);
    return texts;
}

// The table's rows as shown, each as its cells' texts.
QList<QStringList> rows(QTableView* table) {
    // Reads through the view's model, so the result follows that model's row order and filter.
    // Every column the model reports is included, whether or not the view shows it.
    QList<QStringList> shown;
    const QAbstractItemModel* model = table->model();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells << model->index(r, c).data().toString();
        shown << cells;
    }
    return shown;
}

} // namespace

TEST(HistoryWindow, AReadIsListedAndOtworzLoadsItForProgrammingBack) {
    ModuleSim module;
    // The simulator must start before the harness is built, since the harness settings name the
    // simulator's port.
    ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--config"), office}));
    // A snapshot of the module memory before anything is programmed. The last step compares
    // against it to show that Open and Program bring those bytes back.
    const QStringList held = module.dump();
    // Writes a settings file naming the simulator's port, so the window talks to the simulator and
    // not to a real device.
    WindowHarness h([&](const QString& dir) {
        writeFile(dir + QStringLiteral("ZKPROG.INI"),
                  QStringLiteral("[SETTINGS]\r\nport=") + module.port() + "\r\n");
    });
    h.window->openFile(office);
    // The first transfer. The history lists it later as the read, with object 0042 and state
    // finished.
    h.click(QStringLiteral("ToolButton8"));
    ASSERT_EQ(logTexts(h).last(), finished);

    // Another configuration programmed over it, from the editor.
    h.program->editor.setText(QStringLiteral("fOBJECT"), QStringLiteral("0777"));
    // Changing object and PIN makes the next Program write bytes that differ from the snapshot.
    h.program->editor.setText(QStringLiteral("fPIN"), QStringLiteral("9876"));
    h.click(QStringLiteral("ToolButton9"));
    ASSERT_EQ(logTexts(h).last(), finished);
    // Without this the final equality would prove nothing, because the module would already hold
    // the snapshot's bytes.
    ASSERT_NE(module.dump(), held);

    h.find<QPlainTextEdit>(QStringLiteral("Memo1"))
        ->findChild<QAction*>(QStringLiteral("HistoriaModulow1"))
        ->trigger();
    auto* window = h.find(QStringLiteral("historyWindow"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    auto* table = h.find<QTableView>(QStringLiteral("historyTable"));
    // The time column is compared with itself because its value is not known in advance. The other
    // cells are kind, state, object and port. Newest comes first, so the program row is above the
    // read row.
    EXPECT_EQ(rows(table),
              (QList<QStringList>{
                  {rows(table).value(0).value(0), "programowanie", "zakończony", "0777", module.port()},
                  {rows(table).value(1).value(0), "odczyt", "zakończony", "0042", module.port()},
              }));

    // The filter by object number leaves the read alone; it is chosen and opened.
    h.find<QLineEdit>(QStringLiteral("historyObject"))->setText(QStringLiteral("0042"));
    // The typed object number narrows the three-column match to the single read row.
    ASSERT_EQ(rows(table).size(), 1);
    table->selectRow(0);
    QTest::mouseClick(h.find<QPushButton>(QStringLiteral("historyOpen")), Qt::LeftButton);
    // Both the editor's data and the visible field must show the read's object number. Checking
    // only one would miss a load that skipped the other.
    EXPECT_EQ(h.program->editor.text(QStringLiteral("fOBJECT")), QStringLiteral("0042"));
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("fOBJECT"))->text(), QStringLiteral("0042"));
    // The read was the first exchange recorded, so the log names it as record 1.
    EXPECT_TRUE(logTexts(h).last().startsWith(QStringLiteral("Otwarto zapis historii nr 1 (")))
        << logTexts(h).last().toStdString();

    h.click(QStringLiteral("ToolButton9"));
    ASSERT_EQ(logTexts(h).last(), finished);
    // After Open and Program the module again holds the bytes it had at the start.
    EXPECT_EQ(module.dump(), held);
    // The window lists the new Program as it happens.
    h.find<QLineEdit>(QStringLiteral("historyObject"))->clear();
    // With the filter cleared, three rows show: the read, the first program and the program just
    // done.
    EXPECT_EQ(rows(table).size(), 3);

    // Zapisz jako… writes the chosen record as a file.
    table->selectRow(2);
    // Newest first puts the read, the oldest record, at row 2. The scripted prompt answers the
    // save dialog with this path.
    h.prompts.saveFile = h.home.filePath(QStringLiteral("kept.zkl"));
    QTest::mouseClick(h.find<QPushButton>(QStringLiteral("historySaveAs")), Qt::LeftButton);
    EXPECT_TRUE(readFile(h.prompts.saveFile).contains(QStringLiteral("OBJECT=0042")))
        << readFile(h.prompts.saveFile).toStdString();
    // The save raised no message to the user.
    EXPECT_TRUE(h.prompts.told.empty());
}

TEST(HistoryWindow, SortsByAnyColumnAndSaysWhenTheHistoryCannotBeOpened) {
    WindowHarness h;
    // Three records are written straight into the history file the window reads. The callback
    // turns any error that ModuleHistory reports into a test failure.
    ModuleHistory history(ProgramPaths::historyFile(),
                          [](const QString& line) { ADD_FAILURE() << line.toStdString(); });
    // They are recorded as 0300, 0100, 0200. Newest first then gives 0200, 0100, 0300, and sorting
    // by object gives 0100, 0200, 0300, so the two orders can be told apart.
    for (const char* object : {"0300", "0100", "0200"}) {
        FinishedExchange exchange;
        exchange.object = QLatin1String(object);
        exchange.port = QStringLiteral("/dev/ttyUSB0");
        history.recordExchange(exchange);
    }
    // Only the second harness uses it; the first opens the window by its shortcut instead.
    const auto openWindow = [](const WindowHarness& on) {
        on.find<QPlainTextEdit>(QStringLiteral("Memo1"))
            ->findChild<QAction*>(QStringLiteral("HistoriaModulow1"))
            ->trigger();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(on.find(QStringLiteral("historyWindow"))));
    };
    // Ctrl+H opens it from an edit of the main window too.
    auto* edit = h.find<QLineEdit>(QStringLiteral("fOBJECT"));
    // The window is made active and the edit given focus so the Ctrl+H press reaches the main
    // window from inside that edit.
    h.window->activateWindow();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(h.find(QStringLiteral("historyWindow"))));
    auto* table = h.find<QTableView>(QStringLiteral("historyTable"));
    // Collects column 3 of each row, the object number, in the order shown.
    const auto objects = [table] {
        QStringList column;
        for (const QStringList& row : rows(table))
            column << row[3];
        return column;
    };
    EXPECT_EQ(objects(), QStringList({"0200", "0100", "0300"})) << "newest first";
    // A click 5 px inside the header section of column 3 sorts the table by that column. The
    // expected result is ascending.
    QTest::mouseClick(table->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(table->horizontalHeader()->sectionViewportPosition(3) + 5, 5));
    EXPECT_EQ(objects(), QStringList({"0100", "0200", "0300"}));
    // An empty state label means the history opened without trouble.
    EXPECT_TRUE(h.find<QLabel>(QStringLiteral("historyState"))->text().isEmpty());

    // A folder where the history file would be.
    WindowHarness other;
    // A directory is made at the path where the history file goes, so the window cannot open it as
    // a file.
    QDir().mkpath(ProgramPaths::historyFile());
    openWindow(other);
    EXPECT_TRUE(other.find<QLabel>(QStringLiteral("historyState"))
                    ->text()
                    .startsWith(QStringLiteral("Nie można otworzyć historii: ")));
    // With no history to read, the Open button stays disabled.
    EXPECT_FALSE(other.find<QPushButton>(QStringLiteral("historyOpen"))->isEnabled());
}

TEST(HistoryWindow, TheCopyBeforeProgrammingIsChosenAtOnceAndStoredOnZapisz) {
    QTemporaryDir folder;
    const QString settingsFile = folder.filePath(QStringLiteral("ZKPROG.INI"));
    // The port is never opened; the settings file does not exist until something writes it.
    TComPort port;
    ScriptedPrompts prompts;
    // The port-list function returns nothing, since this test needs no ports.
    TsettingsWindow window(port, settingsFile, prompts, nullptr, [] { return QList<PortInfo>(); });
    bool chosen = false;
    // Keeps the last value emitted, so each check sees what the window announced most recently.
    QObject::connect(&window, &TsettingsWindow::backupChosen, [&](bool on) { chosen = on; });
    // Cancel runs first on the same window. If Cancel did not undo the tick, the unchecked check
    // on the second pass would fail.
    const struct {
        const char* button;
        bool stored;
    } cases[] = {{"btnCancel", false}, {"btnSAve", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        auto* box = window.findChild<QCheckBox*>(QStringLiteral("cbBackupBeforeProgram"));
        ASSERT_FALSE(box->isChecked());
        // Clicks near the left edge, on the box itself, halfway down.
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        // The choice is announced on the click, before either button is pressed.
        EXPECT_TRUE(chosen);
        QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(c.button)), Qt::LeftButton);
        // Cancel announces false again; Save keeps true.
        EXPECT_EQ(chosen, c.stored);
        // Only Save writes the choice to the settings file.
        EXPECT_EQ(readFile(settingsFile).contains(QStringLiteral("backup=1")), c.stored);
    }
}
