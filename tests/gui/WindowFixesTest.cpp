// What the window shows against what the editor holds, its keys, the log view's own menu and the names a
// screen reader reads.

#include "WindowHarness.h"

#include "config/ControlCaptions.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <gtest/gtest.h>

namespace {

const QString overLongPhone = QStringLiteral("123456789012345");

// A window that has opened a file with a five-digit password and a fifteen-digit first phone.
void openOverLongValues(WindowHarness& h) {
    // The file uses the CR LF lines and the [CONFIG] section that the program reads; the path is
    // put in h.prompts before the click, so the open that ToolButton1 starts receives this file
    // instead of asking.
    const QString path = h.home.filePath(QStringLiteral("long.zkl"));
    writeFile(path, QStringLiteral("[CONFIG]\r\nPASSWORD=12345\r\nPHONE.1=") + overLongPhone +
                        QStringLiteral("\r\n"));
    h.prompts.openFile = path;
    h.click(QStringLiteral("ToolButton1"));
}

// The command lines of the SMS listing in the log view.
QStringList commandLines(const WindowHarness& h) {
    // Only log lines that begin with '*' count; the first test shows that each command line begins
    // with the password between two stars. Any other log line that begins with '*' would be
    // counted too.
    QStringList commands;
    for (const QString& line : h.logLines())
        if (line.startsWith(QLatin1Char('*')))
            commands << line;
    return commands;
}

} // namespace

// A value longer than its edit allows, once loaded, must reach the edit, the SMS listing and a
// saved file without being cut.
TEST(WindowFixes, OverLongValuesFromAFileAreShownWholeAndListedAsShown) {
    WindowHarness h;
    openOverLongValues(h);
    auto* password = h.find<QLineEdit>(QStringLiteral("fPASSWORD"));
    EXPECT_EQ(password->text(), QStringLiteral("12345"));
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("fPHONE[1]"))->text(), overLongPhone);

    // ToolButton12 writes the SMS listing into the log. The ASSERT keeps an empty listing from
    // passing the loop below with nothing checked.
    h.click(QStringLiteral("ToolButton12"));
    const QStringList commands = commandLines(h);
    ASSERT_FALSE(commands.isEmpty());
    // The expected prefix is built from what the edit shows, here "*12345*", so a listing that
    // used a shortened password would fail here.
    for (const QString& command : commands)
        EXPECT_TRUE(command.startsWith(QLatin1Char('*') + password->text() + QLatin1Char('*')))
            << command.toStdString();

    // The save path goes through h.prompts in the same way as the open; each value must come back
    // on its own CR LF line.
    const QString saved = h.home.filePath(QStringLiteral("again.zkl"));
    h.prompts.saveFile = saved;
    h.click(QStringLiteral("ToolButton2"));
    EXPECT_TRUE(readFile(saved).contains(QStringLiteral("PASSWORD=12345\r\n")));
    EXPECT_TRUE(
        readFile(saved).contains(QStringLiteral("PHONE.1=") + overLongPhone + QStringLiteral("\r\n")));
}

// selectAll makes the typing replace the default text, and limit + 3 sevens are typed. For a limit
// of 4, seven keys leave "7777". The model is compared as well, so the edit and the editor must
// agree after typing.
TEST(WindowFixes, TheUserCannotTypePastTheLimitOfAnEdit) {
    WindowHarness h;
    for (const char* name : {"fPASSWORD", "fPHONE[1]", "fALARM_TEXT[5]", "fALARM_PRIV_TEXT[3]", "fAPN"}) {
        auto* edit = h.find<QLineEdit>(QLatin1String(name));
        const int limit = h.program->editor.control(QLatin1String(name)).maxLength;
        // A limit of 0 would make the expected text empty and the test meaningless, so it stops
        // here for that control.
        ASSERT_GT(limit, 0) << name;
        edit->selectAll();
        QTest::keyClicks(edit, QString(limit + 3, QLatin1Char('7')));
        EXPECT_EQ(edit->text(), QString(limit, QLatin1Char('7'))) << name;
        EXPECT_EQ(h.program->editor.text(QLatin1String(name)), edit->text()) << name;
    }
}

