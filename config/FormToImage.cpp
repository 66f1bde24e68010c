#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "config/FieldLayout.h"

namespace {

using FieldLayout::field;
constexpr int N = EditorModel::inputCount;

class FormToImage {
public:
    FormToImage(const EditorModel& editor, ConfigImage& image) : editor(editor), image(image) {}

    void run() {
        image[field("MARKER").offset] = 153;
        image[13] = image[14] = image[15] = 0;
        for (int i = 1; i <= N; ++i)
            image[field("INPUT_RESET").at(i)] = 0;
        digits("PIN");
        text("PASSWORD");
        listPlusOne("EVENT_COUNTER");
        listPlusOne("EVENT_COUNTER_RESET");
        listPlusOne("TEST_PERIOD");
        // The economy mode's list position is its flag bit; no selection leaves the bit clear.
        if (editor.index(QStringLiteral("fECONO_MODE")) > 0)
            flag("ECONO_MODE", true);
        listPlusOne("RETRY_COUNTER");
        listPlusOne("CLIP_LENGTH");
        text("OBJECT");
        checkFlag("USE_ZONE");
        checkFlag("TEST_ON_CLIP");
        checkFlag("KRN40Q");
        checkFlag("KRN40Q_SMS_OFF");
        image[field("SUBSYSTEM").offset] =
            static_cast<std::uint8_t>(editor.position(QStringLiteral("UpDownPodsystem")));
        checkFlag("ENABLE_CONTROL_SMS");
        checkFlag("RETURN_PHONES");
        inputMask("INPUT_NC", [&](int i) { return checked("fINPUT_NC", i); });
        inputTimes();
        for (int i = 1; i <= N; ++i)
            if (checked("fINPUT_RESET", i))
                image[field("INPUT_RESET").at(i)] |= 1;
        baseActions();
        shiftedTexts("ALARM_TEXT");
        shiftedTexts("RETURN_TEXT");
        for (int i = 1; i <= N; ++i)
            digits("PHONE", i);
        checkFlag("USE_SMS_PHONE");
        digits("SMS_PHONE");
        privateActions();
        for (int k = 1; k <= FieldLayout::privatePhoneCount; ++k)
            digits("PRIV_PHONE", k);
        if (editor.checked(QStringLiteral("cbReturnPhones"))) {
            for (int i = 1; i <= N; ++i)
                digits("PHONE_RETURN", i);
        } else {
            for (int i = 1; i <= N; ++i)
                text("ALARM_PRIV_TEXT", i);
            for (int i = 1; i <= N; ++i)
                text("RETURN_PRIV_TEXT", i);
        }
        text("ALARM_PREFIX");
        text("RETURN_PREFIX");
        checkFlag("USE_GPRS");
        text("SERVER");
        text("PORT");
        text("APN");
        text("APN_USER");
        text("APN_PASS");
        scaledList("ZONE1_DELAY", 5);
        scaledList("ARM_DELAY", 5);
        outputs();
        image[field("CONSTANT_80").offset] = 1;
        image[field("CONSTANT_81").offset] = 1;
        inputMask("ZONE_MASK1", [&](int i) { return !checked("fZONE_MASK1", i); });
        inputMask("ZONE_BELL_MASK1", [&](int i) { return checked("fZONE_BELL_MASK1", i); });
        checkFlag("ARM_SIGNAL");
        scaledList("BELL_TIME", 1);
    }

private:
    QString value(const Field& f, int n) const { return editor.text(f.controlName(n)); }
    bool checked(const char* stem, int row) const { return editor.checked(ControlName::row(stem, row)); }

    // A text field, with its continuation where the field has one.
    void text(const char* key, int n = 1) {
        const Field& f = field(key);
        const QString v = value(f, n);
        image.str2tab(v, f.at(n), f.width);
        if (f.tailOffset >= 0)
            image.str2tab(v.mid(f.width), f.tailOffset, f.tailWidth);
    }

    void digits(const char* key, int n = 1) {
        const Field& f = field(key);
        try {
            image.tel2tab(value(f, n), f.at(n), f.width);
        } catch (const DigitFieldError& e) {
            throw DigitFieldError(f.count == 1 ? QLatin1String(key) : QStringLiteral("%1.%2").arg(key).arg(n),
                                  e.character());
        }
    }

