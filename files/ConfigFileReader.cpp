/*
 * Loads a .zkl file into an EditorModel. readConfigFile checks that the path names an existing
 * regular file, loads it through IniFile and passes it to readConfig. readConfig walks the
 * configuration keys in a fixed order, expanding each table entry into its slots and setting the
 * matching editor control from CONFIG or from the entry's fallback. It then forces the system
 * input flags, applies the model's rules, logs the HEADER fields, reads the description lines from
 * OTHER and finally rebases the editor on the values just set.
 */
#include "files/ConfigFile.h"

#include "common/EventLog.h"
#include "config/ConfigBase.h"
#include "config/EditorModel.h"
#include "files/IniFile.h"
#include "files/ZklKeys.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// Every text value read, header fields included, is cut to this many characters.
constexpr int textLimit = 2047;
// A description longer than this is not a description but a damaged file; reading stops there.
constexpr int descriptionLineLimit = 100000;

class Reader {
public:
    Reader(const IniFile& file, EditorModel& editor) : file(file), editor(editor) {}

    // ZklKeys::entry throws std::out_of_range for a name missing from its table, so every key
    // listed in readConfig must appear there.
    void keys(const char* key) {
        for (const ZklKeys::Slot& slot : ZklKeys::expand(ZklKeys::entry(key)))
            put(slot);
    }

    QString text(const QString& section, const QString& key, const QString& fallback) const {
        return file.readString(section, key, fallback).left(textLimit);
    }

    // A value that parseNumber rejects falls back to the entry's fallback text, and to 0 when that
    // text is not a number either; e.g. CLIP_LENGTH=abc gives 1.
    int number(const QString& section, const QString& key, const char* fallback) const {
        const QString fallbackText = QLatin1String(fallback);
        return ZklKeys::parseNumber(file.readString(section, key, fallbackText))
            .value_or(ZklKeys::parseNumber(fallbackText).value_or(0));
    }

private:
    void put(const ZklKeys::Slot& slot) {
        const ZklKeys::Entry& e = *slot.entry;
        switch (e.kind) {
        case ZklKeys::Kind::Text:
            editor.setText(slot.control, text(ZklKeys::config, slot.key, QLatin1String(e.fallback)));
            break;
        case ZklKeys::Kind::Cell: {
            // A cell's colour is not stored in the file but is derived from its caption text.
            const QString caption = text(ZklKeys::config, slot.key, QLatin1String(e.fallback));
            editor.setCell(slot.control, caption, ActionLists::colourOfCaption(caption));
            break;
        }
        case ZklKeys::Kind::Index:
            editor.setIndex(slot.control, number(ZklKeys::config, slot.key, e.fallback));
            break;
        case ZklKeys::Kind::Flag:
            // Any non-zero number sets the flag, e.g. 2 or 0x10, not only 1.
            editor.setChecked(slot.control, number(ZklKeys::config, slot.key, e.fallback) != 0);
            break;
        case ZklKeys::Kind::Number:
            editor.setPosition(slot.control, number(ZklKeys::config, slot.key, e.fallback));
            break;
        }
    }

    const IniFile& file;
    EditorModel& editor;
};

} // namespace

bool readConfigFile(const QString& path, EditorModel& editor, EventLog& log, Language language,
                    QString* error) {
    const QFileInfo info(path);
    // Unlike IniFile::load, which treats a missing file as empty, a missing path or a directory is
    // an error here, and the editor is left as it was.
    if (!info.exists() || !info.isFile()) {
        if (error)
            *error = QStringLiteral("Nie ma pliku %1").arg(path);
        return false;
    }
    const auto file = IniFile::load(path, error);
    // load has already filled error with the system's reason.
    if (!file)
        return false;
    readConfig(*file, editor, log, language);
    return true;
}

void readConfig(const IniFile& file, EditorModel& editor, EventLog& log, Language language) {
    Reader read(file, editor);

    // Keys are read in two groups around the fixed input settings below, not in the table's order.
    for (const char* key :
         {"PIN", "PASSWORD", "EVENT_COUNTER", "EVENT_COUNTER_RESET", "ECONO_MODE", "RETRY_COUNTER",
          "TEST_PERIOD", "CLIP_LENGTH", "OBJECT", "USE_ZONE", "KRN40Q", "KRN40Q_SMS_OFF", "SUBSYSTEM",
          "TEST_ON_CLIP", "ENABLE_CONTROL_SMS", "INPUT_DEAF_TIME", "INPUT_RESET", "INPUT_NO", "INPUT_NC"})
        read.keys(key);
    // The system inputs have fixed contact kinds whatever the file says.
    for (int i = 1; i <= 3; ++i)
        editor.setChecked(ControlName::row("fINPUT_NO", i), true);
    // This line and the loop above run after INPUT_NO and INPUT_NC were read, so they override the
    // file's values for these four rows.
    editor.setChecked(ControlName::row("fINPUT_NC", 4), true);
    for (const char* key : {"RETURN_PHONES",
                            "PHONE",
                            "PHONE_RETURN",
                            "ALARM_TEXT",
                            "RETURN_TEXT",
                            "ALARM_ACTION",
                            "USE_SMS_PHONE",
                            "SMS_PHONE",
                            "RETURN_ACTION",
                            "PRIV_PHONE",
                            "ALARM_PRIV_TEXT",
                            "RETURN_PRIV_TEXT",
                            "ALARM_PREFIX",
                            "RETURN_PREFIX",
                            "USE_GPRS",
                            "SERVER",
                            "PORT",
                            "APN",
                            "APN_USER",
                            "APN_PASS",
                            "GPRS_TEST_PERIOD",
                            "ZONE1_DELAY",
                            "ARM_DELAY",
                            "BELL_TIME",
                            "ZONE_MASK1",
                            "ZONE_BELL_MASK1",
                            "OUTPUT_TYPE",
                            "ARM_SIGNAL"})
        read.keys(key);
    // The model rules run only once every key has been set, so they see the file's complete
    // values.
    editor.applyModelRules();

    // A missing DATE or TIME logs this placeholder, while a missing APP or ORIGINAL_FILE_NAME logs
    // an empty text.
    const QString none = QStringLiteral("Brak");
    log.Log(StringTable::text(Pair::HeaderDate, language) +
            read.text(ZklKeys::header, QStringLiteral("DATE"), none) + QStringLiteral(" / ") +
            read.text(ZklKeys::header, QStringLiteral("TIME"), none));
    log.Log(StringTable::text(Pair::HeaderProgram, language) +
            read.text(ZklKeys::header, QStringLiteral("APP"), QString()));
    log.Log(StringTable::text(Pair::HeaderFileName, language) +
            read.text(ZklKeys::header, QStringLiteral("ORIGINAL_FILE_NAME"), QString()));

    // A negative or unreadable count gives no lines. A huge count is capped so that reserve and
    // the loop stay bounded, e.g. 5000000 reads 100000 keys.
    const int lines = std::clamp(read.number(ZklKeys::other, QStringLiteral("DESCRIPTION_LINES"), "0"), 0,
                                 descriptionLineLimit);
    QStringList description;
    description.reserve(lines);
    // Description keys are numbered from 0. A missing one reads as an empty line, so the count
    // alone decides how many lines the editor gets.
    for (int j = 0; j < lines; ++j)
        description << read.text(ZklKeys::other, QStringLiteral("DESCRIPTION_%1").arg(j), QString());
    editor.setLines(QStringLiteral("Opis"), description);
    // Rebasing comes last, so the base is taken from the values after the fixed input rules and
    // applyModelRules.
    rebaseOnValues(editor);
}
