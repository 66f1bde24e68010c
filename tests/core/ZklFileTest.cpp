/*
 * Exercises reading and writing of .zkl configuration files, which are INI-style text with HEADER,
 * CONFIG and OTHER sections. Round-trip tests fill an EditorModel, write it with writeConfigFile,
 * read it back with readConfigFile through the open helper, and compare every control through
 * fileValues. Other tests feed hand-made, random or oversized files to pin down the reader's
 * defaults, number parsing and fixed rules for the system inputs. The ConfigDocument tests drive
 * the same file code through ScriptedPrompts, which answers questions and supplies file names in
 * place of dialogs, while LogCapture records what the event log receives.
 */
#include "TestSupport.h"

#include "common/Prompts.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "config/FieldLayout.h"
#include "files/ConfigDocument.h"
#include "files/ConfigFile.h"
#include "files/IniFile.h"
#include "files/ZklKeys.h"

#include <QFile>
#include <QRegularExpression>

#include <random>

#include <gtest/gtest.h>

namespace {

using ControlName::alarmCell;
using ControlName::returnCell;
using ControlName::row;

// Answers the commands' questions as a test tells it and records what they showed.
class ScriptedPrompts : public Prompts {
public:
    // Both file choosers return this path, so one test can point save and open at the same file.
    QString file;
    // Every ask call returns this value; false answers the question as No.
    bool answer = true;
    // Each question and message is recorded as "caption: text", so a message without a caption
    // appears as ": text".
    QStringList shown;

