/*
 * Checks ConfigImage's byte conversions and the field table. Text fields are cut or padded with
 * zeros, and digit fields pack two characters per byte with pad nibbles. A bad digit raises
 * DigitFieldError after the bytes before it are written, the hex dump covers every byte, and each
 * field's offset matches the module layout. The bytes helper copies a range of the image into a
 * QByteArray so it can be compared or shown as hex.
 */
#include "config/ConfigImage.h"
#include "config/FieldLayout.h"

#include <gtest/gtest.h>

namespace {

QByteArray bytes(const ConfigImage& image, int offset, int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out.append(static_cast<char>(image[offset + i]));
    return out;
}

TEST(ConfigImage, TextFieldsAreCutOrPaddedWithZeros) {
    ConfigImage image;
    // Bytes 55 and 56 are set beforehand, so checking offsets 47 to 56 shows that padding writes
    // zeros over them instead of leaving them.
    image[55] = image[56] = 0x55;
    image.str2tab(QStringLiteral("internet"), 47, 10);
    EXPECT_EQ(bytes(image, 47, 10), QByteArray("internet\0\0", 10));
    image.str2tab(QStringLiteral("23456"), 43, 4);
    EXPECT_EQ(bytes(image, 43, 4), QByteArray("2345"));
    // Polish letters take one byte each, so six characters fill six bytes. A character with no
    // such byte becomes '?', the rest pads with zero, and tab2str reads that zero back as a
    // character instead of stopping.
    image.str2tab(QStringLiteral("Zażółć"), 0, 6);
    EXPECT_EQ(bytes(image, 0, 6), QByteArray("Za\xBF\xF3\xB3\xE6"));
    image.str2tab(QStringLiteral("中"), 0, 2);
    EXPECT_EQ(bytes(image, 0, 2), QByteArray("?\0", 2));
    EXPECT_EQ(image.tab2str(0, 2), QString("?") + QChar(0));
}

TEST(ConfigImage, DigitFieldsPackTwoCharactersPerByte) {
    struct Case {
        const char* text;
        int count;
        const char* hex;
    };
    // Worked values: "123" in two bytes gives 12 3f, with F padding the unused nibble. '+' packs
    // as nibble A, and an empty text is all F. A text longer than twice the byte count is cut, so
    // "1234567" keeps 1234.
    const Case cases[] = {
        {"123", 2, "123f"},  {"+48", 2, "a48f"},     {"", 2, "ffff"}, {"+48601", 6, "a48601ffffff"},
        {"6179", 2, "6179"}, {"1234567", 2, "1234"}, // longer texts are cut to twice the byte count
    };
    for (const Case& c : cases) {
        ConfigImage image;
        image.tel2tab(QLatin1String(c.text), 10, c.count);
        EXPECT_EQ(bytes(image, 10, c.count).toHex(), QByteArray(c.hex)) << c.text;
    }
    ConfigImage image;
    // Writing and then reading the same six bytes gives the text back with the pad nibbles
    // dropped.
    image.tel2tab(QStringLiteral("+48601"), 120, 6);
    EXPECT_EQ(image.tab2tel(120, 6), QStringLiteral("+48601"));
}

TEST(ConfigImage, DigitFieldReadingDropsPadNibbles) {
    ConfigImage image;
    const QByteArray raw = QByteArray::fromHex("1bfa0c9f");
    for (int i = 0; i < raw.size(); ++i)
        image[i] = static_cast<std::uint8_t>(raw[i]);
    // 0x1B: digit 1, then ';' for nibble 11; 0xFA: nothing, then ':'; 0x0C: 0 and '<'; 0x9F: 9.
    EXPECT_EQ(image.tab2tel(0, 4), QStringLiteral("1;:0<9"));
}

// The field is written one byte at a time, and a byte is written only when both its characters are
// good. "12 4" stores 0x12 and stops at the space, "1+" stores nothing because '+' after a digit
// is rejected, and "1234x" stores two bytes. Bytes not reached keep the 0xEE they were given.
TEST(ConfigImage, BadDigitStopsTheFieldWhereItStands) {
    struct Case {
        const char* text;
        QChar bad;
        const char* written; // the bytes the field holds afterwards
    };
    const Case cases[] = {
        {"12 4", QLatin1Char(' '), "12eeee"},
        {"1+", QLatin1Char('+'), "eeeeee"},
        {"1234x", QLatin1Char('x'), "1234ee"},
        {"-1", QLatin1Char('-'), "eeeeee"},
    };
    for (const Case& c : cases) {
        ConfigImage image;
        for (int i = 0; i < 3; ++i)
            image[i] = 0xEE;
        try {
            image.tel2tab(QLatin1String(c.text), 0, 3);
            // Reached only when tel2tab throws nothing.
            ADD_FAILURE() << c.text << " was accepted";
        } catch (const DigitFieldError& e) {
            EXPECT_EQ(e.character(), c.bad) << c.text;
        }
        EXPECT_EQ(bytes(image, 0, 3).toHex(), QByteArray(c.written)) << c.text;
    }
    // The message puts the field name and the character into a fixed Polish sentence.
    EXPECT_EQ(DigitFieldError(QStringLiteral("PHONE.3"), QLatin1Char('x')).message(),
              QStringLiteral("Pole PHONE.3: znak \"x\" nie jest cyfrą."));
}

// The dump is one header line plus 32 lines of 16 bytes. Each line shows the offset right-aligned
// in four places, the bytes in hex, then one character per byte: control bytes as '.', zero bytes
// as a space, and other bytes read in code page 1250.
TEST(ConfigImage, HexDumpShowsAll512Bytes) {
    ConfigImage image;
    image[16] = 0x18;
    image[17] = 26;
    image[18] = 'A';
    image[19] = 0xB9; // ą in code page 1250
    image[511] = 0xFF;
    const QStringList lines = image.tab2hex();
    ASSERT_EQ(lines.size(), 33);
    EXPECT_EQ(lines[0], QStringLiteral("*"));
    EXPECT_EQ(lines[2], QStringLiteral("  16 18 1A 41 B9 ") + QStringLiteral("00 ").repeated(12) +
                            QStringLiteral("..Aą") + QString(12, QLatin1Char(' ')));
    EXPECT_EQ(lines[32], QStringLiteral(" 496 ") + QStringLiteral("00 ").repeated(15) +
                             QStringLiteral("FF ") + QString(15, QLatin1Char(' ')) + QStringLiteral("˙"));
}

// Every field's offset against the module's layout, as the two offset letters the SMS commands use
// (offset div 26, offset mod 26), so the table is checked once and independently of the code that walks it.
TEST(FieldLayout, OffsetsMatchTheModuleLayout) {
    struct Case {
        const char* key;
        int slot;
        const char* letters;
        int width;
    };
    const Case cases[] = {
        {"PASSWORD", 1, "AB", 4},
        {"PIN", 1, "AF", 2},
        {"OBJECT", 1, "AH", 4},
        {"ECONO_MODE", 1, "AN", 1},
        {"ENABLE_CONTROL_SMS", 1, "AO", 1},
        {"TEST_PERIOD", 1, "AQ", 1},
        {"CLIP_LENGTH", 1, "AR", 1},
        {"RETRY_COUNTER", 1, "AS", 1},
        {"EVENT_COUNTER", 1, "AT", 1},
        {"EVENT_COUNTER_RESET", 1, "AU", 1},
        {"ZONE1_DELAY", 1, "AV", 1},
        {"ARM_DELAY", 1, "AW", 1},
        {"BELL_TIME", 1, "AX", 1},
        {"ZONE_MASK1", 1, "AY", 2},
        {"ZONE_BELL_MASK1", 1, "BA", 2},
        {"SERVER", 1, "BC", 15},
        {"PORT", 1, "BR", 4},
        {"OUTPUT_TYPE", 1, "DA", 1},
        {"INPUT_NC", 1, "DE", 2},
        {"INPUT_RESET", 1, "DG", 1},
        {"ALARM_ACTION", 1, "DQ", 1},
        {"RETURN_ACTION", 1, "EA", 1},
        {"SMS_PHONE", 1, "EK", 6},
        {"PHONE", 1, "EQ", 6},
        {"PHONE", 10, "GS", 6},
        {"PRIV_PHONE", 1, "GY", 6},
        {"PRIV_PHONE", 3, "HK", 6},
        {"INPUT_DEAF_TIME", 1, "HQ", 1},
        {"INPUT_DEAF_TIME", 4, "HT", 1},
        {"ALARM_TEXT", 1, "IA", 2},
        {"ALARM_TEXT", 10, "IS", 2},
        {"RETURN_TEXT", 1, "IU", 2},
        {"RETURN_TEXT", 10, "JM", 2},
        {"ALARM_PREFIX", 1, "JO", 10},
        {"RETURN_PREFIX", 1, "JY", 10},
        {"ALARM_PRIV_TEXT", 1, "KI", 12},
        {"ALARM_PRIV_TEXT", 10, "OM", 12},
        {"PHONE_RETURN", 3, "KU", 6},
        {"RETURN_PRIV_TEXT", 2, "PK", 12},
        {"RETURN_PRIV_TEXT", 10, "TC", 12},
        {"SUBSYSTEM", 1, "TO", 1},
    };
    // Turns each offset into its two letters. PHONE slot 10 at 174 gives 174 / 26 = 6 (G) and 174
    // % 26 = 18 (S), so "GS"; slot 1, "EQ", is 120, so slots are 6 bytes apart.
    for (const Case& c : cases) {
        const Field& f = FieldLayout::field(c.key);
        const int offset = f.at(c.slot);
        const QString letters = QString(QChar('A' + offset / 26)) + QChar('A' + offset % 26);
        EXPECT_EQ(letters, QLatin1String(c.letters)) << c.key << "." << c.slot;
        EXPECT_EQ(f.width, c.width) << c.key;
    }
    // The GPRS fields also carry tails; the conversion test writes APN's tail at 388 and the
    // user's and password's last characters at 396 and 398.
    EXPECT_EQ(FieldLayout::field("APN").tailOffset, 388);
    EXPECT_EQ(FieldLayout::field("APN_USER").tailOffset, 396);
    EXPECT_EQ(FieldLayout::field("APN_PASS").tailOffset, 398);
}

} // namespace
