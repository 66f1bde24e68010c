/*
 * Tracks the directory and name of the configuration file the editor works with, and runs the Save
 * and Open commands against it. save and open get a path through Prompts, and choose splits it
 * into name and a directory that ends in '/'. SaveConfigFile or OpenConfigFile then emit the new
 * caption, log the full path and call the writer or reader on dir + name. Notices from the
 * writer's report or from keptFieldNotices go to the event log. Read or write failures go through
 * fail, which logs them and shows an error prompt.
 */
#include "files/ConfigDocument.h"

#include "common/EventLog.h"
#include "common/Prompts.h"
#include "files/ConfigFile.h"
#include "files/KeptFieldNotices.h"

#include <QFileInfo>

ConfigDocument::ConfigDocument(EditorModel& editor, EventLog& log, QString directory, QObject* parent)
    : QObject(parent), editor(editor), log(log), dir(std::move(directory)) {}

QString ConfigDocument::caption() const {
    return applicationTitle + QStringLiteral(" - [ ") + name + QStringLiteral(" ]");
}

void ConfigDocument::ShowCaption() {
    emit captionChanged(caption());
}

// Keeping dir with a trailing '/' lets dir + name form the full path, since absolutePath may
// return the directory without one.
void ConfigDocument::choose(const QString& path) {
    const QFileInfo info(path);
    name = info.fileName();
    dir = info.absolutePath();
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
}

bool ConfigDocument::save(Prompts& prompts) {
    const QString path = prompts.chooseSaveFile(fileFilter, QStringLiteral("zkl"));
    if (path.isEmpty())
        return false;
    // An existing file is overwritten only after the user confirms. Declining leaves name and dir
    // as they were, because choose runs only after this point.
    if (QFileInfo::exists(path) && !prompts.ask(StringTable::text(Pair::Question, lang),
                                                StringTable::text(Pair::OverwriteQuestion, lang))) {
        prompts.tell(StringTable::text(Pair::Information, lang), StringTable::text(Pair::SaveCancelled, lang),
                     Prompts::Icon::Stop);
        return false;
    }
    choose(path);
    // The confirmation is shown only when writing succeeded; on failure fail has already shown its
    // error prompt.
    if (!SaveConfigFile(prompts))
        return false;
    prompts.tell(StringTable::text(Pair::Information, lang), StringTable::text(Pair::SaveDone, lang),
                 Prompts::Icon::Information);
    return true;
}

bool ConfigDocument::open(Prompts& prompts) {
    const QString path = prompts.chooseOpenFile(fileFilter);
    if (path.isEmpty())
        return false;
    return openPath(path, prompts);
}

bool ConfigDocument::openPath(const QString& path, Prompts& prompts) {
    choose(path);
    return OpenConfigFile(prompts);
}

bool ConfigDocument::SaveConfigFile(Prompts& prompts) {
    // The caption and the log line come before writing, so they show the new name even when the
    // write then fails.
    ShowCaption();
    log.Log(StringTable::text(Pair::Saved, lang) + dir + name);
    QString error;
    WriteReport report;
    const bool written = writeConfigFile(dir + name, editor, name, &error, &report);
    // The report's notices are logged whether or not the write succeeded.
    for (const QString& notice : report.notices())
        log.Log(notice);
    if (!written)
        return fail(prompts, Pair::SaveFailed, error);
    return true;
}

bool ConfigDocument::OpenConfigFile(Prompts& prompts) {
    ShowCaption();
    log.Log(StringTable::text(Pair::Opened, lang) + dir + name);
    QString error;
    // keptFieldNotices runs only after a successful read, because it compares the editor's freshly
    // set base with what saving would give.
    if (!readConfigFile(dir + name, editor, log, lang, &error))
        return fail(prompts, Pair::OpenFailed, error);
    for (const QString& notice : keptFieldNotices(editor, KeptSource::File, lang))
        log.Log(notice);
    return true;
}

bool ConfigDocument::fail(Prompts& prompts, int logPair, const QString& reason) {
    log.Log(StringTable::text(logPair, lang));
    if (!reason.isEmpty())
        log.Log(reason);
    // The prompt has an empty title and only the generic error text; the detailed reason goes to
    // the log alone.
    prompts.tell(QString(), StringTable::text(Pair::Error, lang), Prompts::Icon::None);
    return false;
}
