/*
 * Builds, for one editor, the list of ImageField entries that FormToImage writes and checks. Each
 * entry pairs a key and its controls with an encoder for its bits in the layout table.
 * Fields::build appends them in a fixed order that settles overlaps, since a later field's bits
 * replace an earlier one's. Whole action bytes come before their 2-bit private codes, and the
 * private texts before the return phones and GPRS tails laid over them. Reserved bits get entries
 * that are never written but show what a fresh editor stores. The encoders capture the editor by
 * reference, so the list is usable only while that editor lives.
 */
#include "config/ImageFields.h"

#include "config/ConfigImage.h"
#include "config/EditorModel.h"
#include "config/FieldLayout.h"

namespace {

using FieldLayout::field;
constexpr int N = EditorModel::inputCount;

// Sets or clears only the one bit at offset, keeping the byte's other seven.
void setBit(ConfigImage& image, int offset, int bit, bool on) {
    const auto b = static_cast<std::uint8_t>(1 << bit);
    image[offset] = static_cast<std::uint8_t>(on ? image[offset] | b : image[offset] & ~b);
}

// Bit n-1 of a 16-bit mask stored high byte first.
void setMaskBit(ConfigImage& image, int offset, int n, bool on) {
    // Input 3 lands in bit 2 of offset + 1, and input 10 in bit 1 of offset.
    setBit(image, n <= 8 ? offset + 1 : offset, (n - 1) % 8, on);
}

QString key(const char* stem, int n) {
    // key("PHONE", 3) gives "PHONE.3".
    return QStringLiteral("%1.%2").arg(QLatin1String(stem)).arg(n);
}

// Collects the fields for one editor. build moves the list out, so each Fields object serves a
// single build call.
class Fields {
public:
    explicit Fields(const EditorModel& editor) : editor(editor) {}

