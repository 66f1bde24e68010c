/*
 * Checks the two-language string table: texts looked up by pair index and language, raw entries
 * looked up by flat position, and the table's bounds. Every pair below pairCount must have a
 * non-empty Polish and English text, and the index pairCount must give an empty text.
 */
#include "common/StringTable.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTable, PairsByLanguage) {
    struct Case {
        int pair;
        const char* polish;
        const char* english;
    };
    // Each case holds a pair index with its expected Polish and English texts as UTF-8 literals,
    // so Polish letters and the ellipsis are compared after QString::fromUtf8.
    const Case cases[] = {
        {0, "OK", "OK"},
        {4, "BŁĄD", "ERROR"},
        {11, " Wejścia ", " Inputs "},
        {13, "Sieć 220V*", "AC 200V*"},
        {68, "Sygnalizuj uzbrojenie/rozbrojenie ( uzbrajenie sygnalizowane jest podwójnie )",
         "Indicate of arming/disarming ( double signal on arming )"},
        {71, "Proszę czekać…", "Please wait…"},
        {72, "Start aplikacji", "Start of application"},
        {91, "Konfiguracja zapisana.", "Save OK."},
        {92, "Transmisja zakończona pomyślnie.", "Transmition finished"},
        {100, " Data pliku konfiguracji          : ", " CFG file date         :"},
        {102, " Oryginalna nazwa pliku           : ", " Original file name :"},
        {103, "Błąd otwarcia konfiguracji z pliku.", "Error openig config"},
    };
    for (const Case& c : cases) {
        // Streaming c.pair into the assertion names the failing index in the message.
        EXPECT_EQ(StringTable::text(c.pair, Language::Polish), QString::fromUtf8(c.polish)) << c.pair;
        EXPECT_EQ(StringTable::text(c.pair, Language::English), QString::fromUtf8(c.english)) << c.pair;
    }
}

TEST(StringTable, FlatEntriesAndEveryPairPresent) {
    // The expectations fit flat entries laid out as Polish at 2 × pair and English at 2 × pair +
    // 1: 144 and 145 are pair 72, and 121 and 55 are the English entries of pairs 60 and 27.
    EXPECT_EQ(StringTable::entry(121), StringTable::entry(55)); // "Password:" twice in English
    EXPECT_EQ(StringTable::entry(144), QStringLiteral("Start aplikacji"));
    EXPECT_EQ(StringTable::entry(145), QStringLiteral("Start of application"));
    for (int pair = 0; pair < StringTable::pairCount; ++pair) {
        EXPECT_FALSE(StringTable::text(pair, Language::Polish).isEmpty()) << pair;
        EXPECT_FALSE(StringTable::text(pair, Language::English).isEmpty()) << pair;
    }
    // Index pairCount is one past the last pair and gives an empty text, so the loop's upper bound
    // is exact.
    EXPECT_TRUE(StringTable::text(StringTable::pairCount, Language::Polish).isEmpty());
}

} // namespace
