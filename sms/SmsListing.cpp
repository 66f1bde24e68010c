/*
 * Builds the SMS listing of the editor's configuration. First comes the whole exchange in ten
 * messages, then one command per parameter under group headers. Each line keeps its command apart
 * from its text, so that Sheet::commands can pick the commands out. The groups are made once from
 * fixed labels, their offsets come from FieldLayout, and every command reads the same image filled
 * by one form2tab.
 */
#include "sms/SmsListing.h"

#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "config/FieldLayout.h"

namespace {

const QString rule(77, QLatin1Char('='));

// One single-parameter line: its label and the bytes it carries. slot 0 is the whole run of the field,
// slot n its n-th per-input (or per-phone) part.
struct Parameter {
    QString label;
    // A null key marks a line shown only as its label, with no command.
    const char* key = nullptr;
    int slot = 0;
};

struct Group {
    QString header;
    std::vector<Parameter> parameters;
};

Parameter p(const char* label, const char* key, int slot = 0) {
    return {QString::fromUtf8(label), key, slot};
}

// Labels for inputs 1..6 (entries 5..10), which share their padding.
void forInputs(std::vector<Parameter>& list, const char* pattern, const char* key) {
    // Inputs 1 to 6 take slots 5 to 10, after the four named inputs, and %1 receives the input
    // number.
    for (int n = 1; n <= 6; ++n)
        list.push_back({QString::fromUtf8(pattern).arg(n), key, n + 4});
}

// The order of the groups and of their parameters is the order of the listing.
std::vector<Group> makeGroups() {
    std::vector<Group> all;
    all.push_back(
        {QStringLiteral("[ GRUPA: WEJŚCIA ]"),
         {p("Wejścia NC/NO            : ", "INPUT_NC"), p("Czasy wejść              : ", "INPUT_DEAF_TIME"),
          p("Czasy wejścia sabotaż    : ", "INPUT_DEAF_TIME", 4),
          p("Czy wejście jest resetem : ", "INPUT_RESET")}});
    all.push_back(
        {QStringLiteral("[ GRUPA: PARAMETRY SYSTEMU ]"),
         {p("PIN                      : ", "PIN"), p("Hasło do modułu          : OPCJA ZABLOKOWANA", nullptr),
          p("Licznik naruszeń         : ", "EVENT_COUNTER"),
          p("Reset licznika naruszeń  : ", "EVENT_COUNTER_RESET"),
          p("Okres testu              : ", "TEST_PERIOD"), p("Tryb ekonomiczny         : ", "ECONO_MODE"),
          p("Liczba prób SMS/CLIP     : ", "RETRY_COUNTER"), p("Długość CLIP             : ", "CLIP_LENGTH"),
          p("Numer obiektu            : ", "OBJECT"), p("Aktywuj centralkę        : ", "USE_ZONE"),
          p("Tryb KRN40Q              : ", "KRN40Q"), p("Odpowiadaj testem na CLIP: ", "TEST_ON_CLIP"),
          p("Akceptuj SMSy sterujące  : ", "ENABLE_CONTROL_SMS"),
          p("Podsystem dla KRN40Q     : ", "SUBSYSTEM")}});

    Group base{QStringLiteral("[ ZAKŁADKA: SMS/CLIP (BAZA) ]"),
               {p("Akcje na alarm              : ", "ALARM_ACTION"),
                p("Akcje na powrót             : ", "RETURN_ACTION"),
                p("Tekst alarmu dla wejścia \"TEST\"       : ", "ALARM_TEXT", 1),
                p("Tekst alarmu dla wejścia \"Sieć 220V\"  : ", "ALARM_TEXT", 2),
                p("Tekst alarmu dla wejścia \"Akumulator\" : ", "ALARM_TEXT", 3),
                p("Tekst alarmu dla wejścia \"Sabotaż\"    : ", "ALARM_TEXT", 4)}};
    forInputs(base.parameters, "Tekst alarmu dla wejścia %1            : ", "ALARM_TEXT");
    base.parameters.push_back(p("Tekst powrotu dla wejścia \"TEST\"       : ", "RETURN_TEXT", 1));
    base.parameters.push_back(p("Tekst powrotu dla wejścia \"Sieć 220V\"  : ", "RETURN_TEXT", 2));
    base.parameters.push_back(p("Tekst powrotu dla wejścia \"Akumulator\" : ", "RETURN_TEXT", 3));
    base.parameters.push_back(p("Tekst powrotu dla wejścia \"Sabotaż\"    : ", "RETURN_TEXT", 4));
    forInputs(base.parameters, "Tekst powrotu dla wejścia %1            : ", "RETURN_TEXT");
    base.parameters.push_back(p("Numer telefonu \"TEST\"       : ", "PHONE", 1));
    base.parameters.push_back(p("Numer telefonu \"Sieć 220V\"  : ", "PHONE", 2));
    base.parameters.push_back(p("Numer telefonu \"Akumulator\" : ", "PHONE", 3));
    base.parameters.push_back(p("Numer telefonu \"Sabotaż\"    : ", "PHONE", 4));
    forInputs(base.parameters, "Numer telefonu \"Wejście %1\"  : ", "PHONE");
    base.parameters.push_back(p("Użyj oddzielnego telefonu do SMSów  : ", "USE_SMS_PHONE"));
    base.parameters.push_back(p("Numer oddzielnego telefonu do SMSów : ", "SMS_PHONE"));
    all.push_back(base);

    Group priv{QStringLiteral("[ ZAKŁADKA: SMS/CLIP (PRYWATNE) ]"),
               {p("Akcje na alarm              : ", "ALARM_ACTION"),
                p("Akcje na return             : ", "RETURN_ACTION"),
                p("Prefiks SMSów alarmowych    : ", "ALARM_PREFIX"),
                p("Prefiks SMSów powrotnych    : ", "RETURN_PREFIX"),
                p("Tekst alarmu dla wejścia \"TEST\"       : ", "ALARM_PRIV_TEXT", 1),
                p("Tekst alarmu dla wejścia \"Sieć 220V\"  : ", "ALARM_PRIV_TEXT", 2),
                p("Tekst alarmu dla wejścia \"Akumulator\" : ", "ALARM_PRIV_TEXT", 3),
                p("Tekst alarmu dla wejścia \"Sabotaż\"    : ", "ALARM_PRIV_TEXT", 4)}};
    forInputs(priv.parameters, "Tekst alarmu dla wejścia %1            : ", "ALARM_PRIV_TEXT");
    // Input 1 has no private return text: its slot holds the continuations of the GPRS fields.
    priv.parameters.push_back(p("Tekst powrotu dla wejścia \"Sieć 220V\"  : ", "RETURN_PRIV_TEXT", 2));
    priv.parameters.push_back(p("Tekst powrotu dla wejścia \"Akumulator\" : ", "RETURN_PRIV_TEXT", 3));
    priv.parameters.push_back(p("Tekst powrotu dla wejścia \"Sabotaż\"    : ", "RETURN_PRIV_TEXT", 4));
    forInputs(priv.parameters, "Tekst powrotu dla wejścia %1            : ", "RETURN_PRIV_TEXT");
    for (int k = 1; k <= 3; ++k)
        priv.parameters.push_back({QStringLiteral("Telefon prywatny nr %1 : ").arg(k), "PRIV_PHONE", k});
    all.push_back(priv);

    all.push_back({QStringLiteral("[ ZAKŁADKA: GPRS ]"),
                   {p("Pracuj w trybie GPRS : ", "USE_GPRS"), p("Adres IP serwera     : ", "SERVER"),
                    p("Port serwera         : ", "PORT")}});
    all.push_back({QStringLiteral("[ ZAKŁADKA: CENTRALKA ]"),
                   {p("Wejście 1 blokuje                               : ", "ZONE_MASK1"),
                    p("Opóźnienie zadziałania wejścia zwłocznego (WE2) : ", "ZONE1_DELAY"),
                    p("Czas uzbrajania alarmu                          : ", "ARM_DELAY"),
                    p("Sygnalizator                                    : ", "ZONE_BELL_MASK1"),
                    p("Czas sygnału                                    : ", "BELL_TIME"),
                    p("Sygnalizuj uzbrojenie/rozbrojenie               : ", "ARM_SIGNAL"),
                    p("Tryb pracy wyjść                                : ", "OUTPUT_TYPE")}});
    return all;
}

// The listing's labels, made once.
const std::vector<Group>& groups() {
    // Built on the first call and kept for the rest of the program.
    static const std::vector<Group> all = makeGroups();
    return all;
}

} // namespace

