#pragma once

#include "common/StringTable.h"

#include <QObject>
#include <QString>

class EditorModel;
class EventLog;
class Prompts;

// The configuration file the editor was last saved to or opened from, and the Save and Open commands.
// The caption follows it: "ZK PROG 1.9 - [ name ]".
class ConfigDocument : public QObject {
    Q_OBJECT
public:
    static inline const QString fileFilter = QStringLiteral("Pliki konfiguracyjne *.ZKL (*.ZKL *.zkl)");

    // directory: where files are first looked for, with a trailing separator (the program directory).
    ConfigDocument(EditorModel& editor, EventLog& log, QString directory, QObject* parent = nullptr);

    void setLanguage(Language language) { lang = language; }
    const QString& fileName() const { return name; }
    const QString& directory() const { return dir; }
    QString caption() const;

    // The Save command: choose a file, ask before overwriting, write, confirm. True when the file was
    // written.
    bool save(Prompts& prompts);
    // The Open command: choose a file and read it into the editor. True when it was read.
    bool open(Prompts& prompts);
    // Opens a file named outside the dialog (the command line), as the Open command would.
    bool openPath(const QString& path, Prompts& prompts);

    // Writes or reads current directory + current name; on failure logs the error and shows "BŁĄD".
    bool SaveConfigFile(Prompts& prompts);
    bool OpenConfigFile(Prompts& prompts);

signals:
    void captionChanged(const QString& caption);

private:
    void choose(const QString& path);
    void ShowCaption();
    bool fail(Prompts& prompts, int logPair, const QString& reason);

    EditorModel& editor;
    EventLog& log;
    QString dir;
    QString name = QStringLiteral("new.zkl");
    Language lang = Language::Polish;
};
