#pragma once

#include <QString>

// The questions, notices and file choices that commands put to the user. The desktop program answers them
// with message boxes and file dialogs; tests and the command line answer them in code.
class Prompts {
public:
    enum class Icon { None, Information, Question, Stop };

    virtual ~Prompts() = default;

    // A question with OK and Cancel; true when the user answered OK.
    virtual bool ask(const QString& caption, const QString& text) = 0;
    // A notice with one OK button. An empty caption means a plain message box.
    virtual void tell(const QString& caption, const QString& text, Icon icon) = 0;
    // A file to save to or to open; an empty result means the user cancelled.
    virtual QString chooseSaveFile(const QString& filter, const QString& defaultSuffix) = 0;
    virtual QString chooseOpenFile(const QString& filter) = 0;
};
