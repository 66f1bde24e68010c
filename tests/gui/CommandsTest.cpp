// The toolbar's commands that work without the module: Save, Open, the log, CFG->SMS, the service
// conversions and the language choice.

#include "WindowHarness.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Counts exact matches, narrowed to int for the gtest comparisons.
int count(const QStringList& lines, const QString& line) {
    return static_cast<int>(lines.count(line));
}

} // namespace

TEST(Commands, SaveDeclinedOverwriteWritesNothing) {
    WindowHarness h;
    const QString path = h.home.filePath(QStringLiteral("site.zkl"));
    writeFile(path, QStringLiteral("[OTHER]\r\nkeep=1\r\n"));
    h.prompts.saveFile = path;
    h.prompts.answer = false;
    // ToolButton2 is Save, as its English text "Save" shows elsewhere; with answer false, the
    // overwrite question is declined.
    h.click(QStringLiteral("ToolButton2"));

    EXPECT_EQ(readFile(path), QStringLiteral("[OTHER]\r\nkeep=1\r\n"));
    // Exactly one question and one notice with the Stop icon, and the title still shows new.zkl
    // because nothing was saved.
    ASSERT_EQ(h.prompts.asked.size(), 1u);
    EXPECT_EQ(h.prompts.asked[0].caption, QStringLiteral("Pytanie"));
    EXPECT_EQ(h.prompts.asked[0].text, QStringLiteral("Czy nadpisać wybrany plik ?"));
    ASSERT_EQ(h.prompts.told.size(), 1u);
    EXPECT_EQ(h.prompts.told[0].caption, QStringLiteral("Informacja"));
    EXPECT_EQ(h.prompts.told[0].text, QStringLiteral("Anulowano zapis konfiguracji."));
    EXPECT_EQ(h.prompts.told[0].icon, Prompts::Icon::Stop);
    EXPECT_EQ(h.window->windowTitle(), QStringLiteral("ZK PROG 1.9 - [ new.zkl ]"));
}

TEST(Commands, SaveThenOpenRestoresTheEditorAndTheCaptionNamesTheFile) {
    WindowHarness h;
    const QString path = h.home.filePath(QStringLiteral("obiekt.zkl"));
    // Clicking alarm cell 6,3 once sets it to S in red, which the second window must read back
    // along with the typed text.
    QTest::keyClicks(h.find(QStringLiteral("fALARM_PRIV_TEXT[6]")), QStringLiteral("Okno kuchnia"));
    h.click(QStringLiteral("alarmCell[6][3]"));
    h.prompts.saveFile = path;
    h.click(QStringLiteral("ToolButton2"));
    EXPECT_EQ(h.window->windowTitle(), QStringLiteral("ZK PROG 1.9 - [ obiekt.zkl ]"));
    ASSERT_EQ(h.prompts.told.size(), 1u);
    EXPECT_EQ(h.prompts.told[0].text, QStringLiteral("Konfiguracja zapisana."));

    // A second harness starts from a fresh window, so these values can come only from the file;
    // ToolButton1 is Open.
    WindowHarness other;
    other.prompts.openFile = path;
    other.click(QStringLiteral("ToolButton1"));
    EXPECT_EQ(other.window->windowTitle(), QStringLiteral("ZK PROG 1.9 - [ obiekt.zkl ]"));
    EXPECT_EQ(other.find<QLineEdit>(QStringLiteral("fALARM_PRIV_TEXT[6]"))->text(),
              QStringLiteral("Okno kuchnia"));
    EXPECT_EQ(other.find<QAbstractButton>(QStringLiteral("alarmCell[6][3]"))->text(), QStringLiteral("S"));
    EXPECT_EQ(other.fontColour(QStringLiteral("alarmCell[6][3]")), QColor(255, 0, 0));
}

