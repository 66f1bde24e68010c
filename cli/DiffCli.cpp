/*
 * Compares two configurations for "zkprog-cli diff" and prints each value that differs. parse
 * turns the words after "diff" into two ordered sides, each a file or a --port, plus a caption
 * language. runDiffCommand opens the file side first. It then either opens the other file or reads
 * the module through readModule with that file's password, and hands both editors to
 * compareConfigurations in the order written. Because status 1 means "different", every error
 * here, including a wrong command line, gives 2.
 */
#include "cli/DiffCli.h"

#include "cli/DeviceCli.h"
#include "common/ConsoleLine.h"
#include "common/EventLog.h"
#include "config/ConfigImage.h"
#include "config/EditorModel.h"
#include "files/ConfigFile.h"
#include "report/ConfigCompare.h"

#include <memory>
#include <optional>

namespace Cli {
namespace {

enum Status { Equal = 0, Different = 1, Error = 2 };

// One side of the compare: a file, or the module on a port.
struct Side {
    QString file;
    QString port;
};

struct DiffLine {
    std::vector<Side> sides;
    Language language = Language::Polish;
};

int usageError(std::FILE* err, const QString& text) {
    printLine(err, QStringLiteral("zkprog-cli: ") + text);
    printLine(err, QStringLiteral("Try 'zkprog-cli --help'."));
    return Error;
}

// The sides keep their order on the line, so "--port P" stands where a file would.
std::optional<DiffLine> parse(const QStringList& arguments, QString* error) {
    DiffLine line;
    // Starts at 1 to skip the word "diff".
    for (qsizetype k = 1; k < arguments.size(); ++k) {
        const QString& argument = arguments[k];
        const bool valued = argument == QLatin1String("--port") || argument == QLatin1String("--lang");
        // For example, "diff a.zkl --port" fails with "--port needs a value" instead of reading
        // past the end.
        if (valued && k + 1 >= arguments.size()) {
            *error = argument + QStringLiteral(" needs a value");
            return std::nullopt;
        }
        if (argument == QLatin1String("--port")) {
            // A module side keeps an empty file name, and an empty port marks a file side.
            line.sides.push_back({QString(), arguments[++k]});
        } else if (argument == QLatin1String("--lang")) {
            const QString language = arguments[++k];
            if (language != QLatin1String("pl") && language != QLatin1String("en")) {
                *error = QStringLiteral("--lang takes pl or en");
                return std::nullopt;
            }
            // --lang may be given more than once, and the last value wins.
            line.language = language == QLatin1String("en") ? Language::English : Language::Polish;
        } else if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            *error = QStringLiteral("diff takes no option %1").arg(argument);
            return std::nullopt;
        } else {
            line.sides.push_back({argument, QString()});
        }
    }
    // For example, "diff a.zkl" and "diff a b c" are both refused with status 2.
    if (line.sides.size() != 2) {
        *error = QStringLiteral("diff compares two configurations: two files, or a file and --port P");
        return std::nullopt;
    }
    // Two ports are refused because only one side can supply the password for the module read.
    if (!line.sides[0].port.isEmpty() && !line.sides[1].port.isEmpty()) {
        *error = QStringLiteral("diff reads one module: the other side is a file, whose password it sends");
        return std::nullopt;
    }
    return line;
}

// Returns null after printing the error. The editor's own log lines are discarded.
std::unique_ptr<EditorModel> openFile(const QString& path, std::FILE* err) {
    auto editor = std::make_unique<EditorModel>();
    EventLog log{QString()};
    QString error;
    if (readConfigFile(path, *editor, log, Language::Polish, &error))
        return editor;
    printLine(err, QStringLiteral("zkprog-cli: cannot open %1: %2").arg(path, error));
    return nullptr;
}

// Prints nothing while comparing, so a DigitFieldError (status 2) leaves out empty. An empty
// difference list means equal (0).
int printDifferences(EditorModel& first, EditorModel& second, Language language, std::FILE* out,
                     std::FILE* err) {
    try {
        const std::vector<Difference> differences = compareConfigurations(first, second, language);
        for (const Difference& difference : differences)
            printLine(out, difference.line());
        return differences.empty() ? Equal : Different;
    } catch (const DigitFieldError& e) {
        printLine(err, QStringLiteral("zkprog-cli: ") + e.message());
        return Error;
    }
}

} // namespace

bool isDiffCommand(const QString& command) {
    return command == QLatin1String("diff");
}

int runDiffCommand(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    QString error;
    const std::optional<DiffLine> line = parse(arguments, &error);
    if (!line)
        return usageError(err, error);
    // Because parse refuses two ports, fileSide is always a file. moduleFirst only says where the
    // module sits.
    const bool moduleFirst = !line->sides[0].port.isEmpty();
    const Side& fileSide = line->sides[moduleFirst ? 1 : 0];
    const Side& otherSide = line->sides[moduleFirst ? 0 : 1];

    // The file is opened before the port, so an unreadable file fails without contacting the
    // module.
    const std::unique_ptr<EditorModel> file = openFile(fileSide.file, err);
    if (!file)
        return Error;
    if (otherSide.port.isEmpty()) {
        const std::unique_ptr<EditorModel> other = openFile(otherSide.file, err);
        if (!other)
            return Error;
        return printDifferences(*file, *other, line->language, out, err);
    }
    // The read's log goes to standard error, so that standard output holds the differences alone.
    int status = Error;
    // The module's log and errors both go to err. status stays at Error unless the read succeeds
    // and the callback runs.
    const int readStatus = readModule(otherSide.port, fileSide.file, err, err, [&](EditorModel& module) {
        // The editors keep their order on the line, so the A and B columns follow what was typed.
        status = moduleFirst ? printDifferences(module, *file, line->language, out, err)
                             : printDifferences(*file, module, line->language, out, err);
    });
    // Any failed read, whether 1 or 2 from readModule, becomes 2 here.
    return readStatus == 0 ? status : Error;
}

} // namespace Cli
