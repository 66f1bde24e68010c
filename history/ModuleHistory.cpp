/*
 * Records each finished exchange in a store opened for that call, logging any failure in the
 * chosen language. The free functions turn a stored record back into an image and editor, a .zkl
 * file, or a log name.
 */
#include "history/ModuleHistory.h"

#include "config/ConfigBase.h"
#include "config/ConfigImage.h"
#include "config/EditorModel.h"
#include "files/ConfigFile.h"
#include "history/HistoryStore.h"

#include <QFileInfo>

ModuleHistory::ModuleHistory(QString path, Log log) : file(std::move(path)), log(std::move(log)) {}

void ModuleHistory::recordExchange(const FinishedExchange& exchange) {
    // Opened for each record and closed again: nothing stays locked between exchanges.
    HistoryStore store(file);
    QString error;
    if (store.add(HistoryRecord::of(exchange), &error))
        return;
    // The language comes from setLanguage, Polish until it is called.
    log(lang == Language::Polish ? QStringLiteral("Historia modułów nie została zapisana: ") + error
                                 : QStringLiteral("The module history was not written: ") + error);
}

void loadRecord(const HistoryRecord& record, ConfigImage& image, EditorModel& editor) {
    for (int b = 0; b < ConfigImage::moduleSize; ++b)
        image[b] = static_cast<std::uint8_t>(record.bytes.at(b));
    loadReceived(image, editor);
}

bool writeRecordFile(const HistoryRecord& record, const QString& path, QString* error, WriteReport* report) {
    EditorModel editor;
    ConfigImage image;
    loadRecord(record, image, editor);
    // A fresh editor and image are used, so the window's own editor is untouched.
    return writeConfigFile(path, editor, QFileInfo(path).fileName(), error, report);
}

QString recordName(const HistoryRecord& record, Language language) {
    return (language == Language::Polish ? QStringLiteral("zapis historii nr %1 (%2, %3, obiekt %4)")
                                         : QStringLiteral("history record %1 (%2, %3, object %4)"))
        .arg(QString::number(record.id), record.time, operationName(record.operation), record.object);
}