    bool ask(const QString& caption, const QString& text) override {
        shown << caption + QStringLiteral(": ") + text;
        return answer;
    }
    void tell(const QString& caption, const QString& text, Icon) override {
        shown << caption + QStringLiteral(": ") + text;
    }
    QString chooseSaveFile(const QString&, const QString&) override { return file; }
    QString chooseOpenFile(const QString&) override { return file; }
};

// An unreadable path yields an empty array.
QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// Reads with a fresh Polish log and returns readConfigFile's result; when logged is given, it
// receives the texts the read logged, in order.
bool open(const QString& path, EditorModel& editor, QStringList* logged = nullptr) {
    EventLog log{QString()};
    LogCapture capture(log);
    QString error;
    const bool ok = readConfigFile(path, editor, log, Language::Polish, &error);
    if (logged)
        *logged = capture.texts;
    return ok;
}

// Changes every kind of control away from its default.
void fillEditor(EditorModel& e) {
    e.setText(QStringLiteral("fPIN"), QStringLiteral("1111"));
    e.setText(QStringLiteral("fPASSWORD"), QStringLiteral("abcd"));
    e.setIndex(QStringLiteral("fEVENT_CNT"), 8);
    e.setIndex(QStringLiteral("fEVENT_CNT_RESET"), 0);
    e.setIndex(QStringLiteral("fTEST_PERIOD"), 3);
    e.setIndex(QStringLiteral("fECONO_MODE"), 1);
    e.setIndex(QStringLiteral("fRETRY_CNT"), 9);
    e.setIndex(QStringLiteral("fCLIP_TIME"), 0);
    // Polish capitals, which the round trip later expects on disk in Windows-1250.
    e.setText(QStringLiteral("fOBJECT"), QStringLiteral("ŻÓŁW"));
    e.setChecked(QStringLiteral("fUSE_ZONE"), true);
    e.setChecked(QStringLiteral("fKRN40Q"), true);
    e.setChecked(QStringLiteral("fKRN40Q_SMS_OFF"), true);
    e.setPosition(QStringLiteral("UpDownPodsystem"), 7);
    e.setChecked(QStringLiteral("fTEST_ON_CLIP"), true);
    e.setChecked(QStringLiteral("fENABLE_CONTROL_SMS"), true);
    // One cycle on an alarm cell and two on a return cell, so the file must keep cell states
    // beyond the first step.
    e.cycleCell(alarmCell(2, 1));
    e.cycleCell(alarmCell(9, 4));
    e.cycleCell(returnCell(3, 2));
    e.cycleCell(returnCell(3, 2));
    e.setText(row("fPHONE", 10), QStringLiteral("+48600111222"));
    e.setText(row("fPHONE_RETURN", 4), QStringLiteral("700"));
    e.setText(row("fALARM_TEXT", 5), QStringLiteral("A1"));
    e.setText(row("fRETURN_TEXT", 6), QStringLiteral("B2"));
    e.setChecked(QStringLiteral("fUSE_SMS_PHONE"), true);
    e.setText(QStringLiteral("fSMS_PHONE"), QStringLiteral("48500"));
    e.setText(row("fPRIV_PHONE", 3), QStringLiteral("999"));
    // A text holding '=', ';' and brackets, which INI syntax treats specially, and one with
    // leading and trailing spaces must both come back unchanged.
    e.setText(row("fALARM_PRIV_TEXT", 7), QStringLiteral("= and ; and [x]"));
    e.setText(row("fRETURN_PRIV_TEXT", 8), QStringLiteral("  spaced  "));
    e.setText(QStringLiteral("prefix1"), QStringLiteral("DOM"));
    e.setText(QStringLiteral("prefix2"), QStringLiteral("OK"));
    e.setChecked(QStringLiteral("fUSE_GPRS"), true);
    e.setText(QStringLiteral("fSERVER"), QStringLiteral("10.0.0.1"));
    e.setText(QStringLiteral("fPORT"), QStringLiteral("80"));
    // An empty APN that is present in the file must stay empty; only a missing key gets the reader
    // default "internet".
    e.setText(QStringLiteral("fAPN"), QString(""));
    e.setText(QStringLiteral("fAPN_USER"), QStringLiteral("u"));
    e.setText(QStringLiteral("fAPN_PASS"), QStringLiteral("p"));
    e.setIndex(QStringLiteral("fGPRS_TEST_PERIOD"), 14);
    e.setChecked(row("fINPUT_NC", 7), true);
    e.setIndex(row("fINPUT_DEAF_TIME", 8), 20);
    e.setChecked(row("fINPUT_RESET", 9), true);
    e.setIndex(QStringLiteral("fZONE1_DELAY"), 12);
    e.setIndex(QStringLiteral("fARM_DELAY"), 0);
    e.setIndex(QStringLiteral("fBELL_TIME"), 0);
    e.setChecked(row("fZONE_MASK1", 8), true);
    e.setChecked(row("fZONE_BELL_MASK1", 10), true);
    e.setChecked(ControlName::outputType(1, 3), true);
    e.setChecked(QStringLiteral("fARM_SIGNAL"), true);
    // Three lines, one of them empty and one with Polish letters, go through DESCRIPTION_LINES and
    // the per-line keys.
    e.setLines(QStringLiteral("Opis"), {QStringLiteral("Pierwsza linia"), QString(""), QStringLiteral("ąę")});
}

// Every value a file carries, as comparable text.
QStringList fileValues(const EditorModel& e) {
    // One "name=value" string per control, chosen by kind, so two editors compare with a single
    // list equality.
    QStringList values;
    for (const QString& name : e.controlNames()) {
        const Control& c = e.control(name);
        if (c.kind == ControlKind::Edit)
            values << name + QStringLiteral("=") + c.text;
        else if (c.kind == ControlKind::Cell) // the colour of an empty cell shows nowhere
            values << name + QStringLiteral("=") + c.text + QStringLiteral("/") +
                          (c.text.isEmpty() ? QString() : QString::number(c.fontColor));
        else if (c.kind == ControlKind::List)
            values << name + QStringLiteral("=") + QString::number(c.index);
        else if (c.kind == ControlKind::Check || c.kind == ControlKind::Radio)
            values << name + QStringLiteral("=") + QString::number(c.checked);
    }
    // The description and the subsystem position are added explicitly; '|' joins the lines so an
    // empty line still shows.
    values << QStringLiteral("Opis=") + e.lines(QStringLiteral("Opis")).join(QLatin1Char('|'));
    values << QStringLiteral("subsystem=") + QString::number(e.position(QStringLiteral("UpDownPodsystem")));
    // Sorting makes the comparison independent of the order controlNames returns.
    values.sort();
    return values;
}

TEST(ZklFile, SaveThenOpenRestoresEveryControl) {
    EditorModel saved;
    fillEditor(saved);
    const QString path = tempPath(QStringLiteral("roundtrip.zkl"));
    QString error;
    // On failure, error receives a message, which the assertion prints.
    ASSERT_TRUE(writeConfigFile(path, saved, QStringLiteral("roundtrip.zkl"), &error)) << error.toStdString();

    EditorModel opened;
    QStringList logged;
    ASSERT_TRUE(open(path, opened, &logged));
    EXPECT_EQ(fileValues(opened), fileValues(saved));
    // Reading logs three texts: the file date first, then the creating program, then the original
    // file name given when writing.
    ASSERT_EQ(logged.size(), 3);
    EXPECT_TRUE(logged[1].endsWith(QStringLiteral(": ZK PROG 1.9")));
    EXPECT_EQ(logged[2], QStringLiteral(" Oryginalna nazwa pliku           : roundtrip.zkl"));

    // Saving again over the same file gives the same bytes but for the time stamp.
    const QByteArray first = readAll(path);
    ASSERT_TRUE(writeConfigFile(path, opened, QStringLiteral("roundtrip.zkl"), &error));
    // Everything before "APP=" is the header with DATE and TIME, which change between saves;
    // cutting there compares the rest byte for byte.
    const auto withoutStamp = [](QByteArray b) { return b.mid(b.indexOf("APP=")); };
    EXPECT_EQ(withoutStamp(readAll(path)), withoutStamp(first));
    EXPECT_TRUE(first.contains("OBJECT=\xAF\xD3\xA3W\r\n")); // Windows-1250 on disk
}

// Whatever bytes a module holds, the file written from the editor reads back as the writer's report says:
// every key as written, but for those the report names with the value they read back as. Line breaks in a
// text, which no line of the file can hold, are written as spaces and their keys named.
TEST(ZklFile, AnyModuleConfigurationReadsBackAsTheWriterSays) {
    const QString first = tempPath(QStringLiteral("module.zkl"));
    const QString second = tempPath(QStringLiteral("again.zkl"));
    const Field& object = FieldLayout::field("OBJECT");
    // Thirty fixed seeds make the random images the same on every run.
    for (unsigned seed = 1; seed <= 30; ++seed) {
        ConfigImage image;
        std::mt19937 random(seed);
        // Every byte of the module area gets a random value, so fields may hold values the editor
        // cannot show as they are.
        for (int k = 0; k < ConfigImage::moduleSize; ++k)
            image[k] = static_cast<std::uint8_t>(random());
        // Only the first seed stores CR LF and a lone CR in OBJECT, which gives the writer a text
        // with line breaks.
        if (seed == 1)
            image.str2tab(QStringLiteral("A\r\nB\rC"), object.offset, object.width);
        EditorModel fromModule;
        tab2form(image, fromModule);

        QString error;
        WriteReport report;
        // The report comes only from this first write; the second write exists to compare keys.
        ASSERT_TRUE(writeConfigFile(first, fromModule, QStringLiteral("module.zkl"), &error, &report))
            << error.toStdString();
        EditorModel opened;
        ASSERT_TRUE(open(first, opened));
        ASSERT_TRUE(writeConfigFile(second, opened, QStringLiteral("module.zkl"), &error));

        // Both files are parsed with IniFile so that values compare key by key, not as raw bytes.
        const IniFile written(readAll(first));
        const IniFile readBack(readAll(second));
        // Only the reader's fixed rules for the system inputs change what the writer wrote; every other byte
        // is checked through the image in BaseImage.SaveThenOpenKeepsWhatAFileCanHold.
        static const QRegularExpression fixedByTheReader(
            QStringLiteral("^(INPUT_NO\\.[1-4]|INPUT_NC\\.[1-4]|INPUT_DEAF_TIME\\.[134]|INPUT_RESET\\.[14]|"
                           "ZONE_MASK1\\.6)$"));
        QHash<QString, QString> expected;
        // Every key the report says reads back differently must be one of the system input keys
        // the reader fixes; its reported value then replaces the written one as the expectation.
        for (const auto& [key, value] : report.readsBackAs) {
            EXPECT_TRUE(fixedByTheReader.match(key).hasMatch())
                << "seed " << seed << " key " << key.toStdString();
            expected.insert(key, value);
        }
        // expand turns each entry into its numbered slots, such as ALARM_ACTION.1.1, so every key
        // the writer knows is checked; "<missing>" makes an absent key fail rather than match an
        // empty written value.
        for (const ZklKeys::Entry& entry : ZklKeys::entries())
            for (const ZklKeys::Slot& slot : ZklKeys::expand(entry)) {
                const QString value =
                    readBack.readString(ZklKeys::config, slot.key, QStringLiteral("<missing>"));
                EXPECT_EQ(value, expected.value(slot.key, written.readString(ZklKeys::config, slot.key, {})))
                    << "seed " << seed << " key " << slot.key.toStdString();
            }
        if (seed == 1) {
            EXPECT_TRUE(report.lineBreakKeys.contains(QStringLiteral("OBJECT")));
            // Each line-break character becomes one space, so the CR LF between A and B gives the
            // two spaces in "A  B".
            EXPECT_TRUE(readAll(first).contains("OBJECT=A  B"));
            EXPECT_TRUE(report.notices().contains(
                QStringLiteral("Uwaga: znaki końca wiersza w polu OBJECT zapisano jako spacje.")));
        }
    }
}

TEST(ZklFile, WriterOrderAndFormat) {
    const QString path = tempPath(QStringLiteral("order.zkl"));
    // A default editor and a null error pointer are used, since the order and count of keys do not
    // depend on the values.
    ASSERT_TRUE(writeConfigFile(path, EditorModel(), QStringLiteral("order.zkl"), nullptr));
    const QList<QByteArray> lines = readAll(path).split('\n');
    QStringList keys;
    // A key is the text before '='; a line without '=' is a section header, whose last character,
    // the CR left by splitting at LF, is dropped.
    for (const QByteArray& line : lines)
        if (!line.isEmpty())
            keys << QString::fromLatin1(
                line.left(line.indexOf('=') < 0 ? line.size() - 1 : line.indexOf('=')));
    EXPECT_EQ(keys.mid(0, 12),
              QStringList({"[HEADER]", "DATE", "TIME", "APP", "ORIGINAL_FILE_NAME", "[CONFIG]", "PIN",
                           "PASSWORD", "EVENT_COUNTER", "EVENT_COUNTER_RESET", "TEST_PERIOD", "ECONO_MODE"}));
    // Action keys run by row, then column, with four columns: ALARM_ACTION.1.4 is followed by 2.1,
    // RETURN_ACTION ends at 10.4 before RETURN_PHONES, and OUTPUT_TYPE ends at 2.4 before
    // ARM_SIGNAL.
    EXPECT_EQ(keys.indexOf("ALARM_ACTION.1.2"), keys.indexOf("ALARM_ACTION.1.1") + 1);
    EXPECT_EQ(keys.indexOf("ALARM_ACTION.2.1"), keys.indexOf("ALARM_ACTION.1.4") + 1);
    EXPECT_EQ(keys.indexOf("RETURN_PHONES"), keys.indexOf("RETURN_ACTION.10.4") + 1);
    EXPECT_EQ(keys.indexOf("OUTPUT_TYPE.2.4") + 1, keys.indexOf("ARM_SIGNAL"));
    EXPECT_EQ(keys.mid(keys.indexOf("ARM_SIGNAL") + 1), QStringList({"[OTHER]", "DESCRIPTION_LINES"}));
    // HEADER with its 4 keys and the CONFIG line, 242 CONFIG keys, OTHER with its one key.
    EXPECT_EQ(keys.count(), 6 + 242 + 2);
    const QByteArray text = readAll(path);
    // A default editor writes X in return cell 1.1, index 2 for the deaf time of input 2, and
    // subsystem 1, each on its own CR LF line.
    EXPECT_TRUE(text.contains("\r\nRETURN_ACTION.1.1=X\r\n"));
    EXPECT_TRUE(text.contains("\r\nINPUT_DEAF_TIME.2=2\r\n"));
    EXPECT_TRUE(text.contains("\r\nSUBSYSTEM=1\r\n"));
    // DATE and TIME depend on when the test runs, so only their shape is checked, with any
    // non-digit allowed as a separator.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("DATE=\\d{4}\\D\\d\\d\\D\\d\\d\r\nTIME=\\d\\d\\D\\d\\d\\D\\d\\d\r\n"))
                    .match(QString::fromLatin1(text))
                    .hasMatch());
}

