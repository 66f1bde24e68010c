/*
 * Writes the editor's state into a .zkl file and reports what would not survive reopening it.
 * writeConfigFile loads the existing file, where a missing one starts empty. It stamps HEADER with
 * the date and time using the system locale's separators, the application title and the file name.
 * writeConfig then puts every table slot into CONFIG and the description into OTHER. With a
 * report, checkReadBack reads the in-memory result into a fresh editor and records keys whose
 * values change; only then is the file saved whole.
 */
#include "files/ConfigFile.h"

#include "common/EventLog.h"
#include "config/EditorModel.h"
#include "files/IniFile.h"
#include "files/ZklKeys.h"

#include <QDateTime>
#include <QLocale>

namespace {

// The separator the system puts between the parts of a short date or time, "/" or ":" when it has none.
QChar separatorOf(const QString& format, QChar fallback) {
    // The first character that is neither a letter nor a space counts, e.g. "dd.MM.yyyy" gives
    // '.', and a format made only of letters and spaces gives the fallback.
    for (QChar c : format)
        if (!c.isLetter() && !c.isSpace())
            return c;
    return fallback;
}

QString valueOf(const ZklKeys::Slot& slot, const EditorModel& editor) {
    switch (slot.entry->kind) {
    case ZklKeys::Kind::Text:
    case ZklKeys::Kind::Cell:
        return editor.text(slot.control);
    case ZklKeys::Kind::Index:
    case ZklKeys::Kind::Number:
        // Index and Number both write the editor's integer in decimal.
        return QString::number(editor.number(slot.control));
    case ZklKeys::Kind::Flag:
        return editor.checked(slot.control) ? QStringLiteral("1") : QStringLiteral("0");
    }
    return {};
}

// A line of the file ends at CR or LF, so a value keeps neither.
QString withoutLineBreaks(QString value) {
    value.replace(QLatin1Char('\r'), QLatin1Char(' '));
    value.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return value;
}

// Reads the written file back into a fresh editor and notes every key that comes back other than written.
void checkReadBack(const IniFile& file, const EditorModel& editor, WriteReport& report) {
    // Header log lines go to a throwaway EventLog and the language is fixed, because only the
    // values read back are compared.
    EditorModel readBack;
    EventLog headerLines{QString()};
    readConfig(file, readBack, headerLines, Language::Polish);
    for (const ZklKeys::Entry& entry : ZklKeys::entries())
        for (const ZklKeys::Slot& slot : ZklKeys::expand(entry)) {
            // The comparison uses the value after line-break replacement, so a CR or LF, already
            // noted in lineBreakKeys, does not also appear in readsBackAs. Only changes made by
            // reading, such as the text limit or the fixed input rules, appear there.
            const QString written = withoutLineBreaks(valueOf(slot, editor));
            const QString read = valueOf(slot, readBack);
            if (read != written)
                report.readsBackAs.append({slot.key, read});
        }
}

} // namespace

QStringList WriteReport::notices() const {
    QStringList lines;
    for (const QString& key : lineBreakKeys)
        lines << QStringLiteral("Uwaga: znaki końca wiersza w polu %1 zapisano jako spacje.").arg(key);
    for (const auto& [key, value] : readsBackAs)
        lines << QStringLiteral("Uwaga: pole %1 po otwarciu pliku będzie miało wartość \"%2\".")
                     .arg(key, value);
    return lines;
}

void writeConfig(IniFile& file, const EditorModel& editor, WriteReport* report) {
    for (const ZklKeys::Entry& entry : ZklKeys::entries())
        for (const ZklKeys::Slot& slot : ZklKeys::expand(entry)) {
            const QString value = valueOf(slot, editor);
            const QString written = withoutLineBreaks(value);
            // The key is noted only when a CR or LF was actually replaced.
            if (written != value && report)
                report->lineBreakKeys << slot.key;
            file.writeString(ZklKeys::config, slot.key, written);
        }

    const QStringList description = editor.lines(QStringLiteral("Opis"));
    // The count is written before the numbered keys. DESCRIPTION_ keys above the new count stay in
    // a reused file, but the reader stops at the count and never reads them.
    file.writeString(ZklKeys::other, QStringLiteral("DESCRIPTION_LINES"),
                     QString::number(description.size()));
    for (int j = 0; j < description.size(); ++j)
        file.writeString(ZklKeys::other, QStringLiteral("DESCRIPTION_%1").arg(j),
                         withoutLineBreaks(description[j]));
}

bool writeConfigFile(const QString& path, const EditorModel& editor, const QString& originalFileName,
                     QString* error, WriteReport* report) {
    // Loading first keeps the lines the writer does not set, and a read failure stops before
    // anything is written.
    auto file = IniFile::load(path, error);
    if (!file)
        return false;

    const QLocale locale = QLocale::system();
    const QChar dateSeparator = separatorOf(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    const QChar timeSeparator = separatorOf(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    // The year, month, day order is fixed and only the separator follows the locale; with '-' the
    // format becomes yyyy-MM-dd.
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy%1MM%1dd").arg(dateSeparator));
    const QString time = QTime::currentTime().toString(QStringLiteral("hh%1mm%1ss").arg(timeSeparator));
    file->writeString(ZklKeys::header, QStringLiteral("DATE"), date);
    file->writeString(ZklKeys::header, QStringLiteral("TIME"), time);
    file->writeString(ZklKeys::header, QStringLiteral("APP"), applicationTitle);
    file->writeString(ZklKeys::header, QStringLiteral("ORIGINAL_FILE_NAME"), originalFileName);

    writeConfig(*file, editor, report);
    // The check runs on the in-memory file before saving, so its notices exist even if saving then
    // fails.
    if (report)
        checkReadBack(*file, editor, *report);
    return file->save(path, error);
}
