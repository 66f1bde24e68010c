/*
 * Maps every .zkl configuration key to an editor control, a value kind, a repeat pattern and a
 * fallback text, and expands repeated entries into one slot per key. entries gives the table in
 * order, and entry finds one entry by key name through a map built on first use. expand returns an
 * entry's slots, made once; each slot holds its file key, its control name and a pointer back to
 * the entry. The writer walks entries in table order, so that order is the order keys are written.
 * parseNumber turns file text into an int for the reader.
 */
#include "files/ZklKeys.h"

#include "config/EditorModel.h"

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ZklKeys {
namespace {

using K = Kind;
using R = Repeat;
// clang-format off
const std::array table{
    Entry{"PIN",                 "fPIN",                K::Text,   R::Once,          ""},
    Entry{"PASSWORD",            "fPASSWORD",           K::Text,   R::Once,          ""},
    Entry{"EVENT_COUNTER",       "fEVENT_CNT",          K::Index,  R::Once,          "0"},
    Entry{"EVENT_COUNTER_RESET", "fEVENT_CNT_RESET",    K::Index,  R::Once,          "0"},
    Entry{"TEST_PERIOD",         "fTEST_PERIOD",        K::Index,  R::Once,          "0"},
    Entry{"ECONO_MODE",          "fECONO_MODE",         K::Index,  R::Once,          "0"},
    Entry{"RETRY_COUNTER",       "fRETRY_CNT",          K::Index,  R::Once,          "0"},
    Entry{"CLIP_LENGTH",         "fCLIP_TIME",          K::Index,  R::Once,          "1"},
    Entry{"OBJECT",              "fOBJECT",             K::Text,   R::Once,          "9999"},
    Entry{"USE_ZONE",            "fUSE_ZONE",           K::Flag,   R::Once,          "0"},
    Entry{"KRN40Q",              "fKRN40Q",             K::Flag,   R::Once,          "0"},
    Entry{"KRN40Q_SMS_OFF",      "fKRN40Q_SMS_OFF",     K::Flag,   R::Once,          "0"},
    Entry{"SUBSYSTEM",           "UpDownPodsystem",     K::Number, R::Once,          "1"},
    Entry{"TEST_ON_CLIP",        "fTEST_ON_CLIP",       K::Flag,   R::Once,          "0"},
    Entry{"ENABLE_CONTROL_SMS",  "fENABLE_CONTROL_SMS", K::Flag,   R::Once,          "0"},
    Entry{"ALARM_ACTION",        "alarmCell",           K::Cell,   R::RowCells,      ""},
    Entry{"RETURN_ACTION",       "returnCell",          K::Cell,   R::RowCells,      ""},
    Entry{"RETURN_PHONES",       "cbReturnPhones",      K::Flag,   R::Once,          "0"},
    Entry{"PHONE",               "fPHONE",              K::Text,   R::Rows,          ""},
    Entry{"PHONE_RETURN",        "fPHONE_RETURN",       K::Text,   R::Rows,          ""},
    Entry{"ALARM_TEXT",          "fALARM_TEXT",         K::Text,   R::Rows,          ""},
    Entry{"RETURN_TEXT",         "fRETURN_TEXT",        K::Text,   R::Rows,          ""},
    Entry{"USE_SMS_PHONE",       "fUSE_SMS_PHONE",      K::Flag,   R::Once,          "0"},
    Entry{"SMS_PHONE",           "fSMS_PHONE",          K::Text,   R::Once,          ""},
    Entry{"PRIV_PHONE",          "fPRIV_PHONE",         K::Text,   R::PrivatePhones, ""},
    Entry{"ALARM_PRIV_TEXT",     "fALARM_PRIV_TEXT",    K::Text,   R::Rows,          ""},
    Entry{"RETURN_PRIV_TEXT",    "fRETURN_PRIV_TEXT",   K::Text,   R::Rows,          ""},
    Entry{"ALARM_PREFIX",        "prefix1",             K::Text,   R::Once,          ""},
    Entry{"RETURN_PREFIX",       "prefix2",             K::Text,   R::Once,          ""},
    Entry{"USE_GPRS",            "fUSE_GPRS",           K::Flag,   R::Once,          "0"},
    Entry{"SERVER",              "fSERVER",             K::Text,   R::Once,          ""},
    Entry{"PORT",                "fPORT",               K::Text,   R::Once,          "1111"},
    Entry{"APN",                 "fAPN",                K::Text,   R::Once,          "internet"},
    Entry{"APN_USER",            "fAPN_USER",           K::Text,   R::Once,          ""},
    Entry{"APN_PASS",            "fAPN_PASS",           K::Text,   R::Once,          ""},
    Entry{"GPRS_TEST_PERIOD",    "fGPRS_TEST_PERIOD",   K::Index,  R::Once,          "1"},
    Entry{"INPUT_NO",            "fINPUT_NO",           K::Flag,   R::Rows,          "1"},
    Entry{"INPUT_NC",            "fINPUT_NC",           K::Flag,   R::Rows,          "0"},
    Entry{"INPUT_DEAF_TIME",     "fINPUT_DEAF_TIME",    K::Index,  R::Rows,          "0"},
    Entry{"INPUT_RESET",         "fINPUT_RESET",        K::Flag,   R::Rows,          "1"},
    Entry{"ZONE1_DELAY",         "fZONE1_DELAY",        K::Index,  R::Once,          "0"},
    Entry{"ARM_DELAY",           "fARM_DELAY",          K::Index,  R::Once,          "0"},
    Entry{"BELL_TIME",           "fBELL_TIME",          K::Index,  R::Once,          "1"},
    Entry{"ZONE_MASK1",          "fZONE_MASK1",         K::Flag,   R::Rows,          "0"},
    Entry{"ZONE_BELL_MASK1",     "fZONE_BELL_MASK1",    K::Flag,   R::Rows,          "0"},
    Entry{"OUTPUT_TYPE",         "fOUTPUT_TYPE",        K::Flag,   R::Outputs,       "0"},
    Entry{"ARM_SIGNAL",          "fARM_SIGNAL",         K::Flag,   R::Once,          "1"},
};
// clang-format on

} // namespace

// The span views the static table, so Entry pointers and the address arithmetic in expand stay
// valid for the life of the program.
std::span<const Entry> entries() {
    return table;
}

const Entry& entry(const char* key) {
    // The map is built on the first call, and its string views refer to the key text held by the
    // static table.
    static const std::unordered_map<std::string_view, const Entry*> byKey = [] {
        std::unordered_map<std::string_view, const Entry*> keys;
        for (const Entry& e : table)
            keys.emplace(e.key, &e);
        return keys;
    }();
    // Lookup is exact and case-sensitive, unlike the INI file's names.
    const auto it = byKey.find(key);
    if (it == byKey.end())
        throw std::out_of_range(std::string("unknown configuration key ") + key);
    return *it->second;
}

namespace {

// Both kinds of repeated slot number from 1. One-level rows take their control name from
// ControlName::row, while two-level slots spell control[i][j] directly; e.g. ALARM_ACTION row 2,
// cell 3 gives key ALARM_ACTION.2.3 and control alarmCell[2][3].
std::vector<Slot> makeSlots(const Entry& e) {
    const QString key = QLatin1String(e.key);
    const QString control = QLatin1String(e.control);
    std::vector<Slot> expanded;
    const auto one = [&](int count) {
        for (int i = 1; i <= count; ++i)
            expanded.push_back(
                {key + QLatin1Char('.') + QString::number(i), ControlName::row(e.control, i), &e});
    };
    const auto two = [&](int outer, int inner) {
        for (int i = 1; i <= outer; ++i)
            for (int j = 1; j <= inner; ++j)
                expanded.push_back(
                    {key + QLatin1Char('.') + QString::number(i) + QLatin1Char('.') + QString::number(j),
                     control + QLatin1Char('[') + QString::number(i) + QStringLiteral("][") +
                         QString::number(j) + QLatin1Char(']'),
                     &e});
    };
    // Once keeps the key and control unchanged. Rows gives inputCount slots and PrivatePhones
    // three. RowCells gives four per input, and Outputs gives outputModes per output.
    switch (e.repeat) {
    case Repeat::Once:
        expanded.push_back({key, control, &e});
        break;
    case Repeat::Rows:
        one(EditorModel::inputCount);
        break;
    case Repeat::PrivatePhones:
        one(3);
        break;
    case Repeat::RowCells:
        two(EditorModel::inputCount, 4);
        break;
    case Repeat::Outputs:
        two(EditorModel::outputCount, EditorModel::outputModes);
        break;
    }
    return expanded;
}

} // namespace

// All slots are made on the first call. An entry's index is found from its address, so e must be
// an element of the table itself, not a copy.
const std::vector<Slot>& expand(const Entry& e) {
    using AllSlots = std::array<std::vector<Slot>, std::tuple_size_v<decltype(table)>>;
    static const AllSlots all = [] {
        AllSlots made;
        for (std::size_t k = 0; k < table.size(); ++k)
            made[k] = makeSlots(table[k]);
        return made;
    }();
    return all[static_cast<std::size_t>(&e - table.data())];
}

// Accepts an optional sign, then decimal digits, or 0x followed by hex digits, with surrounding
// blanks trimmed. Anything else, including nothing after the prefix, gives nullopt; e.g. " -0x1F"
// gives -31.
std::optional<int> parseNumber(const QString& text) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    int base = 10;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        t.remove(0, 2);
    }
    if (t.isEmpty())
        return std::nullopt;
    // Every character is checked first so that only ASCII digits, plus hex letters in base 16,
    // reach toLongLong.
    for (QChar c : t)
        if (!(c.isDigit() && c.unicode() < 128) &&
            !(base == 16 && QStringLiteral("abcdefABCDEF").contains(c)))
            return std::nullopt;
    bool ok = false;
    const qlonglong value = t.toLongLong(&ok, base);
    // The magnitude may reach the int maximum plus one only when negative, so "-2147483648" is
    // accepted and "2147483648" is not.
    if (!ok || value > std::numeric_limits<int>::max() + qlonglong(negative ? 1 : 0))
        return std::nullopt;
    return static_cast<int>(negative ? -value : value);
}

} // namespace ZklKeys
