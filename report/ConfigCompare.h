#pragma once

#include "common/StringTable.h"

#include <QString>
#include <QStringList>

#include <vector>

class EditorModel;

// One value that two configurations hold differently: what the window calls it, and what each holds.
struct Difference {
    QString caption;
    QString first;
    QString second;

    // "Hasło do modułu: "7437" | "1234"".
    QString line() const;
};

// The values in which two editors differ, as the module would hold them: each editor is brought to the
// values of its own image (form2tab, then tab2form into it), so two editors that program the same module are
// equal however their values were written. A value is named by its caption in the language; bytes no value
// shows by their field's key, or by their offset. The description lines, which stay in the file, are compared
// as they are. Throws DigitFieldError as form2tab does.
std::vector<Difference> compareConfigurations(EditorModel& first, EditorModel& second,
                                              Language language = Language::Polish);

// The log lines of comparing the editor with a .zkl file: a heading, then one line per difference (the
// editor's value first) or one saying there is none; a file that cannot be read gives one line with the
// reason. The editor itself is left as it is. Throws DigitFieldError as form2tab does.
QStringList compareWithFile(const EditorModel& editor, const QString& path, Language language);
