/*
 * Checks that the editor keeps what a module holds. A Read (loadReceived) followed by a Program
 * (form2tab) must give the module back byte for byte, and a single change must write only its own
 * field's bits. Saving to a file and opening it must keep every bit except those of fields the
 * notices name, and each value the editor cannot show must be named once. The helpers build the
 * modules: randomModule fills every byte from a seeded generator, oddModule starts from
 * defaultImage and spoils a few bytes, and followingFixedRules sets the bytes the file reader
 * fixes. differences lists each offset where two images differ, and show joins those lines for the
 * failure message.
 */
#include "TestSupport.h"

#include "config/ConfigBase.h"
#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "config/FieldLayout.h"
#include "files/ConfigFile.h"
#include "files/IniFile.h"
#include "files/KeptFieldNotices.h"

#include <gtest/gtest.h>

#include <bitset>
#include <random>

namespace {

// A module's memory as no editor wrote it: every byte random but the marker and a password one can type.
ConfigImage randomModule(unsigned seed) {
    // Seeded so that a failure names a seed that rebuilds the same module; the standard fixes
    // mt19937's sequence, so a seed gives the same bytes everywhere.
    std::mt19937 random(seed);
    ConfigImage image;
    for (int b = 0; b < ConfigImage::moduleSize; ++b)
        image[b] = static_cast<std::uint8_t>(random());
    // Set after the fill, so these five bytes are the only ones that stop being random.
    image[0] = 0x99;
    // Bytes 1 to 4 are the PASSWORD field (offset 1, width 4 in the layout test); random() % 10
    // picks 0 to 9, so each byte is 0x30 to 0x39.
    for (int b = 1; b <= 4; ++b)
        image[b] = static_cast<std::uint8_t>('0' + random() % 10);
    return image;
}

// A configuration an editor wrote, with a few bytes set to odd values.
ConfigImage oddModule(unsigned seed) {
    std::mt19937 random(seed);
    // Every byte except the spoiled ones holds a value the editor can show.
    ConfigImage image = defaultImage();
    // One to four bytes are spoiled, because 1 + random() % 4 gives 1, 2, 3 or 4; the same offset
    // can be drawn twice, which leaves fewer bytes changed.
    for (int n = 1 + random() % 4; n > 0; --n) {
        // Offsets run from 5 to moduleSize - 1, so the marker and the password (bytes 0 to 4) keep
        // the default's values.
        const int offset = 5 + random() % (ConfigImage::moduleSize - 5);
        image[offset] = static_cast<std::uint8_t>(random());
    }
    return image;
}

// The same with the system inputs as the file reader's fixed rules set them (rows 1 to 4), so that opening a
// file changes nothing of them.
ConfigImage followingFixedRules(ConfigImage image) {
    // Byte 83, the second byte of INPUT_NC (offset 82, width 2), keeps its high nibble and gets a
    // fixed low nibble. Byte 84 (INPUT_RESET) loses only bit 0. Bytes 198, 200 and 201
    // (INPUT_DEAF_TIME slots 1, 3 and 4) are set whole.
    image[83] = static_cast<std::uint8_t>((image[83] & 0xF0) | 0x08);
    image[84] &= 0xFE;
    image[198] = 0;
    image[200] = 249;
    image[201] = 2;
    return image;
}

// Programs into a default-constructed image, as a Program would; the first test expects the result
// to equal the read module, so every byte must come from the editor.
ConfigImage programmed(const EditorModel& editor) {
    ConfigImage image;
    form2tab(editor, image);
    return image;
}

// Gives one line per differing offset: the offset, then the old and new bytes in hex, each padded
// to two places. For example, a[16] = 0xFE and b[16] = 5 give "16: fe ->  5". An empty list means
// the images match.
QStringList differences(const ConfigImage& a, const ConfigImage& b) {
    QStringList offsets;
    for (int k = 0; k < ConfigImage::moduleSize; ++k)
        if (a[k] != b[k])
            offsets << QStringLiteral("%1: %2 -> %3").arg(k).arg(a[k], 2, 16).arg(b[k], 2, 16);
    return offsets;
}

std::string show(const QStringList& lines) {
    return lines.join(QLatin1Char('\n')).toStdString();
}

// Works on a copy so that any change loadReceived makes to its image cannot reach the module the
// tests compare against; the conversion tests show tab2form rewriting bytes in place.
void readInto(const ConfigImage& module, EditorModel& editor) {
    ConfigImage image = module;
    loadReceived(image, editor);
}

// The editor written to a .zkl file and opened into a fresh editor.
void reopen(const EditorModel& from, EditorModel& into) {
    IniFile file;
    // Writes and reads the same IniFile object, reading in Polish; the log's entries are never
    // checked.
    writeConfig(file, from);
    EventLog log{QString()};
    readConfig(file, into, log, Language::Polish);
}

} // namespace