// The loaded "12345" gives the edit a limit of its own length, five. Backspace gives "1234".
// Typing "98" then fits only the "9", which gives "12349".
TEST(WindowFixes, AnOverLongValueCanBeShortenedAndRetypedButNotLengthened) {
    WindowHarness h;
    openOverLongValues(h);
    auto* password = h.find<QLineEdit>(QStringLiteral("fPASSWORD"));
    password->setFocus();
    password->end(false);
    QTest::keyClick(password, Qt::Key_Backspace);
    EXPECT_EQ(password->text(), QStringLiteral("1234"));
    EXPECT_EQ(h.program->editor.text(QStringLiteral("fPASSWORD")), QStringLiteral("1234"));
    QTest::keyClicks(password, QStringLiteral("98"));
    EXPECT_EQ(password->text(), QStringLiteral("12349"));
    EXPECT_EQ(h.program->editor.text(QStringLiteral("fPASSWORD")), QStringLiteral("12349"));

    // A shorter value from the model brings the edit back to its own limit.
    h.program->editor.setText(QStringLiteral("fPASSWORD"), QStringLiteral("11"));
    // After the model sets "11", the limit falls back to the edit's own four. Typing "2345" keeps
    // only "23", which gives "1123".
    password->end(false);
    QTest::keyClicks(password, QStringLiteral("2345"));
    EXPECT_EQ(password->text(), QStringLiteral("1123"));
}

// The indexes are chosen first, and each language switch must keep them. Index 1 reads "YES"/"TAK"
// and index 0 reads "Short"/"Krótki", while the editor's indexes stay at 1 and 0.
TEST(WindowFixes, TheLanguageSwitchKeepsTheEconoModeAndClipLength) {
    WindowHarness h;
    auto* econo = h.find<QComboBox>(QStringLiteral("fECONO_MODE"));
    auto* clip = h.find<QComboBox>(QStringLiteral("fCLIP_TIME"));
    econo->setCurrentIndex(1);
    clip->setCurrentIndex(0);
    const struct {
        Language language;
        const char* econo;
        const char* clip;
    } steps[] = {{Language::English, "YES", "Short"}, {Language::Polish, "TAK", "Krótki"}};
    for (const auto& step : steps) {
        h.window->setLanguage(step.language);
        EXPECT_EQ(econo->currentText(), QString::fromUtf8(step.econo));
        EXPECT_EQ(clip->currentText(), QString::fromUtf8(step.clip));
        EXPECT_EQ(h.program->editor.index(QStringLiteral("fECONO_MODE")), 1);
        EXPECT_EQ(h.program->editor.index(QStringLiteral("fCLIP_TIME")), 0);
    }
}

TEST(WindowFixes, CtrlSSavesAndCtrlOOpens) {
    WindowHarness h;
    // activate(h) comes before the shortcuts. qWaitFor then allows the save and the open to finish
    // after the key event returns.
    activate(h);
    const QString path = h.home.filePath(QStringLiteral("keys.zkl"));
    h.prompts.saveFile = path;
    QTest::keyClick(h.window.get(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path); }));
    // No value was typed, so the saved file holds the window's starting password, 7437.
    EXPECT_TRUE(readFile(path).contains(QStringLiteral("PASSWORD=7437")));

    // The same path is overwritten with another password, so the open can only pass by reading the
    // file.
    writeFile(path, QStringLiteral("[CONFIG]\r\nPASSWORD=4321\r\n"));
    h.prompts.openFile = path;
    QTest::keyClick(h.window.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return h.program->editor.text(QStringLiteral("fPASSWORD")) == "4321"; }));
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("fPASSWORD"))->text(), QStringLiteral("4321"));
}

