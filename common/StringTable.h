#pragma once

#include <QString>

// The two interface languages; the numeric values are the program's language index.
enum class Language { Polish = 1, English = 2 };

// The 104 pairs of Polish and English texts of the main window and its messages. Pair k holds entry 2k
// (Polish) and entry 2k+1 (English); a text is looked up by pair and language.
class StringTable {
public:
    static constexpr int pairCount = 104;

    static QString text(int pair, Language language);
    // Entry 0..207 of the flat table.
    static QString entry(int number);
};

// Pair numbers used by name outside the language switch.
namespace Pair {
inline constexpr int Error = 4;
inline constexpr int PleaseWait = 71;
inline constexpr int StartOfApplication = 72;
inline constexpr int PortOpenError = 79;
inline constexpr int Question = 86;
inline constexpr int Information = 87;
inline constexpr int OverwriteQuestion = 88;
inline constexpr int SaveCancelled = 90;
inline constexpr int SaveDone = 91;
inline constexpr int Saved = 97;
inline constexpr int SaveFailed = 98;
inline constexpr int Opened = 99;
inline constexpr int HeaderDate = 100;
inline constexpr int HeaderProgram = 101;
inline constexpr int HeaderFileName = 102;
inline constexpr int OpenFailed = 103;
} // namespace Pair
