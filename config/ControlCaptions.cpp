/*
 * Gives each editor control's caption in Polish or English, and builds the description of a value
 * control from the bare captions of other controls. Captions::text looks a name up in the caption
 * table first. If it is not there, text tries the grid names lblInput[n] and fOUTPUT_TYPE[..][m].
 * Captions::bare trims a caption and drops its trailing colon. Captions::ofValue splits a control
 * name into its stem and bracket numbers, picks the stem's format and fills its placeholders with
 * bare captions resolved through those numbers.
 */
#include "config/ControlCaptions.h"

#include <QStringList>

#include <array>
#include <cstring>

namespace {

// A caption: a pair of the string table, or its own two texts where the table has none or the window starts
// with another text than the language switch sets. The English text is the one the window shows after the
// switch; a caption the switch leaves alone has an English text of its own for the compare and the sheet.
struct Caption {
    // Compared exactly, case included, with the control's full name.
    const char* name;
    // A pair of 0 or more is looked up in the string table and the two texts below are ignored; -1
    // means the entry's own texts are used.
    int pair;
    // Left null by every row that names a pair; only rows with pair -1 set them.
    const char* polish = nullptr;
    const char* english = nullptr;
};

// clang-format off
constexpr std::array captions{
    // Inputs
    Caption{"GroupBox1", 11}, Caption{"lblNC", -1, "NC", "NC"}, Caption{"lblNO", -1, "NO", "NO"},
    Caption{"lblDeafTime", 22}, Caption{"lblReset", -1, "Reset", "Reset"}, Caption{"lblAcReturn", 25},
    // System parameters
    Caption{"gbSysParams", 26}, Caption{"lblPin", -1, "PIN karty SIM:", "SIM card PIN:"},
    Caption{"lblPwd", 27}, Caption{"lblEvtCnt", 28}, Caption{"lblEvtCntReset", 29},
    Caption{"lblTestPeriod", 30}, Caption{"lblTestPeriodHr", 24}, Caption{"lblEconoMode", 31},
    Caption{"lblSMSRetry", 32}, Caption{"lblClipTime", 33}, Caption{"lblObjectNumber", 34},
    Caption{"fKRN40Q", -1, "Tryb KRN40Q (GPRS+SMS)", "KRN40Q mode"},
    Caption{"lblPodsystem", -1, "Podsystem:", "Subsystem:"}, Caption{"Label1", -1, "Port:", "Port:"},
    Caption{"fUSE_ZONE", 35}, Caption{"fTEST_ON_CLIP", 37}, Caption{"fENABLE_CONTROL_SMS", 38},
    Caption{"lblLanguage", -1, "Język:", "Language:"},
    Caption{"Label4", -1, "[ UWAGA: w tresciach SMSów nie wolno używac polskich znaków ]",
            "[ NOTE: SMS texts must not hold Polish letters ]"},
    Caption{"fKRN40Q_SMS_OFF", -1, "Wylacz KRN40Q dla SMSów w GPRS", "KRN40Q off for SMS in GPRS"},
    // Pages
    Caption{"TabBase", 39}, Caption{"TabPriv", 40}, Caption{"TabGPRS", -1, "GPRS", "GPRS"},
    Caption{"TabControlUnit", -1, "Centralka", "CONTROL UNIT"}, Caption{"tabDescription", 42},
    // SMS/CLIP (BAZA)
    Caption{"lblAlarm", 46}, Caption{"lblReturn", 47}, Caption{"lblCLIPSMSPhone", 48},
    Caption{"labelReturnPhones", -1, "Telefon CLIP/SMS(POWRÓT)", "CLIP/SMS Phone (RETURN)"},
    Caption{"fUSE_SMS_PHONE", 49},
    Caption{"cbReturnPhones", -1, "Oddzielne telefony na POWRÓT", "Separate phones for RETURN"},
    // SMS/CLIP (PRYWATNE)
    Caption{"lblR1", 53}, Caption{"lblR2", 54}, Caption{"lblR3", 55}, Caption{"lblPrivAlarm", 56},
    Caption{"lblPrivReturn", 57}, Caption{"tel1", 50}, Caption{"tel2", 51}, Caption{"tel3", 52},
    // GPRS
    Caption{"fUSE_GPRS", 58}, Caption{"lblServer", -1, "Adres serwera:", "Server address:"},
    Caption{"lblServerPort", -1, "Port serwera:", "Server port:"}, Caption{"lblApn", -1, "APN:", "APN:"},
    Caption{"lblApnUser", -1, "Użytkownik APN:", "APN user:"},
    Caption{"lblApnPassword", -1, "Hasło APN:", "APN password:"}, Caption{"lblGprsObject", 34},
    // Centralka
    Caption{"CENTRALKA_ON", -1, "Aktywuj centralkę.", "Activate the control unit"},
    Caption{"ZONE1", 61}, Caption{"lblInput1Blocking", 62}, Caption{"BELL", 66}, Caption{"lblBellInputs", 11},
    Caption{"lblBellTime", 67}, Caption{"fARM_SIGNAL", -1, "Sygnalizuj uzbrojenie/rozbrojenie",
                                        "Indicate of arming/disarming ( double signal on arming )"},
    Caption{"DELAY", 63}, Caption{"lblInput2delay", 64}, Caption{"lblArmTime", 65}, Caption{"OUTPUTS", 69},
    // Inne
    Caption{"lblConfigDescription", 70},
};
// clang-format on

// The pairs of the output modes, in the order of the radio buttons.
constexpr std::array outputModePairs{81, 84, 82, 83};
// lblInput[1] takes pair 12 and lblInput[n] takes pair 11+n, up to lblInput[10] at pair 21.
constexpr int firstInputPair = 12;
constexpr int inputsNamed = 10;

// How a value is called: a format whose "%1", "%2", "%3" stand for bare captions. Besides the names of the
// table, a caption can be "#input" (the caption of the control's input), "#phone" (the phone of an action
// cell's column), "#tel" (the private phone of the control's number) or "#number" (the number itself).
struct ValueCaption {
    // Compared with the part of the control name before its first '['.
    const char* stem;
    const char* polish;
    const char* english;
    // Element k-1 fills "%k". Elements a row does not list are null and leave their placeholder as
    // it is; fGPRS_TEST_PERIOD lists none, so its format is returned whole.
    std::array<const char*, 3> captions;
};

// clang-format off
constexpr std::array values{
    ValueCaption{"fPIN", "%1", "%1", {"lblPin"}},
    ValueCaption{"fPASSWORD", "%1", "%1", {"lblPwd"}},
    ValueCaption{"fEVENT_CNT", "%1", "%1", {"lblEvtCnt"}},
    ValueCaption{"fEVENT_CNT_RESET", "%1", "%1", {"lblEvtCntReset"}},
    ValueCaption{"fTEST_PERIOD", "%1 (%2)", "%1 (%2)", {"lblTestPeriod", "lblTestPeriodHr"}},
    ValueCaption{"fECONO_MODE", "%1", "%1", {"lblEconoMode"}},
    ValueCaption{"fRETRY_CNT", "%1", "%1", {"lblSMSRetry"}},
    ValueCaption{"fCLIP_TIME", "%1", "%1", {"lblClipTime"}},
    ValueCaption{"UpDownPodsystem", "%1", "%1", {"lblPodsystem"}},
    ValueCaption{"fOBJECT", "%1", "%1", {"lblObjectNumber"}},
    ValueCaption{"fKRN40Q", "%1", "%1", {"fKRN40Q"}},
    ValueCaption{"fUSE_ZONE", "%1", "%1", {"fUSE_ZONE"}},
    ValueCaption{"fTEST_ON_CLIP", "%1", "%1", {"fTEST_ON_CLIP"}},
    ValueCaption{"fENABLE_CONTROL_SMS", "%1", "%1", {"fENABLE_CONTROL_SMS"}},
    ValueCaption{"fKRN40Q_SMS_OFF", "%1", "%1", {"fKRN40Q_SMS_OFF"}},
    ValueCaption{"fINPUT_NC", "%1, %2", "%1, %2", {"lblNC", "#input"}},
    ValueCaption{"fINPUT_NO", "%1, %2", "%1, %2", {"lblNO", "#input"}},
    ValueCaption{"fINPUT_DEAF_TIME", "%1, %2", "%1, %2", {"lblDeafTime", "#input"}},
    ValueCaption{"fINPUT_RESET", "%1, %2", "%1, %2", {"lblReset", "#input"}},
    ValueCaption{"alarmCell", "%1 SMS/CLIP, %2, %3", "%1 SMS/CLIP, %2, %3", {"lblAlarm", "#input", "#phone"}},
    ValueCaption{"returnCell", "%1 SMS/CLIP, %2, %3", "%1 SMS/CLIP, %2, %3", {"lblReturn", "#input", "#phone"}},
    ValueCaption{"fALARM_TEXT", "%1, %2, kod SMS", "%1, %2, SMS code", {"lblAlarm", "#input"}},
    ValueCaption{"fRETURN_TEXT", "%1, %2, kod SMS", "%1, %2, SMS code", {"lblReturn", "#input"}},
    ValueCaption{"fPHONE", "%1, %2", "%1, %2", {"lblCLIPSMSPhone", "#input"}},
    ValueCaption{"fPHONE_RETURN", "%1, %2", "%1, %2", {"labelReturnPhones", "#input"}},
    ValueCaption{"fUSE_SMS_PHONE", "%1", "%1", {"fUSE_SMS_PHONE"}},
    ValueCaption{"fSMS_PHONE", "%1", "%1", {"fUSE_SMS_PHONE"}},
    ValueCaption{"cbReturnPhones", "%1", "%1", {"cbReturnPhones"}},
    ValueCaption{"prefix1", "%1, prefiks", "%1, prefix", {"lblPrivAlarm"}},
    ValueCaption{"prefix2", "%1, prefiks", "%1, prefix", {"lblPrivReturn"}},
    ValueCaption{"fALARM_PRIV_TEXT", "%1, %2", "%1, %2", {"lblPrivAlarm", "#input"}},
    ValueCaption{"fRETURN_PRIV_TEXT", "%1, %2", "%1, %2", {"lblPrivReturn", "#input"}},
    ValueCaption{"fPRIV_PHONE", "%1", "%1", {"#tel"}},
    ValueCaption{"fUSE_GPRS", "%1", "%1", {"fUSE_GPRS"}},
    ValueCaption{"fSERVER", "%1", "%1", {"lblServer"}},
    ValueCaption{"fPORT", "%1", "%1", {"lblServerPort"}},
    ValueCaption{"fAPN", "%1", "%1", {"lblApn"}},
    ValueCaption{"fAPN_USER", "%1", "%1", {"lblApnUser"}},
    ValueCaption{"fAPN_PASS", "%1", "%1", {"lblApnPassword"}},
    ValueCaption{"fGPRS_TEST_PERIOD", "Okres testu GPRS", "GPRS test period", {}},
    ValueCaption{"fZONE_MASK1", "%1: %2", "%1: %2", {"lblInput1Blocking", "#input"}},
    ValueCaption{"fZONE1_DELAY", "%1", "%1", {"lblInput2delay"}},
    ValueCaption{"fARM_DELAY", "%1", "%1", {"lblArmTime"}},
    ValueCaption{"fZONE_BELL_MASK1", "%1: %2", "%1: %2", {"BELL", "#input"}},
    ValueCaption{"fBELL_TIME", "%1", "%1", {"lblBellTime"}},
    ValueCaption{"fARM_SIGNAL", "%1", "%1", {"fARM_SIGNAL"}},
    ValueCaption{"fOUTPUT_TYPE", "%1 %2", "%1 %2", {"OUTPUTS", "#number"}},
    ValueCaption{"Opis", "%1", "%1", {"lblConfigDescription"}},
};
// clang-format on

QString textOf(const Caption& caption, Language language) {
    // A pair number wins over the entry's own texts; any language but English gives the Polish
    // text.
    if (caption.pair >= 0)
        return StringTable::text(caption.pair, language);
    return QString::fromUtf8(language == Language::English ? caption.english : caption.polish);
}

// A control's name split into its stem and the numbers in brackets: "alarmCell[3][2]" is "alarmCell", 3, 2.
struct SplitName {
    // A view into the name passed to split, so it is valid only while that QString lives.
    QStringView stem;
    // Stays 0 when the name has no bracket or the text inside is not a number.
    int first = 0;
    int second = 0;
};

// The text after the first '[' loses its last character, taken to be the closing ']', and is split
// on "][". Example: "lblInput[7]" gives first 7 and second 0.
SplitName split(const QString& name) {
    const qsizetype open = name.indexOf(QLatin1Char('['));
    if (open < 0)
        return {QStringView(name)};
    SplitName parts{QStringView(name).left(open)};
    const QStringList numbers = name.mid(open + 1).chopped(1).split(QStringLiteral("]["));
    parts.first = numbers.value(0).toInt();
    parts.second = numbers.value(1).toInt();
    return parts;
}

// Example: lblInput[3] gives pair 14, "Accumulator" in English. fOUTPUT_TYPE[2][3] gives the third
// output mode, pair 82, "Zone". Names outside these ranges give an empty string.
QString gridText(const SplitName& parts, Language language) {
    if (parts.stem == u"lblInput" && parts.first >= 1 && parts.first <= inputsNamed && parts.second == 0)
        return StringTable::text(firstInputPair + parts.first - 1, language);
    if (parts.stem == u"fOUTPUT_TYPE" && parts.second >= 1 &&
        parts.second <= static_cast<int>(outputModePairs.size()))
        return StringTable::text(outputModePairs[static_cast<std::size_t>(parts.second - 1)], language);
    return QString();
}

// Example: "Telefon 1:" becomes "Telefon 1", and " Wejścia " becomes "Wejścia". Only one trailing
// colon is dropped, and trimming again turns "Hasło :" into "Hasło".
QString bareText(const QString& text) {
    QString caption = text.trimmed();
    if (caption.endsWith(QLatin1Char(':')))
        caption.chop(1);
    return caption.trimmed();
}

// A #phone column of 1 or below is the base phone; column c above that is private phone c-1, so
// alarmCell[3][2] gets tel1, "Phone 1". Any other caption is taken as a control name and made
// bare.
QString part(const char* caption, const SplitName& parts, Language language) {
    const QString tel = QStringLiteral("tel%1");
    if (std::strcmp(caption, "#input") == 0)
        return Captions::bare(QStringLiteral("lblInput[%1]").arg(parts.first), language);
    if (std::strcmp(caption, "#phone") == 0)
        return Captions::bare(
            parts.second <= 1 ? QStringLiteral("lblCLIPSMSPhone") : tel.arg(parts.second - 1), language);
    if (std::strcmp(caption, "#tel") == 0)
        return Captions::bare(tel.arg(parts.first), language);
    if (std::strcmp(caption, "#number") == 0)
        return QString::number(parts.first);
    return Captions::bare(QLatin1String(caption), language);
}

} // namespace

