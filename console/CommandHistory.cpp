/*
 * Keeps the console's typed lines in a fixed list of capacity entries, stored as LINEn keys of the
 * HISTORY section, with a cursor for browsing them.
 */
#include "console/CommandHistory.h"

#include "files/IniFile.h"

namespace {

const QString section = QStringLiteral("HISTORY");

QString keyOf(int number) {
    return QStringLiteral("LINE") + QString::number(number);
}

} // namespace

void CommandHistory::load(const QString& path) {
    const std::optional<IniFile> file = IniFile::load(path);
    for (int number = 1; number <= capacity; ++number)
        entries[number - 1] = file ? file->readString(section, keyOf(number), QString()) : QString();
}

bool CommandHistory::save(const QString& path, QString* error) const {
    // Other lines of the file stay as they were.
    std::optional<IniFile> file = IniFile::load(path, error);
    if (!file)
        return false;
    for (int number = 1; number <= capacity; ++number)
        file->writeString(section, keyOf(number), entries[number - 1]);
    return file->save(path, error);
}

void CommandHistory::add(const QString& line) {
    // Dropping the oldest entry before prepending keeps the list at exactly capacity entries.
    entries.removeLast();
    entries.prepend(line);
}

const QString& CommandHistory::entry(int number) const {
    return entries.at(number - 1);
}

QString CommandHistory::up() {
    ++cursor;
    return shown();
}

QString CommandHistory::down() {
    --cursor;
    return shown();
}

QString CommandHistory::shown() {
    // From 0, up gives entry 1. Moving past 250 or below 1 returns the cursor to 0 with empty
    // text.
    if (cursor >= 1 && cursor <= capacity)
        return entries.at(cursor - 1);
    cursor = 0;
    return QString();
}
