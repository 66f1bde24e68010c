/*
 * Holds the configuration image's byte layout as one constant table of Field entries, and gives
 * read access to it as the whole table or by key. Each entry places a value at an offset, with its
 * slot width, its codec and the editor control that holds it. Multi-slot entries repeat every
 * stride bytes, and text entries may continue at a tail offset. Some entries share bytes, such as
 * PHONE_RETURN inside ALARM_PRIV_TEXT and the APN tails inside the first RETURN_PRIV_TEXT slot.
 * Which of them lands in the image depends on the order in which imageFields writes them.
 */
#include "config/FieldLayout.h"

#include "config/EditorModel.h"

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

// A single-slot field names its control directly and ignores n; a multi-slot field builds the
// row's control from its stem with ControlName::row.
QString Field::controlName(int n) const {
    return count == 1 ? QString(QLatin1String(control)) : ControlName::row(control, n);
}

namespace FieldLayout {
namespace {

// clang-format off
const std::array layout{
    Field{"MARKER",              0,   1, Codec::Constant,      ""},
    Field{"PASSWORD",            1,   4, Codec::Text,          "fPASSWORD"},
    Field{"PIN",                 5,   2, Codec::Digits,        "fPIN"},
    Field{"OBJECT",              7,   4, Codec::Text,          "fOBJECT"},
    Field{"RESERVED_11",         11,  2, Codec::Reserved,      ""},
    Field{"ECONO_MODE",          13,  1, Codec::FlagBit,       "fECONO_MODE",         1, 0, 0},
    Field{"TEST_ON_CLIP",        13,  1, Codec::FlagBit,       "fTEST_ON_CLIP",       1, 0, 1},
    Field{"USE_GPRS",            13,  1, Codec::FlagBit,       "fUSE_GPRS",           1, 0, 2},
    Field{"USE_ZONE",            13,  1, Codec::FlagBit,       "fUSE_ZONE",           1, 0, 3},
    Field{"KRN40Q",              13,  1, Codec::FlagBit,       "fKRN40Q",             1, 0, 4},
    Field{"ARM_SIGNAL",          13,  1, Codec::FlagBit,       "fARM_SIGNAL",         1, 0, 5},
    Field{"USE_SMS_PHONE",       13,  1, Codec::FlagBit,       "fUSE_SMS_PHONE",      1, 0, 6},
    Field{"ENABLE_CONTROL_SMS",  14,  1, Codec::FlagBit,       "fENABLE_CONTROL_SMS", 1, 0, 1},
    Field{"RETURN_PHONES",       14,  1, Codec::FlagBit,       "cbReturnPhones",      1, 0, 2},
    Field{"KRN40Q_SMS_OFF",      14,  1, Codec::FlagBit,       "fKRN40Q_SMS_OFF",     1, 0, 3},
    Field{"RESERVED_15",         15,  1, Codec::Reserved,      ""},
    Field{"TEST_PERIOD",         16,  1, Codec::ListPlusOne,   "fTEST_PERIOD"},
    Field{"CLIP_LENGTH",         17,  1, Codec::ListPlusOne,   "fCLIP_TIME"},
    Field{"RETRY_COUNTER",       18,  1, Codec::ListPlusOne,   "fRETRY_CNT"},
    Field{"EVENT_COUNTER",       19,  1, Codec::ListPlusOne,   "fEVENT_CNT"},
    Field{"EVENT_COUNTER_RESET", 20,  1, Codec::ListPlusOne,   "fEVENT_CNT_RESET"},
    Field{"ZONE1_DELAY",         21,  1, Codec::ListTimesFive, "fZONE1_DELAY"},
    Field{"ARM_DELAY",           22,  1, Codec::ListTimesFive, "fARM_DELAY"},
    Field{"BELL_TIME",           23,  1, Codec::ListIndex,     "fBELL_TIME"},
    Field{"ZONE_MASK1",          24,  2, Codec::InvertedMask,  "fZONE_MASK1"},
    Field{"ZONE_BELL_MASK1",     26,  2, Codec::InputMask,     "fZONE_BELL_MASK1"},
    Field{"SERVER",              28,  15, Codec::Text,         "fSERVER"},
    Field{"PORT",                43,  4, Codec::Text,          "fPORT"},
    Field{"APN",                 47,  10, Codec::Text,         "fAPN",                1, 0, 0, 388, 8},
    Field{"APN_USER",            57,  10, Codec::Text,         "fAPN_USER",           1, 0, 0, 396, 2},
    Field{"APN_PASS",            67,  10, Codec::Text,         "fAPN_PASS",           1, 0, 0, 398, 2},
    Field{"RESERVED_77",         77,  1, Codec::Reserved,      ""},
    Field{"OUTPUT_TYPE",         78,  1, Codec::OutputMode,    "fOUTPUT_TYPE",        2, 1},
    Field{"CONSTANT_80",         80,  1, Codec::Reserved,      ""},
    Field{"CONSTANT_81",         81,  1, Codec::Reserved,      ""},
    Field{"INPUT_NC",            82,  2, Codec::InputMask,     "fINPUT_NC"},
    Field{"INPUT_RESET",         84,  1, Codec::ResetBit,      "fINPUT_RESET",        inputCount, 1},
    Field{"ALARM_ACTION",        94,  1, Codec::Action,        "alarmCell",           inputCount, 1},
    Field{"RETURN_ACTION",       104, 1, Codec::Action,        "returnCell",          inputCount, 1},
    Field{"SMS_PHONE",           114, 6, Codec::Digits,        "fSMS_PHONE"},
    Field{"PHONE",               120, 6, Codec::Digits,        "fPHONE",              inputCount, 6},
    Field{"PRIV_PHONE",          180, 6, Codec::Digits,        "fPRIV_PHONE",         privatePhoneCount, 6},
    Field{"INPUT_DEAF_TIME",     198, 1, Codec::InputTime,     "fINPUT_DEAF_TIME",    inputCount, 1},
    Field{"ALARM_TEXT",          208, 2, Codec::ShiftedText,   "fALARM_TEXT",         inputCount, 2},
    Field{"RETURN_TEXT",         228, 2, Codec::ShiftedText,   "fRETURN_TEXT",        inputCount, 2},
    Field{"ALARM_PREFIX",        248, 10, Codec::Text,         "prefix1"},
    Field{"RETURN_PREFIX",       258, 10, Codec::Text,         "prefix2"},
    Field{"ALARM_PRIV_TEXT",     268, 12, Codec::Text,         "fALARM_PRIV_TEXT",    inputCount, 12},
    Field{"PHONE_RETURN",        268, 6, Codec::Digits,        "fPHONE_RETURN",       inputCount, 6},
    Field{"RETURN_PRIV_TEXT",    388, 12, Codec::Text,         "fRETURN_PRIV_TEXT",   inputCount, 12},
    Field{"SUBSYSTEM",           508, 1, Codec::Number,        "UpDownPodsystem"},
    Field{"RESERVED_509",        509, 1, Codec::Reserved,      ""},
};
// clang-format on

} // namespace

// Returns the table in its declared order, in which offsets never decrease. Slot arithmetic works
// from the entries: PHONE has 10 slots of 6 bytes with stride 6 from offset 120, so slot 3 starts
// at 120 + 6 * 2 = 132. Its run spans 6 * 9 + 6 = 60 bytes and ends just before PRIV_PHONE at 180.
// APN keeps its first 10 characters at 47 and up to 8 more at its tail, 388.
std::span<const Field> fields() {
    return layout;
}

// Looks the key up in a map from key to table entry; an absent key throws std::out_of_range with
// the key in its message.
const Field& field(const char* key) {
    // Built once, on the first call, as a function-local static; its string_view keys and entry
    // pointers point into the static table, so they stay valid for the whole run.
    static const std::unordered_map<std::string_view, const Field*> byKey = [] {
        std::unordered_map<std::string_view, const Field*> keys;
        // The table's keys are all distinct, so emplace adds every entry.
        for (const Field& f : layout)
            keys.emplace(f.key, &f);
        return keys;
    }();
    // The const char* converts to a string_view, so the match is on the characters, not the
    // pointer.
    const auto it = byKey.find(key);
    if (it == byKey.end())
        throw std::out_of_range(std::string("unknown image field ") + key);
    return *it->second;
}

} // namespace FieldLayout