namespace Captions {

// A linear search in which a name in the table wins over a grid name; a name found in neither
// gives an empty string.
QString text(const QString& name, Language language) {
    for (const Caption& caption : captions)
        if (name == QLatin1String(caption.name))
            return textOf(caption, language);
    return gridText(split(name), language);
}

QString bare(const QString& name, Language language) {
    return bareText(text(name, language));
}

// The first row whose stem matches is used, and a stem with no row gives an empty string. Example:
// alarmCell[3][2] in English fills "%1 SMS/CLIP, %2, %3" as "Alarm SMS/CLIP, Accumulator, Phone
// 1".
QString ofValue(const QString& control, Language language) {
    const SplitName parts = split(control);
    for (const ValueCaption& value : values) {
        if (parts.stem != QLatin1String(value.stem))
            continue;
        QString caption = QString::fromUtf8(language == Language::English ? value.english : value.polish);
        // k counts down from 3 to 1 and indexes k-1, so the unsigned counter never has to pass
        // below zero.
        for (std::size_t k = value.captions.size(); k >= 1; --k)
            if (value.captions[k - 1])
                caption.replace(QLatin1Char('%') + QString::number(k),
                                part(value.captions[k - 1], parts, language));
        return caption;
    }
    return QString();
}

} // namespace Captions