TEST(WindowFixes, ToolbarHintsNameTheKeysInBothLanguages) {
    WindowHarness h;
    const struct {
        Language language;
        const char* open;
        const char* save;
    } cases[] = {{Language::Polish, "Otwórz (Ctrl+O)", "Zapisz (Ctrl+S)"},
                 {Language::English, "Open (Ctrl+O)", "Save (Ctrl+S)"},
                 {Language::Polish, "Otwórz (Ctrl+O)", "Zapisz (Ctrl+S)"}};
    // Polish comes again after English, so switching back must bring back the Polish hints rather
    // than leave the English ones.
    for (const auto& c : cases) {
        h.window->setLanguage(c.language);
        EXPECT_EQ(h.find(QStringLiteral("ToolButton1"))->toolTip(), QString::fromUtf8(c.open));
        EXPECT_EQ(h.find(QStringLiteral("ToolButton2"))->toolTip(), QString::fromUtf8(c.save));
    }
}

TEST(WindowFixes, TheLogViewCopiesTheSelectedSmsLine) {
    WindowHarness h;
    activate(h);
    h.click(QStringLiteral("ToolButton12"));
    auto* memo = h.find<QPlainTextEdit>(QStringLiteral("Memo1"));
    auto* menu = memo->findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> items = menu->actions();
    // Without service mode the menu holds 2 copy items, a separator and 5 window items, which
    // makes 8.
    ASSERT_EQ(items.size(), 8);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Kopiuj"));
    EXPECT_EQ(items[0]->shortcut(), QKeySequence(QKeySequence::Copy));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Zaznacz wszystko"));
    EXPECT_EQ(items[1]->shortcut(), QKeySequence(QKeySequence::SelectAll));
    EXPECT_FALSE(items[0]->isEnabled()); // nothing is selected yet

    const QString command = commandLines(h).value(0);
    ASSERT_FALSE(command.isEmpty());
    // The cursor starts at the block that holds the first command and is extended to the end of
    // that block, so exactly that line is selected, and Copy becomes enabled.
    QTextCursor cursor(memo->document()->find(command).block());
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    memo->setTextCursor(cursor);
    EXPECT_TRUE(items[0]->isEnabled());

    // The context menu request goes to the viewport at a point inside it, and this must pop up the
    // same PopupMenu1.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(20, 20),
                              memo->viewport()->mapToGlobal(QPoint(20, 20)));
    QApplication::sendEvent(memo->viewport(), &request);
    EXPECT_TRUE(menu->isVisible());
    menu->close();

    // The clipboard is cleared first, so the equality proves that this trigger did the copy.
    QGuiApplication::clipboard()->clear();
    items[0]->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), command);

    // The keys do the same in the view itself.
    memo->setFocus();
    // Ctrl+A selects the whole log, so Ctrl+C must copy all of it.
    QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), memo->toPlainText());
}

TEST(WindowFixes, InServiceModeTheServiceItemsFollowTheCopyItemsAndAllFollowTheLanguage) {
    // The svcmode.txt marker is written into the harness folder before the window starts, which
    // turns on service mode.
    WindowHarness h([](const QString& dir) { writeFile(dir + QStringLiteral("svcmode.txt"), QString()); });
    const auto captions = [&] {
        QStringList shown;
        for (const QAction* item : h.find<QMenu>(QStringLiteral("PopupMenu1"))->actions())
            shown << (item->isSeparator() ? QStringLiteral("|") : item->text());
        return shown;
    };
    const QStringList polish{"Kopiuj",
                             "Zaznacz wszystko",
                             "|",
                             "Podsłuch",
                             "EEP jako HEX",
                             "Stany wejść",
                             "Wyłącz podsłuchiwanie",
                             "Zapis przebiegu linii",
                             "|",
                             "Konsola serwisowa...",
                             "Aktualizacja programu...",
                             "Porównaj z plikiem…",
                             "Historia modułów…",
                             "Drukuj…",
                             "Pokaż hasła na wydruku"};
    EXPECT_EQ(captions(), polish);
    h.window->setLanguage(Language::English);
    EXPECT_EQ(captions(), QStringList({"Copy", "Select all", "|", "Listen", "EEP as HEX", "Input states",
                                       "Stop listening", "Line trace", "|", "Service console...",
                                       "Program update...", "Compare with file…", "Module history…", "Print…",
                                       "Show passwords when printing"}));
    EXPECT_EQ(h.find(QStringLiteral("Memo1"))->toolTip(),
              QStringLiteral("To close this view click the LOG button"));
    // Switching back to Polish must restore every caption, not only the ones that changed.
    h.window->setLanguage(Language::Polish);
    EXPECT_EQ(captions(), polish);
}