    void flag(const char* key, bool on) {
        const Field& f = field(key);
        if (on)
            image[f.offset] |= static_cast<std::uint8_t>(1 << f.bit);
    }
    void checkFlag(const char* key) { flag(key, editor.checked(QLatin1String(field(key).control))); }

    int index(const Field& f) const { return editor.index(QLatin1String(f.control)); }

    // A list without selection stores 0, as position -1 plus one gives.
    void listPlusOne(const char* key) {
        const Field& f = field(key);
        image[f.offset] = static_cast<std::uint8_t>(index(f) + 1);
    }

    // Lists whose rule would give a negative byte for "no selection" leave the byte as it was.
    void scaledList(const char* key, int factor) {
        const Field& f = field(key);
        if (index(f) >= 0)
            image[f.offset] = static_cast<std::uint8_t>(index(f) * factor);
    }

    template <typename Bit> void inputMask(const char* key, Bit bit) {
        int mask = 0;
        for (int i = N; i >= 1; --i)
            mask = 2 * mask + (bit(i) ? 1 : 0);
        const int offset = field(key).offset;
        image[offset] = static_cast<std::uint8_t>(mask / 256);
        image[offset + 1] = static_cast<std::uint8_t>(mask % 256);
    }

    // Seconds lists: positions 0..8 are tenths (stored as tenths minus one), then whole seconds.
    // The mains list is in minutes and stores its position unchanged.
    void inputTimes() {
        const Field& f = field("INPUT_DEAF_TIME");
        for (int i = 1; i <= N; ++i) {
            const int x = editor.index(ControlName::row(f.control, i));
            if (x >= 0)
                image[f.at(i)] = static_cast<std::uint8_t>(x < 10 ? x : (x - 8) * 10 - 1);
        }
        const int mains = editor.index(ControlName::row(f.control, 2));
        if (mains >= 0)
            image[f.at(2)] = static_cast<std::uint8_t>(mains);
    }

    void baseActions() {
        for (int i = 1; i <= N; ++i) {
            if (const auto code = ActionLists::codeOf(editor.text(ControlName::alarmCell(i, 1)), 1))
                image[field("ALARM_ACTION").at(i)] = static_cast<std::uint8_t>(*code);
            if (const auto code = ActionLists::codeOf(editor.text(ControlName::returnCell(i, 1)), 1))
                image[field("RETURN_ACTION").at(i)] = static_cast<std::uint8_t>(*code);
        }
    }

    // A private code 3 (only ever read from a module) is kept as it came.
    static std::optional<int> privateCode(const QString& caption) {
        if (caption == ActionLists::baseList()[3])
            return 3;
        return ActionLists::codeOf(caption, 2);
    }

    void privateActions() {
        for (int i = 1; i <= N; ++i) {
            for (int k = 1; k <= 3; ++k) {
                if (const auto code = privateCode(editor.text(ControlName::alarmCell(i, k + 1))))
                    image[field("ALARM_ACTION").at(i)] |= static_cast<std::uint8_t>(*code << (2 * k));
                if (const auto code = privateCode(editor.text(ControlName::returnCell(i, k + 1))))
                    image[field("RETURN_ACTION").at(i)] |= static_cast<std::uint8_t>(*code << (2 * k));
            }
        }
    }

    void shiftedTexts(const char* key) {
        const Field& f = field(key);
        const bool shifted = editor.checked(QStringLiteral("fKRN40Q"));
        for (int i = 1; i <= N; ++i) {
            text(key, i);
            for (int b = 0; b < f.width && shifted; ++b)
                if (image[f.at(i) + b] > '9')
                    image[f.at(i) + b] += 9;
        }
    }

    void outputs() {
        const Field& f = field("OUTPUT_TYPE");
        for (int o = 1; o <= f.count; ++o)
            for (int m = 1; m <= EditorModel::outputModes; ++m)
                if (editor.checked(ControlName::outputType(o, m)))
                    image[f.at(o)] = static_cast<std::uint8_t>(m - 1);
    }

    const EditorModel& editor;
    ConfigImage& image;
};

} // namespace

void form2tab(const EditorModel& editor, ConfigImage& image) {
    FormToImage(editor, image).run();
}
