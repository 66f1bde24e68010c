/*
 * Copies a configuration image into the editor's controls, looking up each field's offset, width,
 * bit and control name by key through FieldLayout. ImageToForm keeps references to both, and run
 * calls its per-kind helpers in a fixed order that later steps depend on: shiftedTexts reads
 * fKRN40Q after the flags are set, and return phones are filled only if cbReturnPhones is checked
 * by then. shiftedTexts rewrites text bytes in the image itself, so loadReceived copies the image
 * first.
 */
#include "config/ConfigBase.h"
#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "config/FieldLayout.h"

namespace {

using FieldLayout::field;
constexpr int N = EditorModel::inputCount;

// What an edit box shows of a text field: the text up to its first 0 byte.
QString shown(const QString& text) {
    // The text is cut at the first 0 character, so "AB\0C" shows as "AB"; a text with no 0 is kept
    // whole.
    const qsizetype end = text.indexOf(QChar(0));
    return end < 0 ? text : text.left(end);
}

class ImageToForm {
public:
    ImageToForm(ConfigImage& image, EditorModel& editor) : image(image), editor(editor) {}

    void run() {
        digits("PIN");
        text("PASSWORD");
        listPlusOne("EVENT_COUNTER");
        listPlusOne("EVENT_COUNTER_RESET");
        listPlusOne("TEST_PERIOD");
        // Only bit 0 of the byte is used, so the list index is always 0 or 1.
        editor.setIndex(QStringLiteral("fECONO_MODE"), image[field("ECONO_MODE").offset] & 1);
        listPlusOne("RETRY_COUNTER");
        listPlusOne("CLIP_LENGTH");
        text("OBJECT");
        flag("USE_ZONE");
        flag("TEST_ON_CLIP");
        flag("KRN40Q");
        flag("KRN40Q_SMS_OFF");
        editor.setPosition(QStringLiteral("UpDownPodsystem"), image[field("SUBSYSTEM").offset]);
        flag("ENABLE_CONTROL_SMS");
        flag("RETURN_PHONES");
        normallyClosed();
        inputTimes();
        for (int i = 1; i <= N; ++i)
            editor.setChecked(ControlName::row("fINPUT_RESET", i), image[field("INPUT_RESET").at(i)] & 1);
        baseActions();
        shiftedTexts();
        for (int i = 1; i <= N; ++i)
            digits("PHONE", i);
        flag("USE_SMS_PHONE");
        digits("SMS_PHONE");
        privateActions();
        for (int k = 1; k <= FieldLayout::privatePhoneCount; ++k)
            digits("PRIV_PHONE", k);
        // The private texts always come from the image, so that the editor holds the configuration's own
        // (also where return phones take part of their bytes) and never an earlier one's.
        for (int i = 1; i <= N; ++i)
            text("ALARM_PRIV_TEXT", i);
        for (int i = 1; i <= N; ++i)
            text("RETURN_PRIV_TEXT", i);
        // This is read from the editor, not the image. The return-phone edits are filled only when
        // that box is checked at this point; otherwise they keep their earlier text.
        if (editor.checked(QStringLiteral("cbReturnPhones")))
            for (int i = 1; i <= N; ++i)
                digits("PHONE_RETURN", i);
        text("ALARM_PREFIX");
        text("RETURN_PREFIX");
        flag("USE_GPRS");
        text("SERVER");
        text("PORT");
        text("APN");
        text("APN_USER");
        text("APN_PASS");
        delay("ZONE1_DELAY");
        delay("ARM_DELAY");
        outputs();
        zoneAndBell();
        flag("ARM_SIGNAL");
        editor.setIndex(QLatin1String(field("BELL_TIME").control), image[field("BELL_TIME").offset]);
    }

private:
    void text(const char* key, int n = 1) {
        const Field& f = field(key);
        // The field is width bytes at its n-th position. When it has a tail elsewhere in the
        // image, the tail is appended and the cut at 0 is made again, so a 0 in the first part
        // also hides the whole tail.
        QString value = shown(image.tab2str(f.at(n), f.width));
        if (f.tailOffset >= 0)
            value = shown(value + image.tab2str(f.tailOffset, f.tailWidth));
        editor.setText(f.controlName(n), value);
    }

    void digits(const char* key, int n = 1) {
        const Field& f = field(key);
        editor.setText(f.controlName(n), image.tab2tel(f.at(n), f.width));
    }

    // A check box is cleared first and then set from its bit, so a change always runs its rule.
    void flag(const char* key) {
        const Field& f = field(key);
        const QString control = QLatin1String(f.control);
        editor.setChecked(control, false);
        if (image[f.offset] & (1 << f.bit))
            editor.setChecked(control, true);
    }

    // The image stores the list index plus one: byte 3 selects index 2, and a byte of 0 passes -1.
    void listPlusOne(const char* key) {
        const Field& f = field(key);
        editor.setIndex(QLatin1String(f.control), image[f.offset] - 1);
    }

    void delay(const char* key) {
        const Field& f = field(key);
        // Integer division: a stored 23 gives index 4, and 25 gives 5.
        editor.setIndex(QLatin1String(f.control), image[f.offset] / 5);
    }

    int mask(const char* key) const {
        const int offset = field(key).offset;
        // The first byte is the high one, so bytes 0x01 0x02 give 258. Bit i-1 belongs to input i.
        return image[offset] * 256 + image[offset + 1];
    }

