#pragma once

#include <QString>

#include <optional>
#include <span>
#include <vector>

// The keys of the CONFIG section of a .zkl file and the editor controls they carry.
namespace ZklKeys {

inline const QString header = QStringLiteral("HEADER");
inline const QString config = QStringLiteral("CONFIG");
inline const QString other = QStringLiteral("OTHER");

enum class Kind {
    Text,   // the control's text as it is
    Index,  // the list position, -1 for none
    Flag,   // "1" checked, "0" not
    Number, // the up-down position
    Cell,   // an action cell's caption; reading also sets its colour
};

// How many keys one entry stands for.
enum class Repeat {
    Once,
    Rows,          // KEY.i, i = 1..inputs
    PrivatePhones, // KEY.k, k = 1..3
    RowCells,      // KEY.i.c, c = 1..4 inside each i
    Outputs,       // KEY.o.m, m = 1..4 inside each o = 1..2
};

struct Entry {
    const char* key;
    const char* control; // the control, or the stem of the per-row controls
    Kind kind;
    Repeat repeat;
    const char* fallback; // what the reader takes for a missing key
};

// One concrete key with its control.
struct Slot {
    QString key;
    QString control;
    const Entry* entry;
};

// The entries in the writer's order.
std::span<const Entry> entries();
// The entry of a key stem; throws std::out_of_range for an unknown stem.
const Entry& entry(const char* key);
// The concrete keys of an entry, in the order they are written and read; made once for each entry.
const std::vector<Slot>& expand(const Entry& entry);

// A whole number: decimal, or hexadecimal after "0x" / "0X"; nothing for anything else.
std::optional<int> parseNumber(const QString& text);

} // namespace ZklKeys