TEST(ZklFile, FileWithoutConfigOpensWithTheReaderDefaults) {
    EditorModel e;
    // The editor is filled first, so each value below shows that the reader reset the control
    // rather than leaving it as it was.
    fillEditor(e);
    QStringList logged;
    ASSERT_TRUE(open(writeTempFile(QStringLiteral("noconfig.zkl"), "[OTHER]\r\nDESCRIPTION_LINES=1\r\n"), e,
                     &logged));
    // Keys absent from the file take the reader's own defaults, which need not match a blank
    // editor: OBJECT becomes 9999, PORT 1111, APN "internet", and PIN empty.
    EXPECT_EQ(e.text(QStringLiteral("fOBJECT")), QStringLiteral("9999"));
    EXPECT_EQ(e.text(QStringLiteral("fPORT")), QStringLiteral("1111"));
    EXPECT_EQ(e.text(QStringLiteral("fAPN")), QStringLiteral("internet"));
    EXPECT_EQ(e.text(QStringLiteral("fPIN")), QString(""));
    for (const char* list : {"fCLIP_TIME", "fGPRS_TEST_PERIOD", "fBELL_TIME"})
        EXPECT_EQ(e.index(QLatin1String(list)), 1) << list;
    for (const char* list : {"fEVENT_CNT", "fEVENT_CNT_RESET", "fTEST_PERIOD", "fZONE1_DELAY"})
        EXPECT_EQ(e.index(QLatin1String(list)), 0) << list;
    EXPECT_EQ(e.position(QStringLiteral("UpDownPodsystem")), 1);
    EXPECT_TRUE(e.checked(QStringLiteral("fARM_SIGNAL")));
    EXPECT_FALSE(e.checked(QStringLiteral("fUSE_ZONE")));
    // Inputs 5 to 10 come out with reset on, NO chosen and deaf time index 0, while input 4
    // defaults to NC and input 1 to no reset.
    for (int i = 5; i <= 10; ++i) {
        EXPECT_TRUE(e.checked(row("fINPUT_RESET", i))) << i;
        EXPECT_TRUE(e.checked(row("fINPUT_NO", i))) << i;
        EXPECT_EQ(e.index(row("fINPUT_DEAF_TIME", i)), 0) << i;
    }
    EXPECT_TRUE(e.checked(row("fINPUT_NC", 4)));
    EXPECT_FALSE(e.checked(row("fINPUT_RESET", 1)));
    EXPECT_EQ(e.text(returnCell(1, 2)), QStringLiteral("X"));
    EXPECT_EQ(e.text(alarmCell(2, 1)), QString(""));
    // An empty cell still gets the white font colour.
    EXPECT_EQ(e.control(alarmCell(2, 1)).fontColor, ActionLists::white);
    EXPECT_FALSE(e.checked(ControlName::outputType(1, 1)));
    EXPECT_EQ(e.lines(QStringLiteral("Opis")), QStringList{QString("")});
    // Without a HEADER, the date and time both read "Brak", and the program line is empty.
    EXPECT_EQ(logged.value(0), QStringLiteral(" Data pliku konfiguracji          : Brak / Brak"));
    EXPECT_EQ(logged.value(1), QStringLiteral(" Konfiguracja utworzona programem : "));
}

