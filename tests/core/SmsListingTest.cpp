/*
 * Checks the SMS encoding of configuration bytes and the listing built from it. smsEncode turns an
 * offset and bytes into letters. tab2sms wraps that in a command with the editor's password,
 * reading the editor at the time of the call. smsListing builds every line from an EditorModel and
 * a ConfigImage, and writeListing sends those lines to an EventLog.
 */
#include "TestSupport.h"

#include "config/EditorModel.h"
#include "sms/SmsListing.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Copies the QByteArray into the byte vector that smsEncode takes.
QString encode(int offset, const QByteArray& bytes) {
    std::vector<std::uint8_t> raw(bytes.begin(), bytes.end());
    return smsEncode(offset, raw);
}

// An encoding is a check letter, "A", two offset letters and two letters per byte, each letter
// being 'A' plus a value from 0 to 25. Offset 16 gives "AQ" (16/26 = 0, 16%26 = 16), byte 0x03
// gives "AD" from its nibbles 0 and 3, and offset 508 gives "TO" (19 and 14).
TEST(SmsEncode, WorkedExamples) {
    EXPECT_EQ(encode(16, QByteArray("\x03", 1)), QStringLiteral("IAAQAD"));
    EXPECT_EQ(encode(1, "AB"), QStringLiteral("DAABEBEC"));
    EXPECT_EQ(encode(1, QByteArray(50, '\0')), QStringLiteral("IAAB") + QString(100, QLatin1Char('A')));
    EXPECT_EQ(encode(508, QByteArray("\x01", 1)).mid(2, 2), QStringLiteral("TO"));
    EXPECT_EQ(encode(451, QByteArray()).mid(2, 2), QStringLiteral("RJ"));
    // With offset 0 and byte 0xFF, everything after the check letter is "A", "AA" and "PP", from
    // nibbles 15 and 15.
    EXPECT_EQ(encode(0, QByteArray("\xFF", 1)).mid(1), QStringLiteral("AAAPP"));
}

TEST(SmsEncode, CommandCarriesThePasswordAsTyped) {
    EditorModel editor;
    ConfigImage image;
    editor.setText(QStringLiteral("fPASSWORD"), QString(""));
    // An empty password leaves the two stars side by side.
    EXPECT_TRUE(tab2sms(editor, image, 16, 1).startsWith(QStringLiteral("**P")));
    editor.setText(QStringLiteral("fPASSWORD"), QStringLiteral("7437"));
    // The command is "*", the password, "*P" and the encoding: here check letter "O", "A", offset
    // "AQ" and one byte.
    EXPECT_EQ(tab2sms(editor, image, 16, 1), QStringLiteral("*7437*POAAQBI"));
    editor.setText(QStringLiteral("fOBJECT"), QStringLiteral("1234")); // the editor at the moment of the call
    // The last four bytes at offset 7 come from the object number typed just before, the
    // characters 1 to 4 as 0x31 to 0x34.
    EXPECT_EQ(tab2sms(editor, image, 7, 4).right(8), QStringLiteral("DBDCDDDE"));
}

TEST(SmsListing, ShapeOfTheWholeListing) {
    EditorModel editor;
    ConfigImage image;
    const std::vector<ListingLine> lines = smsListing(editor, image);
    const QString rule(77, QLatin1Char('='));

    ASSERT_GE(lines.size(), 24u);
    EXPECT_EQ(lines[0].text, QString(""));
    EXPECT_EQ(lines[1].text, rule);
    EXPECT_EQ(lines[2].text, QStringLiteral("Wymiana całej konfiguracji:"));
    // The ten commands cover offsets 1 to 507: nine of 50 bytes and a last one of 57, so the tenth
    // starts at 451.
    const int firstOffsets[] = {1, 51, 101, 151, 201, 251, 301, 351, 401, 451};
    for (int m = 0; m < 10; ++m) {
        const ListingLine& name = lines[3 + 2 * m];
        const ListingLine& command = lines[4 + 2 * m];
        EXPECT_EQ(name.text, QStringLiteral("SMS %1:").arg(m + 1));
        EXPECT_FALSE(name.logged);
        EXPECT_FALSE(command.logged);
        // The fresh editor's prefix "*7437*P" takes 7 characters, the head 4 and each byte 2: 111
        // for each of the first nine commands and 125 for the tenth.
        EXPECT_EQ(command.text.size(), 7 + 4 + 2 * (m < 9 ? 50 : 57)) << m;
        const int offset = firstOffsets[m];
        const QString letters = QString(QChar('A' + offset / 26)) + QChar('A' + offset % 26);
        EXPECT_EQ(command.text.mid(9, 2), letters) << m;
    }
    EXPECT_EQ(lines[23].text, QString(""));
    EXPECT_EQ(lines[24].text, rule);
    EXPECT_EQ(lines[25].text, QStringLiteral("Wymiana pojedyńczych parametrów:"));
    EXPECT_EQ(lines.back().text, rule);

    QStringList headers;
    int parameterLines = 0;
    for (std::size_t n = 26; n < lines.size(); ++n) {
        EXPECT_TRUE(lines[n].logged) << n;
        if (lines[n].text.startsWith(QStringLiteral("[ ")))
            headers << lines[n].text;
        else if (lines[n].text.contains(QStringLiteral(": ")))
            ++parameterLines;
    }
    EXPECT_EQ(headers, QStringList({"[ GRUPA: WEJŚCIA ]", "[ GRUPA: PARAMETRY SYSTEMU ]",
                                    "[ ZAKŁADKA: SMS/CLIP (BAZA) ]", "[ ZAKŁADKA: SMS/CLIP (PRYWATNE) ]",
                                    "[ ZAKŁADKA: GPRS ]", "[ ZAKŁADKA: CENTRALKA ]"}));
    // 88 parameter lines in all, over the six groups.
    EXPECT_EQ(parameterLines, 4 + 14 + 34 + 26 + 3 + 7);
}