// Read then Program without a change gives the module back byte for byte, whatever it held.
TEST(BaseImage, ReadThenProgramGivesTheModuleBackUnchanged) {
    // Covers 1500 seeds, each with a fully random module and a spoiled default one; ASSERT ends
    // the test at the first failing seed and prints its differing bytes.
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        for (const ConfigImage& module : {randomModule(seed), oddModule(seed)}) {
            EditorModel editor;
            readInto(module, editor);
            const QStringList changed = differences(module, programmed(editor));
            ASSERT_TRUE(changed.isEmpty()) << "seed " << seed << "\n" << show(changed);
        }
    }
}

// Marks each byte some field reaches, through its count slots of width bytes from at(n) and its
// tail of tailWidth bytes from tailOffset. Fields may overlap; only an offset that no field
// reaches fails.
TEST(BaseImage, EveryByteOfTheModuleHasAnOwnerInTheLayout) {
    std::bitset<ConfigImage::moduleSize> owned;
    for (const Field& f : FieldLayout::fields()) {
        for (int n = 1; n <= f.count; ++n)
            for (int b = 0; b < f.width; ++b)
                owned.set(f.at(n) + b);
        for (int b = 0; b < f.tailWidth; ++b)
            owned.set(f.tailOffset + b);
    }
    // EXPECT rather than ASSERT, so every unowned offset is reported and not only the first.
    for (int offset = 0; offset < ConfigImage::moduleSize; ++offset)
        EXPECT_TRUE(owned.test(offset)) << "offset " << offset;
}

// A change writes the changed field's bits and nothing else.
TEST(BaseImage, AChangeWritesOnlyItsOwnBits) {
    // Each case names a change, the whole bytes it must set and the single bits it must set or
    // clear; every other bit of the read module must come back as it was.
    struct Case {
        const char* what;
        std::function<void(EditorModel&)> change;
        std::vector<std::pair<int, std::uint8_t>> bytes; // offset, value after the change
        std::vector<std::tuple<int, int, bool>> bits;    // offset, bit, value after the change
    };
    // Worked values: PIN "1234" packs two digits per byte, so offsets 5 and 6 hold 0x12 and 0x34.
    // Setting the cell at alarm input 3, column 3 to "C" clears bit 4 and sets bit 5 of byte 96,
    // which is input 3's alarm byte (94 + 2).
    const std::vector<Case> cases{
        {"PIN",
         [](EditorModel& e) { e.setText(QStringLiteral("fPIN"), QStringLiteral("1234")); },
         {{5, 0x12}, {6, 0x34}},
         {}},
        {"a list", [](EditorModel& e) { e.setIndex(QStringLiteral("fTEST_PERIOD"), 0); }, {{16, 1}}, {}},
        {"a flag",
         [](EditorModel& e) { e.setChecked(QStringLiteral("fARM_SIGNAL"), true); },
         {},
         {{13, 5, true}}},
        {"a contact kind",
         [](EditorModel& e) { e.setChecked(ControlName::row("fINPUT_NC", 9), true); },
         {},
         {{82, 0, true}}},
        {"a private action",
         [](EditorModel& e) { e.setCell(ControlName::alarmCell(3, 3), "C", std::nullopt); },
         {},
         {{96, 4, false}, {96, 5, true}}},
        {"a reset input",
         [](EditorModel& e) { e.setChecked(ControlName::row("fINPUT_RESET", 7), true); },
         {},
         {{90, 0, true}}},
    };
    // Each case runs on 50 random modules, so the bits around the changed ones take many values
    // and a stray write shows.
    for (unsigned seed = 1; seed <= 50; ++seed)
        for (const Case& c : cases) {
            const ConfigImage module = randomModule(seed);
            EditorModel editor;
            readInto(module, editor);
            c.change(editor);
            // The expected image is the module with only the case's bytes and bits applied. Bits
            // are set with OR and cleared with AND of the inverted mask; for example, setting bit
            // 5 of 0x0F gives 0x2F.
            ConfigImage expected = module;
            for (const auto& [offset, value] : c.bytes)
                expected[offset] = value;
            for (const auto& [offset, bit, on] : c.bits)
                expected[offset] = static_cast<std::uint8_t>(on ? expected[offset] | (1 << bit)
                                                                : expected[offset] & ~(1 << bit));
            // The differences are computed a second time only to build the failure message.
            ASSERT_TRUE(differences(expected, programmed(editor)).isEmpty())
                << c.what << ", seed " << seed << "\n"
                << show(differences(expected, programmed(editor)));
        }
}