TEST(ZklFile, ValuesAsTheReaderTakesThem) {
    EditorModel e;
    // Hex with a 0x or 0X prefix is read as a number (3 and 1), text such as "abc" gives index 0,
    // and 99 is out of range for the retry list, so it ends with no selection (-1).
    QByteArray file = "[CONFIG]\r\nOBJECT=\r\nEVENT_COUNTER=0x3\r\nTEST_PERIOD=abc\r\nRETRY_COUNTER=99\r\n"
                      "INPUT_NC.2=0\r\nINPUT_NO.2=0\r\nINPUT_NO.4=1\r\nINPUT_NO.7=1\r\nINPUT_NC.7=1\r\n"
                      "INPUT_NO.8=0\r\nINPUT_NC.8=0\r\nINPUT_RESET.4=0\r\nALARM_ACTION.3.1=C+S\r\n"
                      "ALARM_ACTION.4.2=C\r\nKRN40Q=0\r\nKRN40Q_SMS_OFF=1\r\nUSE_ZONE=0X1\r\nSUBSYSTEM=-4\r\n"
                      "PHONE.1=";
    // PHONE.1 gets 3000 digits, of which the reader keeps 2047.
    file += QByteArray(3000, '7') + "\r\n";
    e.cycleCell(alarmCell(3, 1)); // red before the file
    ASSERT_TRUE(open(writeTempFile(QStringLiteral("values.zkl"), file), e));
    EXPECT_EQ(e.text(QStringLiteral("fOBJECT")), QString(""));
    EXPECT_EQ(e.index(QStringLiteral("fEVENT_CNT")), 3);
    EXPECT_EQ(e.index(QStringLiteral("fTEST_PERIOD")), 0);
    EXPECT_EQ(e.index(QStringLiteral("fRETRY_CNT")), -1);
    // The input rules as the expectations show them: NC=0 with NO=0 on input 2 still leaves NO
    // set, input 4 always comes back NC with reset, both set on input 7 gives NC, and both clear
    // on input 8 leaves neither.
    EXPECT_TRUE(e.checked(row("fINPUT_NO", 2)));
    EXPECT_TRUE(e.checked(row("fINPUT_NC", 4)));
    EXPECT_TRUE(e.checked(row("fINPUT_RESET", 4)));
    EXPECT_TRUE(e.checked(row("fINPUT_NC", 7)));
    EXPECT_FALSE(e.checked(row("fINPUT_NO", 7)));
    EXPECT_FALSE(e.checked(row("fINPUT_NO", 8)));
    EXPECT_FALSE(e.checked(row("fINPUT_NC", 8)));
    // Cell 3.1 was already red, and the file's C+S leaves it red; cell 4.2, untouched before,
    // shows its C in blue.
    EXPECT_EQ(e.text(alarmCell(3, 1)), QStringLiteral("C+S"));
    EXPECT_EQ(e.control(alarmCell(3, 1)).fontColor, ActionLists::red);
    EXPECT_EQ(e.control(alarmCell(4, 2)).fontColor, ActionLists::blue);
    EXPECT_FALSE(e.checked(QStringLiteral("fKRN40Q")));
    EXPECT_TRUE(e.checked(QStringLiteral("fKRN40Q_SMS_OFF")));
    // With KRN40Q off, the SMS-off box keeps the file's checked state but is hidden.
    EXPECT_FALSE(e.control(QStringLiteral("fKRN40Q_SMS_OFF")).visible);
    EXPECT_TRUE(e.checked(QStringLiteral("fUSE_ZONE")));
    // A negative SUBSYSTEM leaves the position at 0.
    EXPECT_EQ(e.position(QStringLiteral("UpDownPodsystem")), 0);
    EXPECT_EQ(e.text(row("fPHONE", 1)).size(), 2047);
}

