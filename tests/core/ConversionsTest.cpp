/*
 * Checks form2tab and tab2form, the conversions between the editor's controls and the module
 * image, one concern at a time. The cases cover the default image, GPRS texts that spill into tail
 * slots, the letter shift of one SMS code mode, and private texts overlaid by return phones. They
 * also cover how input times and action cells are coded, the stop on a bad digit, lists with no
 * selection, and a full round trip. imageOf programs a fresh image from an editor, and bytes
 * copies a range for comparison.
 */
#include "TestSupport.h"

#include "config/ConfigBase.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"

#include <gtest/gtest.h>

namespace {

using ControlName::alarmCell;
using ControlName::returnCell;
using ControlName::row;

QByteArray bytes(const ConfigImage& image, int offset, int count) {
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out.append(static_cast<char>(image[offset + i]));
    return out;
}

ConfigImage imageOf(const EditorModel& editor) {
    ConfigImage image;
    form2tab(editor, image);
    return image;
}

// A fresh editor programs exactly defaultImage at every offset; the dump line for offsets 16 to 31
// pins both the bytes and how they print.
TEST(FormToImage, FreshEditorGivesTheDefaultImage) {
    const ConfigImage image = imageOf(EditorModel());
    const ConfigImage expected = defaultImage();
    for (int offset = 0; offset < ConfigImage::size; ++offset)
        EXPECT_EQ(image[offset], expected[offset]) << "offset " << offset;
    EXPECT_EQ(image.tab2hex().value(2),
              QStringLiteral("  16 18 03 05 05 15 1E 1E 01 03 DF 00 00 31 39 32 2E .   ...  ß  192."));
}

// An 18-character APN puts 10 characters at 47 and the other 8 in its tail at 388. The
// 12-character user and password each put their last two characters at 396 and 398, so
// "user12345678" leaves "78" and "secret123456" leaves "56". The port keeps only its first four
// characters.
TEST(FormToImage, GprsFieldsContinueInTheTailSlots) {
    EditorModel editor;
    editor.setText(QStringLiteral("fAPN"), QStringLiteral("internet.provider1")); // 18 characters
    editor.setText(QStringLiteral("fAPN_USER"), QStringLiteral("user12345678"));
    editor.setText(QStringLiteral("fAPN_PASS"), QStringLiteral("secret123456"));
    editor.setText(QStringLiteral("fPORT"), QStringLiteral("23456"));
    ConfigImage image = imageOf(editor);
    EXPECT_EQ(bytes(image, 47, 10), QByteArray("internet.p"));
    EXPECT_EQ(bytes(image, 388, 8), QByteArray("rovider1"));
    EXPECT_EQ(bytes(image, 396, 4), QByteArray("78"
                                               "56"));
    EXPECT_EQ(bytes(image, 43, 4), QByteArray("2345"));

    EditorModel reread;
    tab2form(image, reread);
    EXPECT_EQ(reread.text(QStringLiteral("fAPN")), QStringLiteral("internet.provider1"));
    EXPECT_EQ(reread.text(QStringLiteral("fAPN_USER")), QStringLiteral("user12345678"));
    EXPECT_EQ(reread.text(QStringLiteral("fAPN_PASS")), QStringLiteral("secret123456"));
    EXPECT_EQ(reread.text(QStringLiteral("fPORT")), QStringLiteral("2345"));
    // With private return texts in use, the disabled text of input 1 shows the three GPRS tails.
    EXPECT_EQ(reread.text(row("fRETURN_PRIV_TEXT", 1)), QStringLiteral("rovider17856"));

    // A 10-character APN fills its main slot and leaves its tail all zero.
    editor.setText(QStringLiteral("fAPN"), QStringLiteral("0123456789"));
    image = imageOf(editor);
    EXPECT_EQ(bytes(image, 388, 8), QByteArray(8, '\0'));
    tab2form(image, reread);
    EXPECT_EQ(reread.text(QStringLiteral("fAPN")), QStringLiteral("0123456789"));
}

// With the mode off, "1A" is stored as written. With it on, letters of the alarm codes move up by
// 9, so 'A' (0x41) is stored as 0x4A and 'F' as 0x4F, while digits such as "20" stay as they are.
TEST(FormToImage, Krn40qShiftsLettersOfTheSmsCodes) {
    EditorModel editor;
    editor.setText(row("fALARM_TEXT", 1), QStringLiteral("1A"));
    editor.setText(row("fALARM_TEXT", 2), QStringLiteral("1F"));
    editor.setText(row("fRETURN_TEXT", 2), QStringLiteral("20"));
    EXPECT_EQ(bytes(imageOf(editor), 208, 2), QByteArray("1A"));
    editor.setChecked(QStringLiteral("fKRN40Q"), true);
    ConfigImage image = imageOf(editor);
    EXPECT_EQ(bytes(image, 208, 4).toHex(), QByteArray("314a314f"));
    EXPECT_EQ(bytes(image, 230, 2), QByteArray("20"));

    EditorModel reread;
    tab2form(image, reread);
    EXPECT_EQ(reread.text(row("fALARM_TEXT", 1)), QStringLiteral("1A"));
    EXPECT_EQ(reread.text(row("fALARM_TEXT", 2)), QStringLiteral("1F"));
    EXPECT_EQ(bytes(image, 208, 2), QByteArray("1A")); // tab2form removed the shift in the image itself

    // With the mode flag cleared in byte 13, the same 0x4F reads as the plain letter 'O', so the
    // shift is undone only while the flag is set.
    image[208] = 0x31;
    image[209] = 0x4F;
    image[13] = 0; // KRN40Q off: the same bytes read as plain letters
    tab2form(image, reread);
    EXPECT_EQ(reread.text(row("fALARM_TEXT", 1)), QStringLiteral("1O"));
}

// The private texts are written first and the return phones over their first part; the texts after it stay
// the editor's own, and reading the image back gives the editor both.
TEST(FormToImage, ReturnPhonesOverlayThePrivateTexts) {
    EditorModel editor;
    editor.setText(row("fALARM_PRIV_TEXT", 6), QStringLiteral("KEEP"));
    editor.setText(row("fRETURN_PRIV_TEXT", 10), QStringLiteral("LAST"));
    editor.setChecked(QStringLiteral("cbReturnPhones"), true);
    editor.setText(row("fPHONE_RETURN", 3), QStringLiteral("600"));
    // PHONE_RETURN slot 3 at 280 lies inside the alarm private texts (which start at 268) and
    // overwrites them there. Slot 6 at 328 and the last return text at 496 keep the editor's
    // texts, and bit 2 of byte 14 records that return phones are on.
    const ConfigImage image = imageOf(editor);
    EXPECT_EQ(bytes(image, 280, 6).toHex(), QByteArray("600fffffffff"));
    EXPECT_EQ(bytes(image, 328, 5), QByteArray("KEEP\0", 5));
    EXPECT_EQ(bytes(image, 496, 5), QByteArray("LAST\0", 5));
    EXPECT_EQ(image[14] & 4, 4);

    EditorModel reread;
    // The image's text replaces the one set earlier; the read works on a copy because tab2form may
    // change the image it is given.
    reread.setText(row("fALARM_PRIV_TEXT", 6), QStringLiteral("an earlier text"));
    ConfigImage copy = image;
    tab2form(copy, reread);
    EXPECT_EQ(reread.text(row("fPHONE_RETURN", 3)), QStringLiteral("600"));
    EXPECT_EQ(reread.text(row("fALARM_PRIV_TEXT", 6)), QStringLiteral("KEEP"));
    EXPECT_EQ(reread.text(row("fRETURN_PRIV_TEXT", 10)), QStringLiteral("LAST"));
}

// Each case gives a row, the list index, and the byte that index must program and read back. For
// row 5, indexes up to 9 store themselves and later ones step by 10 from 9, so 10 gives 19 and 33
// gives 9 + 24 × 10 = 249. Row 2 stores the index itself, up to 89.
TEST(FormToImage, InputTimesInBothDirections) {
    struct Case {
        int row;
        int index;
        int byte;
    };
    const Case cases[] = {{5, 0, 0},   {5, 4, 4},    {5, 8, 8}, {5, 9, 9},  {5, 10, 19},
                          {5, 11, 29}, {5, 33, 249}, {2, 0, 0}, {2, 89, 89}};
    for (const Case& c : cases) {
        EditorModel editor;
        editor.setIndex(row("fINPUT_DEAF_TIME", c.row), c.index);
        ConfigImage image = imageOf(editor);
        EXPECT_EQ(image[198 + c.row - 1], c.byte) << c.row << "/" << c.index;
        EditorModel reread;
        tab2form(image, reread);
        EXPECT_EQ(reread.index(row("fINPUT_DEAF_TIME", c.row)), c.index) << c.row << "/" << c.byte;
    }
}

// Input 3's alarm byte is 94 + 2. One cycle of column 1 gives SMS as bit 0, and two cycles of
// column 3 give C as 0b10 in bits 4 and 5, together 0b00100001. One cycle of input 5's return
// column 4 gives 0b01 in bits 6 and 7 of byte 104 + 4.
TEST(FormToImage, ActionsPackIntoOneBytePerInput) {
    EditorModel editor;
    editor.cycleCell(alarmCell(3, 1));  // SMS
    editor.cycleCell(alarmCell(3, 3));  // S on private phone 2
    editor.cycleCell(alarmCell(3, 3));  // C
    editor.cycleCell(returnCell(5, 4)); // S on private phone 3
    ConfigImage image = imageOf(editor);
    EXPECT_EQ(image[94 + 2], 0b00100001);
    EXPECT_EQ(image[104 + 4], 0b01000000);

    ConfigImage module = image; // the return byte of input 1 is never written: it stays as the module has it
    module[104] = 0xAB;
    EditorModel fromModule;
    loadReceived(module, fromModule);
    fromModule.cycleCell(returnCell(1, 1));
    fromModule.cycleCell(alarmCell(1, 1));
    EXPECT_EQ(imageOf(fromModule)[104], 0xAB);

    image[94] = 0xFF; // a private code 3 comes only from a module; it survives a round trip
    EditorModel reread;
    tab2form(image, reread);
    EXPECT_EQ(reread.text(alarmCell(1, 1)), QStringLiteral("C/S"));
    EXPECT_EQ(reread.text(alarmCell(1, 2)), QStringLiteral("C/S"));
    EXPECT_EQ(reread.text(alarmCell(3, 3)), QStringLiteral("C"));
    EXPECT_EQ(reread.control(alarmCell(3, 3)).fontColor, ActionLists::blue);
    EXPECT_EQ(reread.control(alarmCell(4, 1)).fontColor, ActionLists::white);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(reread.text(returnCell(1, c)), QStringLiteral("X"));
    // Programming the reread editor writes 0xFF again, so the module's code 3 is kept.
    EXPECT_EQ(imageOf(reread)[94], 0xFF);
}

// form2tab throws at PHONE.3 and leaves the image partly written. Fields converted before it hold
// the editor's values, while the bad field and those after it hold the base's bytes. SERVER at
// offset 28 keeps '1' instead of the editor's '8'.
TEST(FormToImage, BadDigitKeepsEarlierFieldsAndNamesTheField) {
    EditorModel editor;
    editor.setText(QStringLiteral("fPIN"), QStringLiteral("1234"));
    editor.setText(row("fPHONE", 2), QStringLiteral("601"));
    editor.setText(row("fPHONE", 3), QStringLiteral("60-1"));
    editor.setText(row("fPHONE", 4), QStringLiteral("602"));
    editor.setText(QStringLiteral("fSERVER"), QStringLiteral("8.8.8.8"));
    ConfigImage image;
    try {
        form2tab(editor, image);
        FAIL() << "the bad phone was accepted";
    } catch (const DigitFieldError& e) {
        EXPECT_EQ(e.field(), QStringLiteral("PHONE.3"));
        EXPECT_EQ(e.character(), QLatin1Char('-'));
    }
    EXPECT_EQ(bytes(image, 5, 2).toHex(), QByteArray("1234"));           // before: converted
    EXPECT_EQ(bytes(image, 126, 6).toHex(), QByteArray("601fffffffff")); // before: converted
    EXPECT_EQ(image[132], 0xFF);                                         // the bad field: as the base
    EXPECT_EQ(bytes(image, 138, 6), QByteArray(6, '\xFF'));              // after: as the editor's base
    EXPECT_EQ(image[28], '1');                                           // later steps never ran
}

// Lists set to -1 leave their bytes alone: byte 21 keeps the 30 it has in defaultImage.
TEST(FormToImage, ListsWithoutSelectionNeverSetOtherBits) {
    EditorModel editor;
    editor.setChecked(QStringLiteral("fUSE_GPRS"), true);
    for (const char* list : {"fECONO_MODE", "fEVENT_CNT", "fZONE1_DELAY", "fBELL_TIME"})
        editor.setIndex(QLatin1String(list), -1);
    ConfigImage image = defaultImage();
    form2tab(editor, image);
    EXPECT_EQ(image[13], 4);
    EXPECT_EQ(image[19], 0);
    EXPECT_EQ(image[21], 30); // left as it was
    EXPECT_EQ(image[23], 1);
}

// Fills every byte with offset * 7 + 3 (offset 5 gives 38) and programs a configuration the editor
// can hold over it. Reading that into a fresh editor and programming again must then write the
// same bytes at every offset.
TEST(ImageToForm, ImageToEditorToImageKeepsEveryWrittenByte) {
    ConfigImage image;
    for (int offset = 0; offset < ConfigImage::size; ++offset)
        image[offset] = static_cast<std::uint8_t>(offset * 7 + 3);
    // A configuration the editor can hold: valid lists, digits and texts, return texts in use.
    EditorModel source;
    source.setText(QStringLiteral("fPIN"), QStringLiteral("+481"));
    source.setText(QStringLiteral("fSERVER"), QStringLiteral("10.1.2.3"));
    source.setText(row("fRETURN_PRIV_TEXT", 5), QStringLiteral("Powrót"));
    source.setText(row("fPHONE", 9), QStringLiteral("123456789012"));
    source.setIndex(QStringLiteral("fBELL_TIME"), 20);
    source.setChecked(QStringLiteral("fUSE_GPRS"), true);
    source.setChecked(QStringLiteral("fARM_SIGNAL"), true);
    source.setChecked(ControlName::outputType(2, 4), true);
    source.setChecked(row("fZONE_BELL_MASK1", 9), true);
    source.cycleCell(alarmCell(10, 4));
    form2tab(source, image);
    const ConfigImage first = image;

    EditorModel editor;
    tab2form(image, editor);
    // Programs into the same image the reread came from, so any byte the conversions change along
    // the way shows up as a difference.
    form2tab(editor, image);
    for (int offset = 0; offset < ConfigImage::size; ++offset)
        EXPECT_EQ(image[offset], first[offset]) << "offset " << offset;
}

} // namespace