TEST(WindowFixes, EveryControlAndActionCellHasAnAccessibleName) {
    WindowHarness h;
    QList<QWidget*> named;
    // Line edits, combo boxes, check boxes, widgets for which isCell is true and widgets whose
    // name begins with "Image" are collected.
    for (QWidget* widget : h.window->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) ||
            qobject_cast<QCheckBox*>(widget) || isCell(widget) ||
            widget->objectName().startsWith(QLatin1String("Image")))
            named << widget;
    // The lower bound keeps a search that finds no widgets from passing the loop with nothing
    // checked.
    ASSERT_GT(named.size(), 300);
    for (QWidget* widget : named)
        EXPECT_FALSE(widget->accessibleName().trimmed().isEmpty()) << widget->objectName().toStdString();
    // The name is what a screen reader gets.
    QAccessibleInterface* password =
        QAccessible::queryAccessibleInterface(h.find(QStringLiteral("fPASSWORD")));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->text(QAccessible::Name), QStringLiteral("Hasło do modułu"));
}

TEST(WindowFixes, AccessibleNamesAreTheCaptionTablesNames) {
    WindowHarness h;
    int compared = 0;
    for (QWidget* widget : h.window->findChildren<QWidget*>()) {
        // Captions::ofValue returns a null string for widgets that have no entry in the table, and
        // those widgets are skipped.
        const QString caption = Captions::ofValue(widget->objectName());
        // An output's radio buttons are named by their mode; the table names the output they choose for.
        if (caption.isNull() || widget->objectName().startsWith(QLatin1String("fOUTPUT_TYPE")))
            continue;
        EXPECT_EQ(widget->accessibleName().toStdString(), caption.toStdString())
            << widget->objectName().toStdString();
        ++compared;
    }
    // As above, the count keeps an empty match from passing.
    EXPECT_GT(compared, 300);
}

TEST(WindowFixes, AccessibleNamesFollowTheLanguage) {
    WindowHarness h;
    const struct {
        const char* widget;
        const char* polish;
        const char* english;
    } cases[] = {
        {"fPASSWORD", "Hasło do modułu", "Password"},
        {"fTEST_PERIOD", "Okres testu (godz.)", "Test period (hr)"},
        {"alarmCell[7][2]", "Alarm SMS/CLIP, Wejście 3, Telefon 1", "Alarm SMS/CLIP, Input 3, Phone 1"},
        {"returnCell[5][1]", "Powrót SMS/CLIP, Wejście 1(K), Telefon CLIP/SMS",
         "Return SMS/CLIP, Input 1(K), CLIP/SMS Phone"},
        {"fPHONE[2]", "Telefon CLIP/SMS, Sieć 220V*", "CLIP/SMS Phone, AC 200V*"},
        {"fINPUT_RESET[4]", "Reset, Sabotaż", "Reset, Sabotage"},
        {"fZONE_MASK1[6]", "Wejście 1 blokuje: Wejście 2(Z)", "Input 1 is blocking: Input 2(D)"},
        {"fKRN40Q", "Tryb KRN40Q (GPRS+SMS)", "KRN40Q mode"},
        {"Image3", "Wyczyść pola: Telefon CLIP/SMS", "Wyczyść pola: CLIP/SMS Phone"},
        {"fAPN_USER", "Użytkownik APN", "Użytkownik APN"},
    };
    // Each name is checked in Polish at start-up and again after the switch to English. In some
    // rows the two names are the same.
    for (const auto& c : cases)
        EXPECT_EQ(h.find(QLatin1String(c.widget))->accessibleName(), QString::fromUtf8(c.polish)) << c.widget;
    h.window->setLanguage(Language::English);
    for (const auto& c : cases)
        EXPECT_EQ(h.find(QLatin1String(c.widget))->accessibleName(), QString::fromUtf8(c.english))
            << c.widget;
}