TEST(Commands, OpeningAFileWithTheTamperInputAsNoShowsNcAgain) {
    WindowHarness h;
    const QString path = h.home.filePath(QStringLiteral("tamper.zkl"));
    // Input 4 is written as NO without reset; opening shows NC with reset again and no message,
    // while input 7, already NC, stays NC.
    writeFile(path, QStringLiteral("[CONFIG]\r\nINPUT_NO.4=1\r\nINPUT_NC.4=0\r\nINPUT_RESET.4=0\r\n"
                                   "INPUT_NO.7=0\r\nINPUT_NC.7=1\r\n"));
    h.prompts.openFile = path;
    h.click(QStringLiteral("ToolButton1"));
    EXPECT_TRUE(h.find<QRadioButton>(QStringLiteral("fINPUT_NC[4]"))->isChecked());
    EXPECT_FALSE(h.find<QRadioButton>(QStringLiteral("fINPUT_NO[4]"))->isChecked());
    EXPECT_TRUE(h.find<QAbstractButton>(QStringLiteral("fINPUT_RESET[4]"))->isChecked());
    EXPECT_TRUE(h.find<QRadioButton>(QStringLiteral("fINPUT_NC[7]"))->isChecked());
    EXPECT_TRUE(h.prompts.told.empty());
}

TEST(Commands, AFileNamedOnTheCommandLineThatIsMissingGivesTheOpenError) {
    WindowHarness h;
    // Opening a missing file shows BŁĄD, logs the open error exactly once, and still puts the file
    // name in the window title.
    h.window->openFile(h.home.filePath(QStringLiteral("nie-ma.zkl")));
    ASSERT_EQ(h.prompts.told.size(), 1u);
    EXPECT_EQ(h.prompts.told[0].text, QStringLiteral("BŁĄD"));
    EXPECT_TRUE(h.logLines().filter(QStringLiteral("Błąd otwarcia konfiguracji z pliku.")).size() == 1);
    EXPECT_EQ(h.window->windowTitle(), QStringLiteral("ZK PROG 1.9 - [ nie-ma.zkl ]"));
}

TEST(Commands, LogButtonTogglesTheLogViewAndADoubleClickEmptiesIt) {
    WindowHarness h;
    auto* memo = h.find<QPlainTextEdit>(QStringLiteral("Memo1"));
    auto* log = h.find<QAbstractButton>(QStringLiteral("ToolButton14"));
    // ToolButton14 toggles Memo1, the log view, and stays checked while the view shows.
    h.click(QStringLiteral("ToolButton14"));
    EXPECT_TRUE(memo->isVisible());
    EXPECT_TRUE(log->isChecked());
    // A double click on the viewport empties the log; the next line logged is then the first, with
    // its time stamp before the text.
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton);
    EXPECT_EQ(memo->toPlainText(), QString());
    h.program->log.Log(QStringLiteral("next"));
    EXPECT_TRUE(h.logLines().value(0).endsWith(QStringLiteral(" next")));
    h.click(QStringLiteral("ToolButton14"));
    EXPECT_FALSE(memo->isVisible());
    EXPECT_FALSE(log->isChecked());
}

TEST(Commands, CfgToSmsShowsTheLogAndAppendsTheListingEachTime) {
    WindowHarness h;
    // ToolButton12 (CFG->SMS) also shows the log and checks the log button.
    h.click(QStringLiteral("ToolButton12"));
    EXPECT_TRUE(h.find(QStringLiteral("Memo1"))->isVisible());
    EXPECT_TRUE(h.find<QAbstractButton>(QStringLiteral("ToolButton14"))->isChecked());
    const QStringList once = h.logLines();
    ASSERT_EQ(count(once, QStringLiteral("SMS 1:")), 1);
    ASSERT_EQ(count(once, QStringLiteral("SMS 10:")), 1);
    // The bare command line follows its name; the password leads it.
    EXPECT_TRUE(once.at(once.indexOf(QStringLiteral("SMS 1:")) + 1).startsWith(QStringLiteral("*7437*P")));

    // A second click appends the whole listing again but not the two start-up lines, so a first
    // run of 40 lines would make 78.
    h.click(QStringLiteral("ToolButton12"));
    const QStringList twice = h.logLines();
    EXPECT_EQ(count(twice, QStringLiteral("SMS 1:")), 2);
    EXPECT_EQ(twice.size(), 2 * once.size() - 2); // the two start-up lines only once
}