    // Append order is write order; moving a field changes which of two overlapping fields wins.
    std::vector<ImageField> build() {
        digits("PIN");
        text("PASSWORD");
        listPlusOne("EVENT_COUNTER");
        listPlusOne("EVENT_COUNTER_RESET");
        listPlusOne("TEST_PERIOD");
        // The economy mode's list position is its flag bit; no selection leaves the bit clear.
        add("ECONO_MODE", {QStringLiteral("fECONO_MODE")}, [&editor = editor](ConfigImage& image) {
            setBit(image, field("ECONO_MODE").offset, 0, editor.index(QStringLiteral("fECONO_MODE")) > 0);
        });
        listPlusOne("RETRY_COUNTER");
        listPlusOne("CLIP_LENGTH");
        text("OBJECT");
        for (const char* flag : {"USE_ZONE", "TEST_ON_CLIP", "KRN40Q", "KRN40Q_SMS_OFF"})
            checkFlag(flag);
        add("SUBSYSTEM", {QStringLiteral("UpDownPodsystem")}, [&editor = editor](ConfigImage& image) {
            // The up-down's number is stored as one byte, so the cast reduces it modulo 256.
            image[field("SUBSYSTEM").offset] =
                static_cast<std::uint8_t>(editor.number(QStringLiteral("UpDownPodsystem")));
        });
        checkFlag("ENABLE_CONTROL_SMS");
        checkFlag("RETURN_PHONES");
        inputMask("INPUT_NC", "fINPUT_NC", false);
        for (int i = 1; i <= N; ++i)
            inputTime(i);
        // Each row owns only bit 0 of its byte; bits 1..7 of these bytes are added below as
        // unknown bits.
        for (int i = 1; i <= N; ++i)
            add(key("INPUT_RESET", i), {ControlName::row("fINPUT_RESET", i)},
                [&editor = editor, i](ConfigImage& image) {
                    setBit(image, field("INPUT_RESET").at(i), 0,
                           editor.checked(ControlName::row("fINPUT_RESET", i)));
                });
        // The base cell's code replaces the whole action byte here. The private cells, written
        // later, then replace bits 2..7 wherever they hold a code.
        for (int i = 1; i <= N; ++i) {
            baseAction("ALARM_ACTION", ControlName::alarmCell(i, 1), i);
            baseAction("RETURN_ACTION", ControlName::returnCell(i, 1), i);
        }
        for (const char* code : {"ALARM_TEXT", "RETURN_TEXT"})
            for (int i = 1; i <= N; ++i)
                shiftedText(code, i);
        for (int i = 1; i <= N; ++i)
            digits("PHONE", i);
        checkFlag("USE_SMS_PHONE");
        digits("SMS_PHONE");
        // Private cell k owns bits 2k and 2k + 1 of the input's action byte. For example, k = 2 of
        // input 4 sets bits 4 and 5 of byte 94 + 3 = 97, under the key "ALARM_ACTION.4.3".
        for (int i = 1; i <= N; ++i)
            for (int k = 1; k <= 3; ++k) {
                privateAction("ALARM_ACTION", ControlName::alarmCell(i, k + 1), i, k);
                privateAction("RETURN_ACTION", ControlName::returnCell(i, k + 1), i, k);
            }
        for (int k = 1; k <= FieldLayout::privatePhoneCount; ++k)
            digits("PRIV_PHONE", k);
        // The private texts always, then the return phones over the first part of them while they are on,
        // then (below) the GPRS tails over the first return text: the private area holds the editor's own.
        for (int i = 1; i <= N; ++i)
            text("ALARM_PRIV_TEXT", i);
        for (int i = 1; i <= N; ++i)
            text("RETURN_PRIV_TEXT", i);
        for (int i = 1; i <= N; ++i)
            returnPhone(i);
        text("ALARM_PREFIX");
        text("RETURN_PREFIX");
        checkFlag("USE_GPRS");
        for (const char* gprs : {"SERVER", "PORT", "APN", "APN_USER", "APN_PASS"})
            text(gprs);
        scaledList("ZONE1_DELAY", 5);
        scaledList("ARM_DELAY", 5);
        for (int o = 1; o <= field("OUTPUT_TYPE").count; ++o)
            output(o);
        inputMask("ZONE_MASK1", "fZONE_MASK1", true);
        inputMask("ZONE_BELL_MASK1", "fZONE_BELL_MASK1", false);
        checkFlag("ARM_SIGNAL");
        scaledList("BELL_TIME", 1);
        // Bytes and bits that no control holds: kept as the configuration in the editor has them, checked
        // against what a fresh editor would write there.
        for (const char* reserved :
             {"RESERVED_11", "RESERVED_15", "RESERVED_77", "CONSTANT_80", "CONSTANT_81", "RESERVED_509"})
            unknownBits(QLatin1String(reserved), field(reserved).offset, field(reserved).width, 0xFF);
        // Byte 13 holds flag bits 0..6, leaving bit 7 (0x80); byte 14 holds flags in bits 1..3,
        // leaving 0xF1.
        unknownBits(QStringLiteral("RESERVED_13"), FieldLayout::flagByteA, 1, 0x80);
        unknownBits(QStringLiteral("RESERVED_14"), FieldLayout::flagByteB, 1, 0xF1);
        for (int i = 1; i <= N; ++i)
            unknownBits(key("INPUT_RESET", i), field("INPUT_RESET").at(i), 1, 0xFE);
        // Input 1 has no return: its four cells show "X" and its return byte belongs to none of them.
        unknownBits(key("RETURN_ACTION", 1), field("RETURN_ACTION").at(1), 1, 0xFF);
        return std::move(fields);
    }

private:
    // The new field is written and has no bytes and no shown function. Adjust the returned
    // reference before the next add, since a later push_back can reallocate the vector and
    // invalidate it.
    ImageField& add(const QString& name, QStringList controls, std::function<void(ConfigImage&)> encode) {
        fields.push_back({name, std::move(controls), std::move(encode), {}, true, {}});
        return fields.back();
    }
    ImageField& add(const char* name, QStringList controls, std::function<void(ConfigImage&)> encode) {
        return add(QLatin1String(name), std::move(controls), std::move(encode));
    }

    static QString keyOf(const Field& f, int n) {
        // Single-slot fields keep the bare key, while multi-slot fields get the row, as in
        // "PHONE.3".
        return f.count == 1 ? QLatin1String(f.key) : key(f.key, n);
    }

    // A text field, with its continuation where the field has one.
    void text(const char* name, int n = 1) {
        const Field& f = field(name);
        add(keyOf(f, n), {f.controlName(n)},
            [&editor = editor, &f, n](ConfigImage& image) { writeText(editor, image, f, n); });
    }

    // Stores the first width characters at the slot and, for a field with a tail, the remaining
    // characters at the tail. APN keeps characters 1..10 at 47 and 11..18 at 388.
    static void writeText(const EditorModel& editor, ConfigImage& image, const Field& f, int n) {
        const QString v = editor.text(f.controlName(n));
        image.str2tab(v, f.at(n), f.width);
        if (f.tailOffset >= 0)
            image.str2tab(v.mid(f.width), f.tailOffset, f.tailWidth);
    }