std::vector<ListingLine> smsListing(const EditorModel& editor, ConfigImage& image) {
    // One conversion serves every command: the editor does not change while the listing is made.
    form2tab(editor, image);
    const QString password = editor.text(QStringLiteral("fPASSWORD"));
    std::vector<ListingLine> lines;
    // Lines added through this lambda have logged set and carry no command.
    const auto logged = [&](const QString& text) { lines.push_back({text, true, QString()}); };

    logged(QString(""));
    logged(rule);
    logged(QStringLiteral("Wymiana całej konfiguracji:"));
    // Ten messages carry offsets 1..507: nine of 50 bytes and a last one of 57.
    for (int message = 1; message <= 10; ++message) {
        // Message 10 starts at 1 + 50·9 = 451 and takes 57 bytes, through offset 507.
        const int first = 1 + 50 * (message - 1);
        const int count = message < 10 ? 50 : 57;
        lines.push_back({QStringLiteral("SMS %1:").arg(message), false, QString()});
        const QString command = smsCommand(password, image, first, count);
        // The line's text is the command alone, so Sheet::commands takes its label from the "SMS
        // n:" line before it.
        lines.push_back({command, false, command});
    }

    logged(QString(""));
    logged(rule);
    logged(QStringLiteral("Wymiana pojedyńczych parametrów:"));
    for (const Group& group : groups()) {
        logged(QString(""));
        logged(group.header);
        for (const Parameter& parameter : group.parameters) {
            if (!parameter.key) {
                logged(parameter.label);
                continue;
            }
            const Field& f = FieldLayout::field(parameter.key);
            // Slot 0 sends the whole field from its offset over its full span; any other slot
            // sends one part of the field's width, from where f.at puts that slot.
            const int offset = parameter.slot == 0 ? f.offset : f.at(parameter.slot);
            const int count = parameter.slot == 0 ? f.span() : f.width;
            const QString command = smsCommand(password, image, offset, count);
            // The text ends with the command, which Sheet::commands cuts off to recover the label.
            lines.push_back({parameter.label + command, true, command});
        }
    }
    logged(rule);
    return lines;
}
