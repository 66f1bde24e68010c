/*
 * Checks the caption lookups used to name controls. Captions::ofValue names a value by caption,
 * column and input, in Polish by default or in English. Captions::text gives a label's stored
 * text, and Captions::bare gives the caption shown for lblPwd. A name the tables do not hold gives
 * a null string.
 */
#include "config/ControlCaptions.h"

#include <gtest/gtest.h>

namespace {

// The bracketed index is the control's own index, not the number shown to the user: fINPUT_NC[10]
// reads as input 6, and alarmCell[7][2] as input 3 and phone 1.
TEST(ControlCaptions, ValuesAreNamedByCaptionColumnAndInput) {
    const struct {
        const char* control;
        const char* polish;
        const char* english;
    } cases[] = {
        {"fPASSWORD", "Hasło do modułu", "Password"},
        {"fPIN", "PIN karty SIM", "SIM card PIN"},
        {"fTEST_PERIOD", "Okres testu (godz.)", "Test period (hr)"},
        {"fKRN40Q", "Tryb KRN40Q (GPRS+SMS)", "KRN40Q mode"},
        {"fSMS_PHONE", "Użyj oddzielnego telefonu do SMSów", "Use separate phone only for SMS"},
        {"fPHONE[2]", "Telefon CLIP/SMS, Sieć 220V*", "CLIP/SMS Phone, AC 200V*"},
        {"fINPUT_NC[10]", "NC, Wejście 6", "NC, Input 6"},
        {"alarmCell[7][2]", "Alarm SMS/CLIP, Wejście 3, Telefon 1", "Alarm SMS/CLIP, Input 3, Phone 1"},
        {"returnCell[5][1]", "Powrót SMS/CLIP, Wejście 1(K), Telefon CLIP/SMS",
         "Return SMS/CLIP, Input 1(K), CLIP/SMS Phone"},
        {"fALARM_TEXT[1]", "Alarm, TEST, kod SMS", "Alarm, TEST, SMS code"},
        {"fRETURN_PRIV_TEXT[3]", "SMS na powrót, Akumulator", "Return SMS text, Accumulator"},
        {"prefix1", "SMS na alarm, prefiks", "Alarm SMS text, prefix"},
        {"fPRIV_PHONE[3]", "Telefon 3", "Phone 3"},
        {"fZONE_BELL_MASK1[4]", "Sygnalizator: Sabotaż", "Bell: Sabotage"},
        {"fOUTPUT_TYPE[2][3]", "Wyjścia 2", "Outputs 2"},
        {"fAPN_PASS", "Hasło APN", "APN password"},
        {"Opis", "Opis konfiguracji", "Description of configuration"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Captions::ofValue(QLatin1String(c.control)), QString::fromUtf8(c.polish)) << c.control;
        EXPECT_EQ(Captions::ofValue(QLatin1String(c.control), Language::English),
                  QString::fromUtf8(c.english))
            << c.control;
    }
}

TEST(ControlCaptions, LabelsKeepTheWindowsText) {
    // The label text keeps the spaces around it as stored.
    EXPECT_EQ(Captions::text(QStringLiteral("GroupBox1")), QStringLiteral(" Wejścia "));
    EXPECT_EQ(Captions::text(QStringLiteral("lblInput[3]"), Language::English),
              QStringLiteral("Accumulator"));
    EXPECT_EQ(Captions::text(QStringLiteral("fOUTPUT_TYPE[1][4]")), QStringLiteral("Błąd"));
    EXPECT_EQ(Captions::bare(QStringLiteral("lblPwd")), QStringLiteral("Hasło do modułu"));
    // An unknown name, an index past the end and a name without its index all give a null QString,
    // not an empty one.
    for (const char* unknown : {"fNOTHING", "lblInput[11]", "fOUTPUT_TYPE[1][5]", "lblInput"})
        EXPECT_TRUE(Captions::text(QLatin1String(unknown)).isNull()) << unknown;
    EXPECT_TRUE(Captions::ofValue(QStringLiteral("EditPodsystem")).isNull());
}

} // namespace