// The listing's texts are fixed Polish ones: the English interface shows the same lines.
TEST(Commands, TheSmsListingStaysPolishInTheEnglishInterface) {
    // A fresh window for each language; only the lines added by the click are kept, each without
    // its time stamp, so both runs compare directly.
    const auto listing = [](bool english) {
        WindowHarness h;
        if (english) {
            auto* language = h.find<QComboBox>(QStringLiteral("cbLanguage"));
            language->setFocus();
            // Key_Down from the first entry selects English.
            QTest::keyClick(language, Qt::Key_Down);
            EXPECT_EQ(h.window->language(), Language::English);
        }
        const qsizetype before = h.logLines().size();
        h.click(QStringLiteral("ToolButton12"));
        QStringList lines;
        for (const QString& line : h.logLines().mid(before))
            lines << line.section(QLatin1Char(' '), 1); // without the time stamp
        return lines;
    };
    const QStringList polish = listing(false);
    const QStringList english = listing(true);
    EXPECT_EQ(english, polish);
    EXPECT_TRUE(std::any_of(english.begin(), english.end(), [](const QString& line) {
        return line.endsWith(QStringLiteral("Wymiana całej konfiguracji:"));
    })) << english.join('\n').toStdString();
}

TEST(Commands, CfgToSmsWithABadDigitShowsOnlyTheMessage) {
    WindowHarness h;
    auto* pin = h.find<QLineEdit>(QStringLiteral("fPIN"));
    pin->selectAll();
    QTest::keyClicks(pin, QStringLiteral("61x9"));
    // A non-digit in the PIN stops CFG->SMS before any listing: one message without a caption
    // names the character, the log stays hidden, and it holds only its two start-up lines.
    h.click(QStringLiteral("ToolButton12"));
    ASSERT_EQ(h.prompts.told.size(), 1u);
    EXPECT_EQ(h.prompts.told[0].caption, QString());
    EXPECT_EQ(h.prompts.told[0].text, QStringLiteral("Pole PIN: znak \"x\" nie jest cyfrą."));
    EXPECT_FALSE(h.find(QStringLiteral("Memo1"))->isVisible());
    EXPECT_EQ(h.logLines().size(), 2);
}

TEST(Commands, ServiceConversionsAndTheHexDump) {
    // The harness calls this setup with its folder before the window starts, so the empty
    // svcmode.txt exists at start-up.
    WindowHarness h([](const QString& dir) { writeFile(dir + QStringLiteral("svcmode.txt"), QString()); });
    auto* pin = h.find<QLineEdit>(QStringLiteral("fPIN"));
    pin->selectAll();
    QTest::keyClicks(pin, QStringLiteral("1234"));
    // form2tab converts the editor into the image: byte 0 is 153, and the PIN 1234 puts 0x12 at
    // offset 5.
    h.click(QStringLiteral("form2tab"));
    EXPECT_EQ(h.program->image[0], 153);
    EXPECT_EQ(h.program->image[5], 0x12);

    // Writing 0x98 and 0x76 at offsets 5 and 6 and converting back shows the PIN as 9876, two
    // digits per byte.
    h.program->image[5] = 0x98;
    h.program->image[6] = 0x76;
    h.click(QStringLiteral("tab2form"));
    EXPECT_EQ(pin->text(), QStringLiteral("9876"));

    // The dump converts the editor first: a PIN typed after the image was loaded is in it.
    pin->selectAll();
    QTest::keyClicks(pin, QStringLiteral("4321"));
    // The dump's expected line count is two start-up lines plus 33 dump lines, and offset 5 ends
    // as 0x43 from the PIN typed last.
    h.window->findChild<QAction*>(QStringLiteral("EEPjakoHEX2"))->trigger();
    const QStringList lines = h.logLines();
    ASSERT_EQ(lines.size(), 2 + 33);
    // After each time stamp ("hh:mm:ss "): the dump's first line, then offsets 0 to 15.
    EXPECT_EQ(lines[2].mid(9), QStringLiteral("*"));
    // The time stamp and a five-character prefix are skipped, then seven groups of three
    // characters are taken: the bytes at offsets 0 to 6.
    EXPECT_EQ(lines[3].mid(9 + 5, 7 * 3), QStringLiteral("99 37 34 33 37 43 21 ")) << lines[3].toStdString();
    EXPECT_EQ(h.program->image[5], 0x43);
}