    void normallyClosed() {
        const int m = mask("INPUT_NC");
        for (int i = 1; i <= N; ++i) {
            // Every row is set to NO first; each set mask bit then checks NC. For example, mask
            // 0x0005 does this for inputs 1 and 3.
            editor.setChecked(ControlName::row("fINPUT_NO", i), true);
            if (m & (1 << (i - 1)))
                editor.setChecked(ControlName::row("fINPUT_NC", i), true);
        }
    }

    void inputTimes() {
        const Field& f = field("INPUT_DEAF_TIME");
        for (int i = 1; i <= N; ++i) {
            const int b = image[f.at(i)];
            // Bytes 0 to 10 are their own index, and larger ones map by tens: 20 gives 21/10+8 =
            // 10, and 30 gives 11.
            editor.setIndex(ControlName::row(f.control, i), b <= 10 ? b : (b + 1) / 10 + 8);
        }
        // Input 2 is set again from its raw byte, which overrides the mapping the loop gave it.
        editor.setIndex(ControlName::row(f.control, 2), image[f.at(2)]);
    }

    void baseActions() {
        for (int i = 1; i <= N; ++i) {
            const int alarm = image[field("ALARM_ACTION").at(i)] & 3;
            const int back = image[field("RETURN_ACTION").at(i)] & 3;
            editor.setCell(ControlName::alarmCell(i, 1), ActionLists::captionOf(alarm, 1),
                           ActionLists::colourOfCode(alarm));
            editor.setCell(ControlName::returnCell(i, 1), ActionLists::captionOf(back, 1),
                           ActionLists::colourOfCode(back));
        }
        // After the loop, input 1's return cell in column 1 always shows as inert with no colour,
        // whatever its bits hold.
        editor.setCell(ControlName::returnCell(1, 1), ActionLists::inert, std::nullopt);
    }

    void privateActions() {
        for (int i = 1; i <= N; ++i) {
            for (int k = 1; k <= 3; ++k) {
                // Column k+1 takes bits 2k and 2k+1. For 0xE4 (11 10 01 00), the base is 0 and
                // columns 2 to 4 get 1, 2 and 3.
                const int alarm = (image[field("ALARM_ACTION").at(i)] >> (2 * k)) & 3;
                const int back = (image[field("RETURN_ACTION").at(i)] >> (2 * k)) & 3;
                editor.setCell(ControlName::alarmCell(i, k + 1), ActionLists::captionOf(alarm, k + 1),
                               ActionLists::colourOfCode(alarm));
                editor.setCell(ControlName::returnCell(i, k + 1), ActionLists::captionOf(back, k + 1),
                               ActionLists::colourOfCode(back));
            }
        }
        for (int column = 2; column <= 4; ++column)
            editor.setCell(ControlName::returnCell(1, column), ActionLists::inert, std::nullopt);
    }

    // With KRN40Q on the image's code bytes lose their shift, here in the image itself.
    void shiftedTexts() {
        const bool shifted = editor.checked(QStringLiteral("fKRN40Q"));
        for (const char* key : {"ALARM_TEXT", "RETURN_TEXT"}) {
            const Field& f = field(key);
            for (int i = 1; i <= N; ++i) {
                // Each byte above '9' drops by 9, so 'J' becomes 'A'. The condition also skips the
                // loop entirely when the box is off.
                for (int b = 0; b < f.width && shifted; ++b)
                    if (image[f.at(i) + b] > '9')
                        image[f.at(i) + b] -= 9;
                text(key, i);
            }
        }
    }

    // An output mode above 3 has no button; the output's choice then stays as it was.
    void outputs() {
        const Field& f = field("OUTPUT_TYPE");
        for (int o = 1; o <= f.count; ++o) {
            // The stored byte is the button number less one: 0 selects mode 1.
            const int mode = image[f.at(o)] + 1;
            if (mode <= EditorModel::outputModes)
                editor.setChecked(ControlName::outputType(o, mode), true);
        }
    }

    void zoneAndBell() {
        const int zone = mask("ZONE_MASK1");
        for (int i = 1; i <= N; ++i) {
            // The zone mask is inverted: every row starts checked and a set bit clears it. The
            // bell mask below treats set bits as checked.
            editor.setChecked(ControlName::row("fZONE_MASK1", i), true);
            if (zone & (1 << (i - 1)))
                editor.setChecked(ControlName::row("fZONE_MASK1", i), false);
        }
        const int bell = mask("ZONE_BELL_MASK1");
        for (int i = 1; i <= N; ++i) {
            editor.setChecked(ControlName::row("fZONE_BELL_MASK1", i), false);
            if (bell & (1 << (i - 1)))
                editor.setChecked(ControlName::row("fZONE_BELL_MASK1", i), true);
        }
    }

    // Both are borrowed references; the caller's image and editor must outlive the call to run.
    ConfigImage& image;
    EditorModel& editor;
};

} // namespace

void tab2form(ConfigImage& image, EditorModel& editor) {
    ImageToForm(image, editor).run();
}

void loadReceived(ConfigImage& image, EditorModel& editor) {
    // The copy is taken before tab2form, which may lower text bytes in image, so setBase gets the
    // bytes as they came in.
    const ConfigImage received = image;
    tab2form(image, editor);
    editor.setBase(received);
}
