/*
 * Runs the history command: it parses the options with QCommandLineParser and checks which options
 * and how many words each of the three forms takes. It then lists records, writes one record as a
 * .zkl file, or hands one to programRecord to be written into a module. The list form asks the
 * store at ProgramPaths::historyFile() for at most --limit records, filtered by --object. Show and
 * restore first go through wholeRecord, which turns the id text into a record that holds a whole
 * configuration, or sets the exit status when it cannot. Each failure prints one or two lines on
 * the error stream and returns the status the caller passes on.
 */
#include "cli/HistoryCli.h"

#include "cli/DeviceCli.h"
#include "common/ConsoleLine.h"
#include "common/ProgramPaths.h"
#include "config/ConfigImage.h"
#include "history/HistoryStore.h"
#include "history/ModuleHistory.h"

#include <QCommandLineParser>
#include <QFile>
#include <QTemporaryDir>

namespace Cli {
namespace {

// Exit statuses of this command; Usage also covers a history that cannot be opened and an unknown
// id.
enum Status { Done = 0, Failed = 1, Usage = 2 };

// Prints the message and the pointer to --help, and returns Usage so a caller can return it
// directly.
int usageError(std::FILE* err, const QString& text) {
    printLine(err, QStringLiteral("zkprog-cli: ") + text);
    printLine(err, QStringLiteral("Try 'zkprog-cli --help'."));
    return Usage;
}

int historyError(std::FILE* err, const QString& reason) {
    printLine(err, QStringLiteral("zkprog-cli: the history cannot be opened: ") + reason);
    return Usage;
}

// Without --limit, HistoryStore::maxListed records are asked for; a given value must parse as an
// integer from 1 to that maximum, so "0", "-3" or "ten" are refused before the store is opened.
int list(const QCommandLineParser& parser, std::FILE* out, std::FILE* err) {
    int limit = HistoryStore::maxListed;
    if (parser.isSet(QStringLiteral("limit"))) {
        bool number = false;
        limit = parser.value(QStringLiteral("limit")).toInt(&number);
        if (!number || limit < 1 || limit > HistoryStore::maxListed)
            return usageError(
                err, QStringLiteral("--limit takes a number from 1 to %1").arg(HistoryStore::maxListed));
    }
    HistoryStore store(ProgramPaths::historyFile());
    std::vector<HistoryRecord> records;
    QString error;
    // Without --object the value passed on is an empty string.
    if (!store.list(&records, parser.value(QStringLiteral("object")), limit, &error))
        return historyError(err, error);
    for (const HistoryRecord& record : records)
        printLine(out, record.listLine());
    return Done;
}

// The record named by the command's id; status holds the exit status when there is none to use.
std::optional<HistoryRecord> wholeRecord(const QString& idText, std::FILE* err, int* status) {
    bool number = false;
    // toLongLong fails on text such as "12a", and ids below 1 are refused too, so "0" and "-5"
    // give Usage without opening the store.
    const qint64 id = idText.toLongLong(&number);
    if (!number || id < 1) {
        *status = usageError(err, QStringLiteral("\"%1\" is no record id").arg(idText));
        return std::nullopt;
    }
    HistoryStore store(ProgramPaths::historyFile());
    QString error;
    std::optional<HistoryRecord> record = store.find(id, &error);
    // find returns nothing both for a store that fails and for an id it lacks; the error text
    // tells them apart: set means the history could not be opened, empty means no such record.
    if (!record) {
        if (!error.isEmpty())
            *status = historyError(err, error);
        else
            *status = usageError(err, QStringLiteral("the history holds no record %1").arg(id));
        return std::nullopt;
    }
    // A record that is not a whole configuration gives Failed (1), not Usage, and the message sets
    // its byte count against ConfigImage::moduleSize.
    if (!record->wholeConfiguration()) {
        printLine(err, QStringLiteral("zkprog-cli: record %1 holds %2 of the %3 configuration bytes, not a "
                                      "whole configuration")
                           .arg(id)
                           .arg(record->bytes.size())
                           .arg(ConfigImage::moduleSize));
        *status = Failed;
        return std::nullopt;
    }
    return record;
}

// Writes the record as Save writes the editor; without a file name, to standard output.
int show(const HistoryRecord& record, const QString& path, std::FILE* out, std::FILE* err) {
    // Without a path the record is written into a temporary folder, read back and copied byte for
    // byte to out, so standard output gets exactly what a file would hold; the folder goes when
    // temporary goes out of scope.
    QTemporaryDir temporary;
    const QString target =
        path.isEmpty() ? temporary.filePath(QStringLiteral("history-%1.zkl").arg(record.id)) : path;
    QString error;
    if (!writeRecordFile(record, target, &error)) {
        printLine(err, QStringLiteral("zkprog-cli: cannot write %1: %2").arg(target, error));
        return Failed;
    }
    if (path.isEmpty()) {
        QFile written(target);
        if (!written.open(QIODevice::ReadOnly)) {
            printLine(err,
                      QStringLiteral("zkprog-cli: cannot read %1: %2").arg(target, written.errorString()));
            return Failed;
        }
        const QByteArray content = written.readAll();
        std::fwrite(content.constData(), 1, static_cast<std::size_t>(content.size()), out);
        std::fflush(out);
    }
    return Done;
}

} // namespace

bool isHistoryCommand(const QString& command) {
    return command == QLatin1String("history");
}

int runHistoryCommand(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    QCommandLineParser parser;
    parser.addOptions({
        QCommandLineOption(QStringLiteral("object"), QString(), QStringLiteral("NUMBER")),
        QCommandLineOption(QStringLiteral("limit"), QString(), QStringLiteral("N")),
        QCommandLineOption({QStringLiteral("o"), QStringLiteral("output")}, QString(),
                           QStringLiteral("FILE.zkl")),
        QCommandLineOption(QStringLiteral("port"), QString(), QStringLiteral("P")),
        QCommandLineOption(QStringLiteral("trace"), QString(), QStringLiteral("FILE")),
    });
    // The parser takes the first entry as the program name, so arguments[0], the word "history",
    // is replaced by "zkprog-cli" and the rest is parsed.
    if (!parser.parse(QStringList{QStringLiteral("zkprog-cli")} + arguments.mid(1)))
        return usageError(err, parser.errorText());
    const QStringList words = parser.positionalArguments();
    const QString action = words.value(0);
    // Which options each form takes.
    QStringList allowed;
    qsizetype wordCount = 0;
    if (action.isEmpty()) {
        allowed = {QStringLiteral("object"), QStringLiteral("limit")};
    } else if (action == QLatin1String("show")) {
        allowed = {QStringLiteral("o")};
        wordCount = 2;
    } else if (action == QLatin1String("restore")) {
        allowed = {QStringLiteral("port"), QStringLiteral("trace")};
        wordCount = 2;
    } else {
        return usageError(err, QStringLiteral("history takes show ID or restore ID, not \"%1\"").arg(action));
    }
    // optionNames lists the options as typed, so --output is mapped to o before the check; with no
    // action the message would read "history  takes..." and simplified() collapses the double
    // space.
    for (const QString& name : parser.optionNames()) {
        const QString canonical = name == QLatin1String("output") ? QStringLiteral("o") : name;
        if (!allowed.contains(canonical))
            return usageError(
                err, QStringLiteral("history %1 takes no option --%2").arg(action, name).simplified());
    }
    // wordCount counts the action word as well: 0 for the list, 2 for "show ID" or "restore ID".
    if (words.size() != wordCount)
        return usageError(err, action.isEmpty()
                                   ? QStringLiteral("history takes show ID or restore ID")
                                   : QStringLiteral("history %1 takes one record id").arg(action));
    if (action.isEmpty())
        return list(parser, out, err);
    // This check comes before the record lookup, so a missing --port is reported even for an
    // unknown id.
    if (action == QLatin1String("restore") && parser.value(QStringLiteral("port")).isEmpty())
        return usageError(err, QStringLiteral("history restore needs --port"));

    // status only matters when wholeRecord returns nothing.
    int status = Done;
    const std::optional<HistoryRecord> record = wholeRecord(words[1], err, &status);
    if (!record)
        return status;
    if (action == QLatin1String("show"))
        return show(*record, parser.value(QStringLiteral("o")), out, err);
    // For restore the exit status is whatever programRecord returns.
    return programRecord(*record, parser.value(QStringLiteral("port")), parser.value(QStringLiteral("trace")),
                         out, err);
}

} // namespace Cli