TEST(Commands, HiddenButton1ShowsTheObjectNumberCommand) {
    WindowHarness h;
    // Button1 is clicked directly; its single message starts with "*7437*P" and has 7 + 4 + 2 × 4
    // = 19 characters.
    h.find<QAbstractButton>(QStringLiteral("Button1"))->click();
    ASSERT_EQ(h.prompts.told.size(), 1u);
    EXPECT_TRUE(h.prompts.told[0].text.startsWith(QStringLiteral("*7437*P")));
    EXPECT_EQ(h.prompts.told[0].text.size(), 7 + 4 + 2 * 4);
}

TEST(Commands, LanguageSwitchCaptionsTheWindowAndIsRemembered) {
    WindowHarness h;
    auto* language = h.find<QComboBox>(QStringLiteral("cbLanguage"));
    auto* pages = h.find<QTabWidget>(QStringLiteral("PageControl"));
    // A tab's text is found through the page widget with that object name.
    const auto tabText = [&](const char* page) {
        return pages->tabText(pages->indexOf(h.find(QLatin1String(page))));
    };
    // From Polish, Key_Down picks English; from English, Key_Up returns to Polish.
    const auto choose = [&](int index) {
        language->setFocus();
        QTest::keyClick(language, index == 1 ? Qt::Key_Down : Qt::Key_Up);
    };

    // Qt's own dialogs speak the interface language too.
    const auto saveAs = [] { return QCoreApplication::translate("QFileDialog", "Save As"); };
    EXPECT_EQ(saveAs(), QStringLiteral("Zachowaj jako"));

    choose(1);
    EXPECT_EQ(h.window->language(), Language::English);
    EXPECT_EQ(saveAs(), QStringLiteral("Save As"));
    EXPECT_EQ(h.find<QAbstractButton>(QStringLiteral("ToolButton1"))->text(), QStringLiteral("Open"));
    EXPECT_EQ(h.find<QGroupBox>(QStringLiteral("GroupBox1"))->title(), QStringLiteral(" Inputs "));
    EXPECT_EQ(tabText("TabBase"), QStringLiteral("SMS/CLIP (BASE)"));
    EXPECT_EQ(tabText("TabGPRS"), QStringLiteral("GPRS"));
    EXPECT_EQ(h.find<QComboBox>(QStringLiteral("fCLIP_TIME"))->currentText(), QStringLiteral("Long"));
    // The choice is saved in the settings file as language=2 for English and language=1 for
    // Polish.
    EXPECT_TRUE(readFile(h.settingsFile()).contains(QStringLiteral("language=2")));
    const QString path = h.home.filePath(QStringLiteral("exists.zkl"));
    writeFile(path, QString());
    h.prompts.saveFile = path;
    // Declining an overwrite in English gives "Save cancelled", so the notices follow the language
    // too.
    h.prompts.answer = false;
    h.click(QStringLiteral("ToolButton2"));
    ASSERT_EQ(h.prompts.told.size(), 1u);
    EXPECT_EQ(h.prompts.told[0].text, QStringLiteral("Save cancelled"));

    choose(0);
    EXPECT_EQ(h.window->language(), Language::Polish);
    EXPECT_EQ(saveAs(), QStringLiteral("Zachowaj jako"));
    EXPECT_EQ(h.find<QAbstractButton>(QStringLiteral("ToolButton1"))->text(), QStringLiteral("Otwórz"));
    EXPECT_EQ(tabText("TabBase"), QStringLiteral("SMS/CLIP (BAZA)"));
    EXPECT_TRUE(readFile(h.settingsFile()).contains(QStringLiteral("language=1")));
}