    ImageField& digits(const char* name, int n = 1, QStringList more = {}) {
        const Field& f = field(name);
        ImageField& d =
            add(keyOf(f, n), QStringList{f.controlName(n)} + more,
                [&editor = editor, &f, n](ConfigImage& image) { writeDigits(editor, image, f, n); });
        // The slot is recorded as the field's bytes, so that ownedBits still covers it when the
        // text holds a non-digit. The more list adds controls that count toward unchanged.
        d.bytes = {{f.at(n), f.width}};
        return d;
    }

    static void writeDigits(const EditorModel& editor, ConfigImage& image, const Field& f, int n) {
        try {
            image.tel2tab(editor.text(f.controlName(n)), f.at(n), f.width);
        } catch (const DigitFieldError& e) {
            // Rethrows with the field's row key, so the error names "PHONE.3" rather than the bare
            // slot.
            throw DigitFieldError(keyOf(f, n), e.character());
        }
    }

    void checkFlag(const char* name) {
        const Field& f = field(name);
        const QString control = QLatin1String(f.control);
        add(name, {control}, [&editor = editor, &f, control](ConfigImage& image) {
            // The table entry gives the byte, the bit and the checkbox.
            setBit(image, f.offset, f.bit, editor.checked(control));
        });
    }

    // A list without selection stores 0, as position -1 plus one gives.
    void listPlusOne(const char* name) {
        const Field& f = field(name);
        const QString control = QLatin1String(f.control);
        add(name, {control}, [&editor = editor, &f, control](ConfigImage& image) {
            // Position 4 stores 5.
            image[f.offset] = static_cast<std::uint8_t>(editor.number(control) + 1);
        });
    }

    // Lists whose rule would give a negative byte for "no selection" leave the byte as it was.
    void scaledList(const char* name, int factor) {
        const Field& f = field(name);
        const QString control = QLatin1String(f.control);
        add(name, {control}, [&editor = editor, &f, control, factor](ConfigImage& image) {
            // Position 3 of ZONE1_DELAY stores 15. A negative position writes nothing, so write
            // finds no bits and form2tab keeps the base byte.
            if (const int x = editor.number(control); x >= 0)
                image[f.offset] = static_cast<std::uint8_t>(x * factor);
        });
    }

    // One bit per input row. The bits above the last input belong to no control: the whole mask is checked
    // as one field too, so that a notice names them, but never written.
    void inputMask(const char* name, const char* stem, bool inverted) {
        const Field& f = field(name);
        QStringList rows;
        for (int i = 1; i <= N; ++i) {
            rows << ControlName::row(stem, i);
            // Row i is keyed as in "INPUT_NC.3" and owns one bit; with inverted, an unchecked row
            // stores 1.
            add(key(name, i), {rows.back()}, [&editor = editor, &f, stem, i, inverted](ConfigImage& image) {
                setMaskBit(image, f.offset, i, editor.checked(ControlName::row(stem, i)) != inverted);
            });
        }
        ImageField& unused = add(name, rows, [&editor = editor, &f, stem, inverted](ConfigImage& image) {
            // Sets rows 1..N as the per-row fields do and clears bits 11..16; because it is not
            // written, it only shows and checks the whole mask.
            for (int n = 1; n <= 16; ++n)
                setMaskBit(image, f.offset, n,
                           n <= N && editor.checked(ControlName::row(stem, n)) != inverted);
        });
        unused.written = false;
        unused.shown = [&editor = editor, &f, stem, inverted] {
            // Shows bit i-1 for row i as four hex digits: rows 1 and 10 set give 0x201, shown as
            // "0201".
            int mask = 0;
            for (int i = 1; i <= N; ++i)
                if (editor.checked(ControlName::row(stem, i)) != inverted)
                    mask |= 1 << (i - 1);
            return QStringLiteral("%1").arg(mask, 4, 16, QLatin1Char('0')).toUpper();
        };
    }

    void unknownBits(const QString& name, int offset, int count, std::uint8_t bits) {
        // Copies the masked bits from a fresh editor's base image, built once for this lambda, and
        // keeps the byte's other bits.
        const auto fresh = [offset, bits](ConfigImage& image, int b) {
            static const ConfigImage freshImage = EditorModel().baseImage();
            image[offset + b] =
                static_cast<std::uint8_t>((image[offset + b] & ~bits) | (freshImage[offset + b] & bits));
        };
        ImageField& unknown = add(name, {}, [fresh, count](ConfigImage& image) {
            for (int b = 0; b < count; ++b)
                fresh(image, b);
        });
        unknown.written = false;
        // Shows the fresh image's masked bits. Since write gives the same fresh bits, baseFields
        // reports the field exactly when the stored base differs from them.
        unknown.shown = [fresh, offset, count, bits] {
            ConfigImage image;
            QString hex;
            for (int b = 0; b < count; ++b) {
                fresh(image, b);
                hex += QStringLiteral("%1").arg(image[offset + b] & bits, 2, 16, QLatin1Char('0')).toUpper();
            }
            return hex;
        };
    }