// Through a file: equal, except the fields the notices said saving would change.
TEST(BaseImage, SaveThenOpenKeepsWhatAFileCanHold) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        // Odd seeds use a random module and even seeds a spoiled default one. Both get the fixed
        // rules first, so the file reader's own settings of those bytes do not count as
        // differences.
        const ConfigImage module = followingFixedRules(seed % 2 ? randomModule(seed) : oddModule(seed));
        EditorModel editor;
        readInto(module, editor);
        // Asked for in Polish because the matching below looks for the Polish wording.
        const QStringList notices = keptFieldNotices(editor, KeptSource::Module, Language::Polish);
        ConfigImage named;
        // Builds the mask of bits that may change. Each base field named by a notice that ends
        // with the saving warning, or by one that starts in the warning form, adds its mask with
        // OR. The space after the key stops a key from matching a longer key that begins with it.
        for (const KeptField& f : baseFields(editor))
            for (const QString& line : notices)
                if ((line.contains(QStringLiteral("pole %1 ").arg(f.key)) &&
                     line.endsWith(QStringLiteral("Zapis do pliku zmieni to pole."))) ||
                    line.startsWith(QStringLiteral("Uwaga: zapis do pliku zmieni pole %1 ").arg(f.key)))
                    for (int b = 0; b < ConfigImage::moduleSize; ++b)
                        named[b] |= f.mask[b];
        // A fresh editor, so nothing from the Read reaches it except through the file.
        EditorModel opened;
        reopen(editor, opened);
        // What programming the opened file gives, but for digit fields that cannot be encoded (programming
        // refuses those, naming them) and that the Read named.
        const ConfigImage fromFile = opened.baseImage();
        // Only bits outside the named mask are compared; for example, with a mask byte of 0x0F,
        // only the high nibbles of fromFile and module must match.
        for (int b = 0; b < ConfigImage::moduleSize; ++b)
            ASSERT_EQ(fromFile[b] & ~named[b], module[b] & ~named[b])
                << "seed " << seed << " offset " << b << "\n"
                << show(keptFieldNotices(editor, KeptSource::Module, Language::Polish));
    }
}