TEST(ZklFile, SavingOverAFileKeepsWhatItDoesNotWrite) {
    const QString path =
        writeTempFile(QStringLiteral("keep.zkl"), "[CONFIG]\r\nPHONE.16=123\r\nVENDOR_KEY=x\r\n"
                                                  "[OTHER]\r\nDESCRIPTION_LINES=5\r\n"
                                                  "DESCRIPTION_3=d3\r\nDESCRIPTION_4=d4\r\n");
    EditorModel e;
    e.setLines(QStringLiteral("Opis"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // Writing over an existing file keeps keys the writer does not produce, such as PHONE.16 and
    // VENDOR_KEY, and old description lines past the new count, while DESCRIPTION_LINES becomes 3.
    ASSERT_TRUE(writeConfigFile(path, e, QStringLiteral("keep.zkl"), nullptr));
    const auto ini = IniFile::load(path);
    EXPECT_EQ(ini->readString("CONFIG", "PHONE.16", "-"), QStringLiteral("123"));
    EXPECT_EQ(ini->readString("CONFIG", "VENDOR_KEY", "-"), QStringLiteral("x"));
    EXPECT_EQ(ini->readString("OTHER", "DESCRIPTION_LINES", "-"), QStringLiteral("3"));
    EXPECT_EQ(ini->readString("OTHER", "DESCRIPTION_4", "-"), QStringLiteral("d4"));
    EditorModel opened;
    ASSERT_TRUE(open(path, opened));
    // Reading honours DESCRIPTION_LINES, so the left-over DESCRIPTION_4 does not come back as a
    // fourth line.
    EXPECT_EQ(opened.lines(QStringLiteral("Opis")), QStringList({"a", "b", "c"}));
}

TEST(ZklFile, HostileFilesOpenWithoutHarm) {
    QByteArray garbage;
    // 70000 bytes cycling through varied values, with none of the line structure the reader
    // expects.
    for (int i = 0; i < 70000; ++i)
        garbage.append(static_cast<char>((i * 7919) % 256));
    QByteArray huge;
    huge.reserve(50 << 20);
    // About 50 MiB of repeated CONFIG sections and lines without '=', ending with a description
    // count of two billion; the check at the end caps the lines the reader may create at 100000.
    while (huge.size() < (50 << 20))
        huge += "[CONFIG]\nPIN=12\nnoise without equals sign and some more text to make the line longer\n";
    huge += "[OTHER]\nDESCRIPTION_LINES=2000000000\n";
    const std::pair<const char*, QByteArray> files[] = {
        {"empty", QByteArray()},
        {"garbage", garbage},
        {"huge", huge},
        {"noequals", "[CONFIG]\nPIN\nOBJECT\n"},
        {"cr", "[CONFIG]\rPIN=4321\rOBJECT=7\r"},
        {"crlf", "[CONFIG]\r\nPIN=4321\r\nOBJECT=7\r\n"},
        {"duplicates", "[CONFIG]\nPIN=4321\nPIN=1\n[CONFIG]\nOBJECT=7\nOBJECT=8\n"},
    };
    for (const auto& [name, content] : files) {
        EditorModel e;
        ASSERT_TRUE(open(writeTempFile(QLatin1String(name), content), e)) << name;
        const QString pin = e.text(QStringLiteral("fPIN"));
        // The huge file's PIN and OBJECT are not checked; the empty, garbage and no-equals files
        // leave OBJECT at the reader default 9999.
        if (QByteArray(name) == "cr" || QByteArray(name) == "crlf" || QByteArray(name) == "duplicates") {
            EXPECT_EQ(pin, QStringLiteral("4321")) << name;
            EXPECT_EQ(e.text(QStringLiteral("fOBJECT")), QStringLiteral("7")) << name;
        } else if (QByteArray(name) != "huge") {
            EXPECT_EQ(e.text(QStringLiteral("fOBJECT")), QStringLiteral("9999")) << name;
        }
        EXPECT_LE(e.lines(QStringLiteral("Opis")).size(), 100000) << name;
    }
}

TEST(ZklFile, MissingOrUnreadableFileIsAnErrorAndChangesNothing) {
    EditorModel e;
    e.setText(QStringLiteral("fPIN"), QStringLiteral("5555"));
    EXPECT_FALSE(open(tempPath(QStringLiteral("does-not-exist.zkl")), e));
    EXPECT_FALSE(open(tempPath(QString()), e)); // a folder
    // Neither failed read touches the PIN set before it.
    EXPECT_EQ(e.text(QStringLiteral("fPIN")), QStringLiteral("5555"));
}

TEST(ConfigDocument, SaveAsksBeforeOverwritingAndReportsFailure) {
    EditorModel editor;
    EventLog log{QString()};
    LogCapture capture(log);
    ConfigDocument document(editor, log, QStringLiteral("/start/"));
    QStringList captions;
    // Records every caption emitted, so the last one after a save names the file.
    QObject::connect(&document, &ConfigDocument::captionChanged, [&](const QString& c) { captions << c; });
    EXPECT_EQ(document.caption(), QStringLiteral("ZK PROG 1.9 - [ new.zkl ]"));

    ScriptedPrompts prompts;
    prompts.file = writeTempFile(QStringLiteral("existing.zkl"), "[CONFIG]\r\nPIN=1\r\n");
    // Declining the overwrite question shows the question and a cancellation notice, leaves both
    // the file and the document name unchanged, and logs nothing.
    prompts.answer = false;
    EXPECT_FALSE(document.save(prompts));
    EXPECT_EQ(prompts.shown, QStringList({"Pytanie: Czy nadpisać wybrany plik ?",
                                          "Informacja: Anulowano zapis konfiguracji."}));
    EXPECT_EQ(readAll(prompts.file), QByteArray("[CONFIG]\r\nPIN=1\r\n"));
    EXPECT_EQ(document.fileName(), QStringLiteral("new.zkl"));
    EXPECT_TRUE(capture.texts.isEmpty());

    prompts.shown.clear();
    prompts.answer = true;
    // Accepting writes the file, renames the document after it, and logs "Zapisano: " followed by
    // the full path.
    EXPECT_TRUE(document.save(prompts));
    EXPECT_EQ(prompts.shown.last(), QStringLiteral("Informacja: Konfiguracja zapisana."));
    EXPECT_EQ(captions.last(), QStringLiteral("ZK PROG 1.9 - [ existing.zkl ]"));
    EXPECT_EQ(capture.texts.last(), QStringLiteral("Zapisano: ") + prompts.file);

    prompts.shown.clear();
    // A path under folders that do not exist makes the write fail; after switching to English, the
    // message has no caption and reads ERROR, and the English error is logged.
    prompts.file = tempPath(QStringLiteral("no/folder/x.zkl"));
    document.setLanguage(Language::English);
    EXPECT_FALSE(document.save(prompts));
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral(": ERROR")});
    EXPECT_TRUE(capture.texts.contains(QStringLiteral("Error saving config")));
}

