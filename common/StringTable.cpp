/*
 * Holds the 104 Polish and English text pairs of the main window and answers lookups from them.
 * text() picks a pair by number and language, and entry() maps a flat index onto the same pairs,
 * with even indices Polish and odd indices English. A number outside the table gives an empty
 * QString rather than an error. Both lookups build a new QString from the UTF-8 literal on each
 * call.
 */
#include "common/StringTable.h"

#include <array>

namespace {

// One row of the table; both members point at string literals with static storage, so rows need no
// ownership.
struct TextPair {
    // Returned for Language::Polish and for any value other than English.
    const char* polish;
    const char* english;
};

// The texts of the main window and its messages, Polish and English, in UTF-8.
constexpr std::array<TextPair, StringTable::pairCount> pairs{{
    {"OK", "OK"},                                                                  // 0
    {"Anuluj", "Cancel"},                                                          // 1
    {"TAK", "YES"},                                                                // 2
    {"NIE", "NO"},                                                                 // 3
    {"BŁĄD", "ERROR"},                                                             // 4
    {"Otwórz", "Open"},                                                            // 5
    {"Zapisz", "Save"},                                                            // 6
    {"Ustawienia", "Settings"},                                                    // 7
    {"Odczytaj", "Read"},                                                          // 8
    {"Programuj", "Send"},                                                         // 9
    {"Usuń hasło", "Clear pwd"},                                                   // 10
    {" Wejścia ", " Inputs "},                                                     // 11
    {"TEST", "TEST"},                                                              // 12
    {"Sieć 220V*", "AC 200V*"},                                                    // 13
    {"Akumulator", "Accumulator"},                                                 // 14
    {"Sabotaż", "Sabotage"},                                                       // 15
    {"Wejście 1(K)", "Input 1(K)"},                                                // 16
    {"Wejście 2(Z)", "Input 2(D)"},                                                // 17
    {"Wejście 3", "Input 3"},                                                      // 18
    {"Wejście 4", "Input 4"},                                                      // 19
    {"Wejście 5", "Input 5"},                                                      // 20
    {"Wejście 6", "Input 6"},                                                      // 21
    {"Czas wejścia", "Input time"},                                                // 22
    {"sek.", "sec."},                                                              // 23
    {"godz.", "hr"},                                                               // 24
    {"*Powrót 220V zawsze po 1 minucie.", "*Return of AC always after 1 minute."}, // 25
    {" Parametry systemu ", " System parameters "},                                // 26
    {"Hasło do modułu:", "Password:"},                                             // 27
    {"Licznik naruszeń:", "Event counter:"},                                       // 28
    {"Reset licznika naruszeń:", "Event counter reset:"},                          // 29
    {"Okres testu:", "Test period:"},                                              // 30
    {"Tryb ekonomiczny:", "Econo mode:"},                                          // 31
    {"Liczba prób SMS/CLIP:", "SMS/CLIP retry:"},                                  // 32
    {"Długość CLIP:", "CLIP time:"},                                               // 33
    {"Numer obiektu:", "Object number:"},                                          // 34
    {"Aktywuj centralkę", "Activate the control unit"},                            // 35
    {"Tryb KNR40Q", "KRN40Q mode"},                                                // 36
    {"Odpowiadaj testem na CLIP", "TEST on CLIP"},                                 // 37
    {"Akceptuj SMSy sterujące", "Accept control SMS"},                             // 38
    {"SMS/CLIP (BAZA)", "SMS/CLIP (BASE)"},                                        // 39
    {"SMS/CLIP (PRYWATNE)", "SMS/CLIP (PRIVATE)"},                                 // 40
    {"CENTRALKA", "CONTROL UNIT"},                                                 // 41
    {"Inne", "DESCRIPTION"},                                                       // 42
    {"Krótki", "Short"},                                                           // 43
    {"Średni", "Avg"},                                                             // 44
    {"Długi", "Long"},                                                             // 45
    {"Alarm", "Alarm"},                                                            // 46
    {"Powrót", "Return"},                                                          // 47
    {"Telefon CLIP/SMS", "CLIP/SMS Phone"},                                        // 48
    {"Użyj oddzielnego telefonu do SMSów", "Use separate phone only for SMS"},     // 49
    {"Telefon 1:", "Phone 1:"},                                                    // 50
    {"Telefon 2:", "Phone 2:"},                                                    // 51
    {"Telefon 3:", "Phone 3:"},                                                    // 52
    {"P1", "R1"},                                                                  // 53
    {"P2", "R2"},                                                                  // 54
    {"P3", "R3"},                                                                  // 55
    {"SMS na alarm", "Alarm SMS text"},                                            // 56
    {"SMS na powrót", "Return SMS text"},                                          // 57
    {"Pracuj w trybie GPRS", "Work in GPRS"},                                      // 58
    {"Użytkownik:", "User:"},                                                      // 59
    {"Hasło:", "Password:"},                                                       // 60
    {" Strefa ", " Zone "},                                                        // 61
    {"Wejście 1 blokuje:", "Input 1 is blocking:"},                                // 62
    {" Opóźnienia ", " Delays "},                                                  // 63
    {"Opóźnienie zadziałania wejścia zwłoczengo (WE 2):", "Delay of input 2:"},    // 64
    {"Czas uzbrajania alarmu:", "Alarm arm-up delay:"},                            // 65
    {" Sygnalizator ", " Bell "},                                                  // 66
    {"Czas sygnału:", "Bell time:"},                                               // 67
    {"Sygnalizuj uzbrojenie/rozbrojenie ( uzbrajenie sygnalizowane jest podwójnie )",
     "Indicate of arming/disarming ( double signal on arming )"},                                   // 68
    {" Wyjścia ", " Outputs "},                                                                     // 69
    {"Opis konfiguracji:", "Description of configuration:"},                                        // 70
    {"Proszę czekać…", "Please wait…"},                                                             // 71
    {"Start aplikacji", "Start of application"},                                                    // 72
    {"[ Odczyt konfiguracji z urządzenia ]", "[ Reading configuration from device ]"},              // 73
    {"[ Wysyłanie konfiguracji do urządzenia ]", "[ Writing configuration to device ]"},            // 74
    {"[ Programowanie urządzenia ]", "[ Device programming ]"},                                     // 75
    {"[ Kasowanie konfiguracji i hasła z urządzenia ]", "[ Password and configuration deleting ]"}, // 76
    {"! Brak odpowiedzi modułu !", "! No answer from device !"},                                    // 77
    {"Błąd transmisji - spróbuj jeszcze raz.", "Transmition error. Try again."},                    // 78
    {"Błąd otwarcia portu", "Error opening"},                                                       // 79
    {"Hasło zostało skasowane !", "Password has been deleted"},                                     // 80
    {"Programowalne", "Programmed"},                                                                // 81
    {"Strefa", "Zone"},                                                                             // 82
    {"Błąd", "Error"},                                                                              // 83
    {"BELL", "BELL"},                                                                               // 84
    {"Do rozbrojenia", "Until disarm"},                                                             // 85
    {"Pytanie", "Question"},                                                                        // 86
    {"Informacja", "Information"},                                                                  // 87
    {"Czy nadpisać wybrany plik ?", "Overwrite selected file?"},                                    // 88
    {"Ta opcja kasuje także konfigurację modułu - czy kontynuować ?",
     "This option will clear all configuration - continue?"},     // 89
    {"Anulowano zapis konfiguracji.", "Save cancelled"},          // 90
    {"Konfiguracja zapisana.", "Save OK."},                       // 91
    {"Transmisja zakończona pomyślnie.", "Transmition finished"}, // 92
    {"Błąd typu urządzenia lub urządzenie nie jest poprawnie podłączone.",
     "Device type error or connection error"},                                                         // 93
    {"Hasło niepoprawne.", "Wrong password"},                                                          // 94
    {"Pusta konfiguracja modułu - nie można jej odczytać !", "Empty config. Reading is not possible"}, // 95
    {"Podpowiedź: Moduł należy najpierw zaprogramować, by mógł być odczytywany.",
     "Hint: write config first then try to read it."},                    // 96
    {"Zapisano: ", "Saved: "},                                            // 97
    {"Błąd zapisywania konfiguracji", "Error saving config"},             // 98
    {"Otwarto: ", "Opened: "},                                            // 99
    {" Data pliku konfiguracji          : ", " CFG file date         :"}, // 100
    {" Konfiguracja utworzona programem : ", " CFG created by    :"},     // 101
    {" Oryginalna nazwa pliku           : ", " Original file name :"},    // 102
    {"Błąd otwarcia konfiguracji z pliku.", "Error openig config"},       // 103
}};

} // namespace

// Example: text(5, Language::English) is "Open", and text(5, Language::Polish) is "Otwórz"; any
// language other than English selects the Polish text.
QString StringTable::text(int pair, Language language) {
    // std::array's operator[] does not check bounds, so this test is what keeps a negative or too
    // large pair from reading outside the table; such a pair gives an empty string.
    if (pair < 0 || pair >= pairCount)
        return {};
    const TextPair& p = pairs[static_cast<std::size_t>(pair)];
    // The literals hold UTF-8 bytes, such as the "Ł" and "Ą" in "BŁĄD", so they must be read with
    // fromUtf8 and not as Latin-1.
    return QString::fromUtf8(language == Language::English ? p.english : p.polish);
}

// Entry 2k is pair k in Polish and entry 2k+1 is pair k in English. Example: entry(11) is pair 5
// in English, "Open"; entry(207) is pair 103 in English; entry(208) gives pair 104, which text()
// turns into an empty string.
QString StringTable::entry(int number) {
    return text(number / 2, number % 2 == 0 ? Language::Polish : Language::English);
}