TEST(Commands, RememberedEnglishAppliesAtStart) {
    // A settings file with language=2 written before start-up makes the first log line, the
    // buttons and the combo English.
    WindowHarness h([](const QString& dir) {
        writeFile(dir + QStringLiteral("ZKPROG.INI"),
                  QStringLiteral("[SETTINGS]\r\nport=COM3\r\nlanguage=2\r\n"));
    });
    EXPECT_TRUE(h.logLines().value(0).endsWith(QStringLiteral(" Start of application")));
    EXPECT_EQ(h.find<QAbstractButton>(QStringLiteral("ToolButton2"))->text(), QStringLiteral("Save"));
    EXPECT_EQ(h.find<QComboBox>(QStringLiteral("cbLanguage"))->currentIndex(), 1);
}

TEST(Commands, ALanguageThatCannotBeRememberedStillSwitchesAndSaysSo) {
    // A folder where the settings file would be: it can be neither read nor replaced.
    WindowHarness h([](const QString& dir) { QDir(dir).mkdir(QStringLiteral("ZKPROG.INI")); });
    // setLanguage still switches the buttons, and the last log line says the settings could not be
    // saved.
    h.window->setLanguage(Language::English);
    EXPECT_EQ(h.find<QAbstractButton>(QStringLiteral("ToolButton1"))->text(), QStringLiteral("Open"));
    EXPECT_TRUE(h.logLines().last().contains(QStringLiteral("Nie można zapisać ustawień w ")));
}

TEST(Commands, CompareWithAFileListsTheDifferencesInTheLog) {
    WindowHarness h;
    const QString example = QStringLiteral(ZKPROG_EXAMPLES "/office.zkl");
    // The example file is opened first, then the object number in the editor is changed to 0043.
    h.window->openFile(example);
    auto* object = h.find<QLineEdit>(QStringLiteral("fOBJECT"));
    object->selectAll();
    QTest::keyClicks(object, QStringLiteral("0043"));
    QAction* compare = h.window->findChild<QAction*>(QStringLiteral("PorownajZPlikiem1"));

    h.prompts.openFile = example;
    // Comparing with the same file shows the log and lists one difference, the edited object
    // number as editor | file, after a line ending in "(druga):"; the editor keeps its value.
    compare->trigger();
    EXPECT_TRUE(h.find(QStringLiteral("Memo1"))->isVisible());
    QStringList lines = h.logLines();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].endsWith(QStringLiteral("(druga):")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral(" Numer obiektu: \"0043\" | \"0042\"")));
    EXPECT_EQ(object->text(), QStringLiteral("0043"));

    object->selectAll();
    QTest::keyClicks(object, QStringLiteral("0042"));
    // With the value set back to 0042, the compare reports no differences.
    compare->trigger();
    EXPECT_TRUE(h.logLines().last().endsWith(QStringLiteral(" Brak różnic.")));

    const int before = static_cast<int>(h.logLines().size());
    // With no file chosen, the compare adds no log lines; with a missing file, it logs that it
    // cannot compare.
    h.prompts.openFile.clear();
    compare->trigger();
    EXPECT_EQ(h.logLines().size(), before);
    h.prompts.openFile = h.home.filePath(QStringLiteral("nie-ma.zkl"));
    compare->trigger();
    EXPECT_TRUE(h.logLines().last().contains(QStringLiteral("Nie można porównać z")))
        << h.logLines().last().toStdString();
}
