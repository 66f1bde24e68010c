#pragma once

#include "common/StringTable.h"
#include "history/HistoryRecord.h"
#include "link/FinishedExchange.h"

#include <QString>

#include <functional>

class ConfigImage;
class EditorModel;
struct WriteReport;

// The module history as the window and the command line keep it: every Read and Program that reached the
// port becomes a record once it has ended. A history that cannot be opened or written never stops the
// exchange: one log line says that the history was not written, and why.
class ModuleHistory {
public:
    using Log = std::function<void(const QString&)>;

    // path: the database (ProgramPaths::historyFile()); log: the event log.
    ModuleHistory(QString path, Log log);

    const QString& path() const { return file; }
    void setLanguage(Language language) { lang = language; }

    // Adds the exchange's record.
    void recordExchange(const FinishedExchange& exchange);

private:
    QString file;
    Log log;
    Language lang = Language::Polish;
};

// A record's configuration goes into the editor as a Read loads a module's: the bytes become the image and
// the editor's base, so that a Program gives them back exactly. The record must hold a whole configuration.
void loadRecord(const HistoryRecord& record, ConfigImage& image, EditorModel& editor);
// Writes a record's whole configuration as a .zkl file, as Save writes an editor that read it from a module.
bool writeRecordFile(const HistoryRecord& record, const QString& path, QString* error,
                     WriteReport* report = nullptr);
// How the log names a record: "zapis historii nr 12 (2026-12-13 05:10:00, read, obiekt 1234)".
QString recordName(const HistoryRecord& record, Language language);
