#pragma once

#include "common/StringTable.h"

#include <QStringList>

class EditorModel;

// Where the values the editor cannot show came from.
enum class KeptSource { Module, File };

// One log line for each field whose value in the editor's base the editor cannot show (it stays as it came),
// saying also when saving to a file would change it, because no .zkl line can hold it.
QStringList keptFieldNotices(const EditorModel& editor, KeptSource source, Language language);