TEST(SmsListing, ParameterLinesCarryTheirFields) {
    EditorModel editor;
    ConfigImage image;
    const auto lines = smsListing(editor, image);
    // The last line with that label: the private group repeats some labels of the base group.
    const auto lineStarting = [&](const QString& label) {
        for (auto line = lines.rbegin(); line != lines.rend(); ++line)
            if (line->text.startsWith(label))
                return line->text;
        return QString();
    };
    const auto commandOf = [&](const QString& label) { return lineStarting(label).mid(label.size()); };
    // The label, then "*" + password + "*P", the check letter, "A" and the offset letters.
    const struct {
        const char* label;
        const char* letters;
        int bytes;
    } cases[] = {
        {"Wejścia NC/NO            : ", "DE", 2},
        {"Czasy wejścia sabotaż    : ", "HT", 1},
        {"PIN                      : ", "AF", 2},
        {"Podsystem dla KRN40Q     : ", "TO", 1},
        {"Tekst alarmu dla wejścia 6            : ", "OM", 12},
        {"Tekst powrotu dla wejścia \"Sabotaż\"    : ", "QI", 12},
        {"Tekst powrotu dla wejścia \"TEST\"       : ", "IU", 2},
        {"Numer telefonu \"Wejście 6\"  : ", "GS", 6},
        {"Akcje na return             : ", "EA", 10},
        {"Tekst powrotu dla wejścia \"Sieć 220V\"  : ", "PK", 12},
        {"Telefon prywatny nr 3 : ", "HK", 6},
        {"Port serwera         : ", "BR", 4},
        {"Opóźnienie zadziałania wejścia zwłocznego (WE2) : ", "AV", 1},
        {"Tryb pracy wyjść                                : ", "DA", 2},
    };
    for (const auto& c : cases) {
        const QString label = QString::fromUtf8(c.label);
        const QString line = lineStarting(label);
        ASSERT_FALSE(line.isEmpty()) << c.label;
        const QString command = line.mid(label.size());
        EXPECT_TRUE(command.startsWith(QStringLiteral("*7437*P"))) << c.label;
        EXPECT_EQ(command.mid(9, 2), QLatin1String(c.letters)) << c.label;
        // Eleven characters of prefix and head plus two per byte, so 2 bytes give 15.
        EXPECT_EQ(command.size(), 11 + 2 * c.bytes) << c.label;
    }
    // The password is not sent by SMS; its line says the option is blocked.
    EXPECT_EQ(lineStarting(QStringLiteral("Hasło")),
              QStringLiteral("Hasło do modułu          : OPCJA ZABLOKOWANA"));
    // Every line on the flags byte carries the same command.
    EXPECT_EQ(commandOf(QStringLiteral("Tryb ekonomiczny         : ")),
              commandOf(QStringLiteral("Sygnalizuj uzbrojenie/rozbrojenie               : ")));
    EXPECT_EQ(commandOf(QStringLiteral("Tryb ekonomiczny         : ")),
              commandOf(QStringLiteral("Pracuj w trybie GPRS : ")));
    // Input 1 has a base return code but no private return text.
    const auto count = std::count_if(lines.begin(), lines.end(), [](const ListingLine& line) {
        return line.text.startsWith(QStringLiteral("Tekst powrotu dla wejścia \"TEST\""));
    });
    EXPECT_EQ(count, 1);
}

// Logged lines get a time stamp in the view, while the SMS name line is written bare.
TEST(SmsListing, WritesLoggedAndBareLines) {
    EditorModel editor;
    ConfigImage image;
    EventLog log{QString()};
    LogCapture capture(log);
    writeListing(smsListing(editor, image), log);
    EXPECT_TRUE(capture.viewLines[3] == QStringLiteral("SMS 1:"));
    EXPECT_TRUE(capture.viewLines[2].endsWith(QStringLiteral(" Wymiana całej konfiguracji:")));
    EXPECT_NE(capture.viewLines[2], capture.texts[2]);
}

// A PIN with a non-digit makes smsListing throw DigitFieldError instead of returning lines.
TEST(SmsListing, BadDigitFieldStopsBeforeAnyLine) {
    EditorModel editor;
    ConfigImage image;
    editor.setText(QStringLiteral("fPIN"), QStringLiteral("12a4"));
    EXPECT_THROW(smsListing(editor, image), DigitFieldError);
}

} // namespace
