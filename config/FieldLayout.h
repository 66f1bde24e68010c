#pragma once

#include <QString>

#include <span>

// How a field's bytes encode the editor's value.
enum class Codec {
    Constant,      // a fixed byte written by every conversion (the configuration marker)
    Reserved,      // bytes no control holds: kept as the configuration in the editor has them
    Text,          // one Windows-1250 byte per character, 0-padded
    ShiftedText,   // Text, with letters above '9' moved up by 9 while KRN40Q is on
    Digits,        // packed decimal, two characters per byte
    FlagBit,       // one bit of a flags byte
    ListPlusOne,   // list position + 1
    ListTimesFive, // list position x 5
    ListIndex,     // list position
    InputTime,     // input time list position, see form2tab
    InputMask,     // 16 bits, high byte first, bit n-1 for input n
    InvertedMask,  // InputMask with every bit inverted
    ResetBit,      // bit 0 of one byte per input
    Action,        // four 2-bit action codes per input
    OutputMode,    // the chosen of four output modes, 0..3
    Number,        // a plain number
};

// One field of the configuration image. A per-input (or per-phone) field is a run of count slots,
// slot n (1-based) starting at offset + stride * (n - 1).
struct Field {
    const char* key; // the field's name, also its .zkl key and its SMS listing parameter
    int offset;
    int width; // bytes of one slot
    Codec codec;
    const char* control; // the editor value that holds it (per-input: the stem of the row's control)
    int count = 1;
    int stride = 0;
    int bit = 0;         // for FlagBit
    int tailOffset = -1; // text fields longer than their first part continue here
    int tailWidth = 0;

    int at(int n) const { return offset + stride * (n - 1); }
    // The editor control that holds slot n.
    QString controlName(int n) const;
    // Bytes covered by all slots together.
    int span() const { return count == 1 ? width : stride * (count - 1) + width; }
};

namespace FieldLayout {

std::span<const Field> fields();
// The field of that key; throws std::out_of_range for an unknown key.
const Field& field(const char* key);

inline constexpr int inputCount = 10;
inline constexpr int privatePhoneCount = 3;
inline constexpr int flagByteA = 13;
inline constexpr int flagByteB = 14;

} // namespace FieldLayout
