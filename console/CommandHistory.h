#pragma once

#include <QString>
#include <QStringList>

// The last 250 typed lines of the service console, entry 1 the newest, and the cursor with which Up and Down
// walk them (0: not browsing). Kept in an INI file, section HISTORY, keys LINE1 to LINE250.
class CommandHistory {
public:
    static constexpr int capacity = 250;

    // Reads the entries from the file; missing keys and a missing file give empty entries.
    void load(const QString& path);
    // Writes all entries, empty ones included; false (with the system's reason) when the file cannot be
    // written.
    bool save(const QString& path, QString* error = nullptr) const;

    // A new line becomes entry 1; the others move down one and entry 250 is lost.
    void add(const QString& line);
    // Entry 1 to 250.
    const QString& entry(int number) const;

    // Up and Down: the cursor moves by one; the text the input line shows then (empty when the cursor left
    // 1..250, which resets it to 0).
    QString up();
    QString down();
    void resetCursor() { cursor = 0; }
    int cursorPosition() const { return cursor; }

private:
    QString shown();

    QStringList entries = QStringList(capacity);
    int cursor = 0;
};