    // Seconds lists: positions 0..8 are tenths (stored as tenths minus one), then whole seconds. The mains
    // list (input 2) is in minutes and stores its position unchanged.
    void inputTime(int i) {
        const Field& f = field("INPUT_DEAF_TIME");
        const QString control = ControlName::row(f.control, i);
        add(key(f.key, i), {control}, [&editor = editor, &f, control, i](ConfigImage& image) {
            const int x = editor.number(control);
            if (x >= 0)
                image[f.at(i)] = static_cast<std::uint8_t>(i == 2 || x < 10 ? x : (x - 8) * 10 - 1);
        });
    }

    // The base cell replaces the whole action byte; a caption in no list (the "X" of input 1) leaves it.
    void baseAction(const char* name, const QString& cell, int i) {
        const Field& f = field(name);
        add(key(name, i) + QStringLiteral(".1"), {cell}, [&editor = editor, &f, cell, i](ConfigImage& image) {
            // codeOf gives no value for a caption outside list 1, and the byte is then left as
            // earlier fields wrote it.
            if (const auto code = ActionLists::codeOf(editor.text(cell), 1))
                image[f.at(i)] = static_cast<std::uint8_t>(*code);
        });
    }

    // A private code 3 (only ever read from a module) is kept as it came.
    void privateAction(const char* name, const QString& cell, int i, int k) {
        const Field& f = field(name);
        add(key(name, i) + QStringLiteral(".%1").arg(k + 1), {cell},
            [&editor = editor, &f, cell, i, k](ConfigImage& image) {
                const QString caption = editor.text(cell);
                // A caption equal to baseList()[3] maps to code 3 without consulting list 2;
                // otherwise list 2 decides, and a caption with no code leaves both bits untouched.
                const auto code = caption == ActionLists::baseList()[3] ? std::optional(3)
                                                                        : ActionLists::codeOf(caption, 2);
                if (code) {
                    setBit(image, f.at(i), 2 * k, *code & 1);
                    setBit(image, f.at(i), 2 * k + 1, *code & 2);
                }
            });
    }

    // The SMS codes: with KRN40Q on, bytes above '9' move up by 9.
    void shiftedText(const char* name, int i) {
        const Field& f = field(name);
        // fKRN40Q is one of each row's controls, so toggling it marks every row changed and
        // form2tab rewrites them all.
        add(key(name, i), {f.controlName(i), QStringLiteral("fKRN40Q")},
            [&editor = editor, &f, i](ConfigImage& image) {
                writeText(editor, image, f, i);
                // Only bytes above '9' move: 'A' (0x41) becomes 0x4A, while digits and the 0
                // padding stay as they are.
                if (editor.checked(QStringLiteral("fKRN40Q")))
                    for (int b = 0; b < f.width; ++b)
                        if (image[f.at(i) + b] > '9')
                            image[f.at(i) + b] += 9;
            });
    }

    void returnPhone(int i) {
        const Field& f = field("PHONE_RETURN");
        // digits supplies the key, the bytes and the controls, including cbReturnPhones. The
        // encoder is then replaced so that, with the box clear, nothing is written and the private
        // text beneath stays.
        ImageField& phone = digits("PHONE_RETURN", i, {QStringLiteral("cbReturnPhones")});
        phone.encode = [&editor = editor, &f, i](ConfigImage& image) {
            if (editor.checked(QStringLiteral("cbReturnPhones")))
                writeDigits(editor, image, f, i);
        };
    }

    void output(int o) {
        const Field& f = field("OUTPUT_TYPE");
        QStringList modes;
        for (int m = 1; m <= EditorModel::outputModes; ++m)
            modes << ControlName::outputType(o, m);
        // Writes m - 1 for the checked mode, or for the last checked one if several are; with none
        // checked, the byte is left as it was.
        add(key(f.key, o), modes, [&editor = editor, &f, modes, o](ConfigImage& image) {
            for (int m = 1; m <= modes.size(); ++m)
                if (editor.checked(modes[m - 1]))
                    image[f.at(o)] = static_cast<std::uint8_t>(m - 1);
        });
    }

    // Held by reference and never owned; every encoder reaches the editor through it.
    const EditorModel& editor;
    std::vector<ImageField> fields;
};

} // namespace

std::vector<ImageField> imageFields(const EditorModel& editor) {
    return Fields(editor).build();
}
