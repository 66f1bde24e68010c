#pragma once

#include "common/StringTable.h"

#include <QString>
#include <QStringList>

class EditorModel;
class EventLog;
class IniFile;
class IniFile;

// The application name written into every file and shown in the caption.
inline const QString applicationTitle = QStringLiteral("ZK PROG 1.9");

// Writes the editor's state into a .zkl file: HEADER, CONFIG and OTHER, keys in their fixed order. Keys
// already in the file that are not written (rows of a larger model, foreign keys, longer descriptions) stay.
// The file is replaced whole, so a failure leaves the old file as it was. On failure error holds the reason.
// A value cannot hold a line break (a text read from a module can): each CR or LF is written as a space, and
// the keys where that happened are added to lineBreakKeys.
bool writeConfigFile(const QString& path, const EditorModel& editor, const QString& originalFileName,
                     QString* error, QStringList* lineBreakKeys = nullptr);
// The log line that tells the user a key's line breaks were written as spaces.
QString lineBreakNotice(const QString& key);

// Reads a .zkl file into the editor in the reader's order, with the defaults for missing keys, then applies
// the fixed rules of the system inputs and logs the file's header. A file that is missing or cannot be read
// is an error and leaves the editor untouched.
bool readConfigFile(const QString& path, EditorModel& editor, EventLog& log, Language language,
                    QString* error);
// The same for a file already loaded.
void readConfig(const IniFile& file, EditorModel& editor, EventLog& log, Language language);