// Each case spoils a default image at the given offsets and expects exactly these notices, in this
// order. It still expects Program to give the module back, since each notice says the module's
// value is kept. Two spoiled INPUT_DEAF_TIME bytes give one notice per slot, and the last case
// holds a value the editor can show, so it expects none.
TEST(BaseImage, EachFieldTheEditorCannotShowIsNamedOnce) {
    struct Case {
        std::vector<std::pair<int, std::uint8_t>> bytes;
        QStringList lines;
    };
    const std::vector<Case> cases{
        {{{16, 0xFE}},
         {"Uwaga: pole TEST_PERIOD ma w module wartość FE, edytor pokazuje (nic); wartość z modułu zostaje "
          "zachowana."}},
        {{{5, 0x1B}, {6, 0xC2}},
         {"Uwaga: pole PIN ma w module wartość 1BC2, edytor pokazuje 1;2; wartość z modułu zostaje "
          "zachowana. "
          "Zapis do pliku zmieni to pole."}},
        {{{21, 7}},
         {"Uwaga: pole ZONE1_DELAY ma w module wartość 07, edytor pokazuje 5; wartość z modułu zostaje "
          "zachowana. Zapis do pliku zmieni to pole."}},
        {{{79, 0xFA}},
         {"Uwaga: pole OUTPUT_TYPE.2 ma w module wartość FA, edytor pokazuje 0; wartość z modułu zostaje "
          "zachowana. Zapis do pliku zmieni to pole."}},
        {{{508, 12}},
         {"Uwaga: pole SUBSYSTEM ma w module wartość 0C, edytor pokazuje 9; wartość z modułu zostaje "
          "zachowana."}},
        {{{199, 0xF7}, {200, 0xF7}},
         {"Uwaga: pole INPUT_DEAF_TIME.2 ma w module wartość F7, edytor pokazuje (nic); wartość z modułu "
          "zostaje "
          "zachowana.",
          "Uwaga: pole INPUT_DEAF_TIME.3 ma w module wartość F7, edytor pokazuje 24; wartość z modułu "
          "zostaje "
          "zachowana. Zapis do pliku zmieni to pole."}},
        {{{82, 0xFC}},
         {"Uwaga: pole INPUT_NC ma w module wartość FC08, edytor pokazuje 0008; wartość z modułu zostaje "
          "zachowana. Zapis do pliku zmieni to pole."}},
        {{{7, 'A'}, {8, 0}, {9, 'B'}},
         {"Uwaga: pole OBJECT ma w module wartość 41004230, edytor pokazuje A; wartość z modułu zostaje "
          "zachowana. Zapis do pliku zmieni to pole."}},
        {{{16, 5}}, {}},
    };
    for (const Case& c : cases) {
        ConfigImage module = defaultImage();
        for (const auto& [offset, value] : c.bytes)
            module[offset] = value;
        EditorModel editor;
        readInto(module, editor);
        EXPECT_EQ(show(keptFieldNotices(editor, KeptSource::Module, Language::Polish)), show(c.lines));
        EXPECT_TRUE(differences(module, programmed(editor)).isEmpty());
    }
    // The same TEST_PERIOD value is read again to check the English wording of its notice.
    ConfigImage module = defaultImage();
    module[16] = 0xFE;
    EditorModel editor;
    readInto(module, editor);
    EXPECT_EQ(
        show(keptFieldNotices(editor, KeptSource::Module, Language::English)),
        "Warning: field TEST_PERIOD holds FE in the module, the editor shows (nothing); the module's value "
        "is kept.");
}

// With return phones on, the private area holds the texts of the configuration in the editor, never those of
// a module read before it.
TEST(BaseImage, ReturnPhonesNeverCarryAnEarlierModulesTexts) {
    // Builds the editor a file would fill: return phones on, a private alarm text and a private
    // return text for every input, and an APN. expected is what encodeAll writes for it into an
    // empty image.
    EditorModel fileEditor;
    fileEditor.setChecked(QStringLiteral("cbReturnPhones"), true);
    for (int i = 1; i <= EditorModel::inputCount; ++i) {
        fileEditor.setText(ControlName::row("fALARM_PRIV_TEXT", i), QStringLiteral("plik alarm %1").arg(i));
        fileEditor.setText(ControlName::row("fRETURN_PRIV_TEXT", i), QStringLiteral("plik powr %1").arg(i));
    }
    fileEditor.setText(QStringLiteral("fAPN"), QStringLiteral("apn.z.pliku.b.pl"));
    const ConfigImage expected = encodeAll(fileEditor, ConfigImage{});

    ConfigImage moduleA = randomModule(7);
    // Bit 2 of byte 14 is the flag the conversion tests check as image[14] & 4. Module A is read
    // into the editor before the file is opened into that same editor.
    moduleA[14] |= 4; // return phones on
    EditorModel editor;
    readInto(moduleA, editor);
    reopen(fileEditor, editor);
    const ConfigImage moduleC = programmed(editor);
    // Bytes 328 to 507 of the programmed image must equal the file's encoding; any byte left over
    // from module A fails.
    for (int b = 328; b <= 507; ++b)
        ASSERT_EQ(moduleC[b], expected[b]) << "offset " << b;
    // Offset 328 is ALARM_PRIV_TEXT slot 6 (268 + 5 × 12), which the return phones leave as text,
    // so it holds the file's text for input 6.
    EXPECT_EQ(moduleC.tab2str(328, 12), QStringLiteral("plik alarm 6"));
}