TEST(ConfigDocument, OpenLogsAndFailsCleanly) {
    EditorModel editor;
    EventLog log{QString()};
    LogCapture capture(log);
    ConfigDocument document(editor, log, QStringLiteral("/start/"));
    ScriptedPrompts prompts;
    // The file sets input 4 to NO without reset, which reading overrides: NC and reset come back
    // checked, and no message is shown.
    prompts.file = writeTempFile(QStringLiteral("tamper.zkl"), "[CONFIG]\r\nINPUT_NO.4=1\r\nINPUT_NC.4=0\r\n"
                                                               "INPUT_RESET.4=0\r\n");
    EXPECT_TRUE(document.open(prompts));
    EXPECT_EQ(capture.texts.first(), QStringLiteral("Otwarto: ") + prompts.file);
    EXPECT_TRUE(editor.checked(row("fINPUT_NC", 4)));
    EXPECT_TRUE(editor.checked(row("fINPUT_RESET", 4)));
    EXPECT_TRUE(prompts.shown.isEmpty());

    // Opening a missing path logs the Polish open error, shows BŁĄD with no caption, and still
    // puts the file name in the caption.
    EXPECT_FALSE(document.openPath(tempPath(QStringLiteral("gone.zkl")), prompts));
    EXPECT_TRUE(capture.texts.contains(QStringLiteral("Błąd otwarcia konfiguracji z pliku.")));
    EXPECT_EQ(prompts.shown, QStringList{QStringLiteral(": BŁĄD")});
    EXPECT_EQ(document.caption(), QStringLiteral("ZK PROG 1.9 - [ gone.zkl ]"));
}

} // namespace
