/*
 * Runs the sheet command: it reads the arguments into a SheetLine by hand, loads the .zkl file
 * into an EditorModel, renders the sheet as HTML with Sheet::render and writes it to the -o file.
 * The language, recipient and installer copy from the command line travel in SheetOptions. The run
 * adds today's date and the source file's name to them before rendering. Nothing goes to standard
 * output; errors go to err with status 1 or 2.
 */
#include "cli/SheetCli.h"

#include "common/ConsoleLine.h"
#include "common/EventLog.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "files/ConfigFile.h"
#include "report/ConfigSheet.h"

#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace Cli {
namespace {

enum Status { Done = 0, Failed = 1, Usage = 2 };

// The parsed command line: the input .zkl file, the HTML file to write, and the options handed to
// the renderer.
struct SheetLine {
    QString file;
    QString output;
    SheetOptions options;
};

int usageError(std::FILE* err, const QString& text) {
    printLine(err, QStringLiteral("zkprog-cli: ") + text);
    printLine(err, QStringLiteral("Try 'zkprog-cli --help'."));
    return Usage;
}

std::optional<SheetLine> parse(const QStringList& arguments, QString* error) {
    SheetLine line;
    // Starts at 1 because arguments[0] is the command word.
    for (qsizetype k = 1; k < arguments.size(); ++k) {
        const QString& argument = arguments[k];
        const bool valued = argument == QLatin1String("-o") || argument == QLatin1String("--to") ||
                            argument == QLatin1String("--lang");
        // Checked before the value is taken, so an "-o" at the very end is an error rather than a
        // read past the list.
        if (valued && k + 1 >= arguments.size()) {
            *error = argument + QStringLiteral(" needs a value");
            return std::nullopt;
        }
        if (argument == QLatin1String("-o")) {
            line.output = arguments[++k];
        } else if (argument == QLatin1String("--to")) {
            line.options.recipient = arguments[++k];
            // Sheet::validRecipient decides what is accepted; the message describes that form to
            // the user.
            if (!Sheet::validRecipient(line.options.recipient)) {
                *error = QStringLiteral("--to takes a phone number: an optional + and 3 to 20 digits");
                return std::nullopt;
            }
        } else if (argument == QLatin1String("--lang")) {
            const QString language = arguments[++k];
            if (language != QLatin1String("pl") && language != QLatin1String("en")) {
                *error = QStringLiteral("--lang takes pl or en");
                return std::nullopt;
            }
            line.options.language = language == QLatin1String("en") ? Language::English : Language::Polish;
        } else if (argument == QLatin1String("--show-secrets")) {
            // --show-secrets takes no value and only sets installerCopy.
            line.options.installerCopy = true;
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            *error = QStringLiteral("sheet takes no option %1").arg(argument);
            return std::nullopt;
        } else if (line.file.isEmpty()) {
            // A lone "-" is not treated as an option (size > 1), so it can become the file name;
            // any other unlisted word starting with '-' is refused above.
            line.file = argument;
        } else {
            *error = QStringLiteral("sheet takes one file");
            return std::nullopt;
        }
    }
    // The file and -o are both required, in any order among the options.
    if (line.file.isEmpty() || line.output.isEmpty()) {
        *error = QStringLiteral("sheet needs a file and -o SHEET.html");
        return std::nullopt;
    }
    return line;
}

} // namespace

bool isSheetCommand(const QString& command) {
    return command == QLatin1String("sheet");
}

int runSheetCommand(const QStringList& arguments, std::FILE*, std::FILE* err) {
    QString error;
    std::optional<SheetLine> line = parse(arguments, &error);
    if (!line)
        return usageError(err, error);

    EditorModel editor;
    // An event log with an empty path keeps no file; it only receives what readConfigFile logs.
    EventLog log{QString()};
    // The file is always read as Polish; English is applied afterwards through the editor's
    // language switch.
    if (!readConfigFile(line->file, editor, log, Language::Polish, &error)) {
        printLine(err, QStringLiteral("zkprog-cli: cannot open %1: %2").arg(line->file, error));
        return Failed;
    }
    if (line->options.language != Language::Polish)
        editor.btnLanguageClick(line->options.language);
    line->options.date = QDate::currentDate();
    line->options.source = QFileInfo(line->file).fileName();

    QString html;
    // A DigitFieldError thrown while rendering becomes one error line with its message and status
    // 1.
    try {
        html = Sheet::render(editor, line->options);
    } catch (const DigitFieldError& e) {
        printLine(err, QStringLiteral("zkprog-cli: ") + e.message());
        return Failed;
    }
    // Written whole or not at all.
    QSaveFile file(line->output);
    // QSaveFile writes into a temporary file that only commit renames over the target, so a failed
    // write leaves an earlier sheet untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(html.toUtf8()) < 0 || !file.commit()) {
        printLine(err,
                  QStringLiteral("zkprog-cli: cannot write %1: %2").arg(line->output, file.errorString()));
        return Failed;
    }
    return Done;
}

} // namespace Cli
