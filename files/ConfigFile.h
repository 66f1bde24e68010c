#pragma once

#include "common/StringTable.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class EditorModel;
class EventLog;
class IniFile;

// The application name written into every file and shown in the caption.
inline const QString applicationTitle = QStringLiteral("ZK PROG 1.9");

// What the writer could not keep as the editor holds it. An editor filled from a module can hold what no
// file keeps: line breaks in a text (no line of the file can hold one: each CR or LF is written as a space),
// and values that the reader's fixed rules replace when the file is opened.
struct WriteReport {
    QStringList lineBreakKeys;
    // Keys that will read back other than the editor holds them, with the value they will read back as.
    QList<std::pair<QString, QString>> readsBackAs;

    // One log line for each.
    QStringList notices() const;
};

// Writes the editor's state into a .zkl file: HEADER, CONFIG and OTHER, keys in their fixed order. Keys
// already in the file that are not written (rows of a larger model, foreign keys, longer descriptions) stay.
// The file is replaced whole, so a failure leaves the old file as it was. On failure error holds the reason.
bool writeConfigFile(const QString& path, const EditorModel& editor, const QString& originalFileName,
                     QString* error, WriteReport* report = nullptr);

// The CONFIG and OTHER sections alone, into a file already loaded (or an empty one).
void writeConfig(IniFile& file, const EditorModel& editor, WriteReport* report = nullptr);

// Reads a .zkl file into the editor in the reader's order, with the defaults for missing keys, then applies
// the fixed rules of the system inputs and logs the file's header. The file's values become the editor's base
// (see EditorModel::baseImage). A file that is missing or cannot be read
// is an error and leaves the editor untouched.
bool readConfigFile(const QString& path, EditorModel& editor, EventLog& log, Language language,
                    QString* error);
// The same for a file already loaded.
void readConfig(const IniFile& file, EditorModel& editor, EventLog& log, Language language);
