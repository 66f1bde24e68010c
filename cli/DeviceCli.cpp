/*
 * Runs the zkprog-cli commands that talk to a module. runDeviceCommand parses the options with
 * QCommandLineParser and checks them against a per-command table of allowed options and file
 * counts. It then builds a Session, which wires a TComPort, a DeviceProtocol and DeviceCommands to
 * a TerminalUser and the module history, opens the optional file and runs one command. readModule
 * and programRecord give other commands the same Session; diff reads a module through readModule.
 * statusOf maps every CommandResult to an exit status.
 */
#include "cli/DeviceCli.h"

#include "cli/TerminalUser.h"
#include "common/EventLog.h"
#include "common/ProgramPaths.h"
#include "common/StopSignals.h"
#include "config/ConfigImage.h"
#include "config/EditorModel.h"
#include "files/ConfigFile.h"
#include "history/ModuleHistory.h"
#include "link/DeviceCommands.h"
#include "link/DeviceProtocol.h"
#include "link/EnumeratePorts.h"
#include "link/LineTrace.h"
#include "link/TComPort.h"

#include <QCommandLineParser>
#include <QEventLoop>
#include <QFileInfo>

namespace Cli {
namespace {

// Exit codes from the header. Usage (2) covers both a wrong command line and a port error.
enum Status { Done = 0, Failed = 1, Usage = 2 };

// The words claimed by isDeviceCommand. Each one also has an entry in the shapes table of
// runDeviceCommand.
const QStringList deviceCommands{QStringLiteral("ports"),   QStringLiteral("read"),
                                 QStringLiteral("program"), QStringLiteral("delete-password"),
                                 QStringLiteral("reset"),   QStringLiteral("listen")};

int usageError(std::FILE* err, const QString& text) {
    printLine(err, QStringLiteral("zkprog-cli: ") + text);
    printLine(err, QStringLiteral("Try 'zkprog-cli --help'."));
    return Usage;
}

// PortFailed is the only outcome that gives 2, and its port error is printed only when one is
// attached. ModuleFailed, FieldError, Cancelled and Busy all give 1.
int statusOf(const CommandResult& result, std::FILE* err) {
    switch (result.outcome) {
    case CommandOutcome::Succeeded:
        return Done;
    case CommandOutcome::PortFailed:
        if (result.portError)
            printLine(err, QStringLiteral("zkprog-cli: ") + result.portError->message());
        return Usage;
    case CommandOutcome::ModuleFailed:
    case CommandOutcome::FieldError:
    case CommandOutcome::Cancelled:
    case CommandOutcome::Busy:
        break;
    }
    return Failed;
}

// One line per port from portListLine. A machine without ports prints nothing and still returns 0.
int listPorts(std::FILE* out) {
    for (const PortInfo& port : EnumeratePorts())
        printLine(out, portListLine(port));
    return Done;
}

// Everything one command works with: the editor and image as the window holds them, the port to the module,
// its conversation and the commands on top.
class Session {
public:
    // Members are built in their declaration order, not the order of this list: err, log, editor,
    // image, port, trace, user, history, protocol, commands. So user exists before history's
    // lambda and protocol use it, and port exists before protocol and commands. Reordering the
    // fields would hand them unbuilt members.
    Session(std::FILE* out, std::FILE* err, bool assumeYes, const QString& portName)
        : err(err), user(out, err, assumeYes),
          history(ProgramPaths::historyFile(), [this](const QString& line) { user.log(line); }),
          protocol(port, user), commands(port, protocol, editor, image, user, user) {
        // The port is configured and named here, but this constructor does not open it.
        DeviceProtocol::configurePort(port);
        port.setPort(portName);
        // Every finished exchange is recorded in the module history, so reads and programs run
        // from the command line appear there too.
        commands.setExchangeListener(
            [this](const FinishedExchange& exchange) { history.recordExchange(exchange); });
        // Forwards the event log's view lines to the terminal user as plain text, ignoring the
        // first and last parameters.
        QObject::connect(&log, &EventLog::viewLine,
                         [this](const QString&, const QString& text, bool) { user.log(text); });
    }

    // An empty path means no trace and counts as success. On failure the error is printed and the
    // caller returns 1. Attaching the trace before any command runs makes it cover the whole
    // conversation.
    bool startTrace(const QString& path) {
        if (path.isEmpty())
            return true;
        QString error;
        if (!trace.open(path, &error)) {
            printLine(err, QStringLiteral("zkprog-cli: cannot write the trace %1: %2").arg(path, error));
            return false;
        }
        port.setTrace(&trace);
        return true;
    }

    bool open(const QString& path) {
        QString error;
        if (readConfigFile(path, editor, log, Language::Polish, &error))
            return true;
        printLine(err, QStringLiteral("zkprog-cli: cannot open %1: %2").arg(path, error));
        return false;
    }

    // Writes the editor as Save writes it.
    bool save(const QString& path) {
        QString error;
        WriteReport report;
        // The file name recorded is the path's base name. For example, "/tmp/out.zkl" is written
        // with "out.zkl".
        const bool written = writeConfigFile(path, editor, QFileInfo(path).fileName(), &error, &report);
        // Notices are logged even when the write fails, before the error line goes to err.
        for (const QString& notice : report.notices())
            user.log(notice);
        if (!written)
            printLine(err, QStringLiteral("zkprog-cli: cannot write %1: %2").arg(path, error));
        return written;
    }

    // Listens until a stop signal arrives or the port reports it was lost. An EComPort thrown
    // while starting gives 2. A port failure found after the loop is printed, the port is closed,
    // and the result is 2. A clean stop closes through stopListeningAndClose and gives 0.
    int listen(bool inputs, bool echo) {
        StopSignals stop;
        QEventLoop loop;
        QObject::connect(&stop, &StopSignals::received, &loop, &QEventLoop::quit);
        QObject::connect(&port, &TComPort::lost, &loop, &QEventLoop::quit);
        try {
            commands.listen();
            if (inputs)
                commands.inputStates();
            if (echo)
                commands.echo();
        } catch (const EComPort& error) {
            printLine(err,
                      QStringLiteral("zkprog-cli: ") + port.Port() + QStringLiteral(": ") + error.message());
            return Usage;
        }
        // Blocks here. Nothing is returned until one of the two connections above quits the loop.
        loop.exec();
        if (const auto failure = port.failure()) {
            printLine(err, QStringLiteral("zkprog-cli: ") + port.Port() + QStringLiteral(": ") +
                               failure->message());
            port.Close();
            return Usage;
        }
        commands.stopListeningAndClose();
        return Done;
    }

    std::FILE* err;
    EventLog log{QString()};
    EditorModel editor;
    ConfigImage image;
    TComPort port;
    LineTrace trace;
    TerminalUser user;
    ModuleHistory history;
    DeviceProtocol protocol;
    DeviceCommands commands;
};

} // namespace

bool isDeviceCommand(const QString& command) {
    return deviceCommands.contains(command);
}

// The command has already been recognised by isDeviceCommand. Everything after the first word is
// parsed by option name. Checks run in this order: parse errors, disallowed options, file count,
// the port, and the delete-password terminal rule. All of them happen before any port is touched,
// and each one fails with status 2.
int runDeviceCommand(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    const QString command = arguments.value(0);
    QCommandLineParser parser;
    const QCommandLineOption portOption(QStringLiteral("port"), QString(), QStringLiteral("P"));
    const QCommandLineOption outputOption({QStringLiteral("o"), QStringLiteral("output")}, QString(),
                                          QStringLiteral("OUT.zkl"));
    const QCommandLineOption traceOption(QStringLiteral("trace"), QString(), QStringLiteral("FILE"));
    const QCommandLineOption yesOption(QStringLiteral("yes"));
    const QCommandLineOption inputsOption(QStringLiteral("inputs"));
    const QCommandLineOption echoOption(QStringLiteral("echo"));
    const QCommandLineOption backupOption(QStringLiteral("backup"));
    parser.addOptions(
        {portOption, outputOption, traceOption, yesOption, inputsOption, echoOption, backupOption});
    // A program name is put in front because QCommandLineParser::parse treats the first element as
    // the application name.
    if (!parser.parse(QStringList{QStringLiteral("zkprog-cli")} + arguments.mid(1)))
        return usageError(err, parser.errorText());

    // Which options and how many files each command takes.
    struct Shape {
        QStringList options;
        int minFiles;
        int maxFiles;
    };
    // For example, "program" needs exactly one file, "read" takes zero or one, and "ports" takes
    // neither options nor files.
    const QHash<QString, Shape> shapes{
        {QStringLiteral("ports"), {{}, 0, 0}},
        {QStringLiteral("read"),
         {{QStringLiteral("port"), QStringLiteral("o"), QStringLiteral("trace")}, 0, 1}},
        {QStringLiteral("program"),
         {{QStringLiteral("port"), QStringLiteral("trace"), QStringLiteral("backup")}, 1, 1}},
        {QStringLiteral("delete-password"),
         {{QStringLiteral("port"), QStringLiteral("yes"), QStringLiteral("trace")}, 0, 0}},
        {QStringLiteral("reset"), {{QStringLiteral("port"), QStringLiteral("trace")}, 0, 0}},
        {QStringLiteral("listen"),
         {{QStringLiteral("port"), QStringLiteral("inputs"), QStringLiteral("echo"), QStringLiteral("trace")},
          0,
          0}},
    };
    const Shape shape = shapes.value(command);
    for (const QString& name : parser.optionNames()) {
        // optionNames reports names as typed, so "--output X" appears as "output" and is mapped to
        // "o" before the table lookup. For example, "reset --port P --yes" fails with "reset takes
        // no option --yes".
        const QString canonical = name == QLatin1String("output") ? QStringLiteral("o") : name;
        if (!shape.options.contains(canonical))
            return usageError(err, QStringLiteral("%1 takes no option --%2").arg(command, name));
    }
    const QStringList files = parser.positionalArguments();
    // For example, "program --port P" without a file gives "wrong number of files for program",
    // and "reset --port P a.zkl" gives "reset takes no file".
    if (files.size() < shape.minFiles || files.size() > shape.maxFiles)
        return usageError(err, shape.maxFiles == 0
                                   ? QStringLiteral("%1 takes no file").arg(command)
                                   : QStringLiteral("wrong number of files for %1").arg(command));
    // Handled before the --port check, so ports is the only command that runs without a port.
    if (command == QLatin1String("ports"))
        return listPorts(out);
    // A --port given with an empty value is refused the same way as a missing one.
    if (!parser.isSet(portOption) || parser.value(portOption).isEmpty())
        return usageError(err, QStringLiteral("%1 needs --port").arg(command));
    // Without --yes, delete-password can only ask on a terminal. This case is refused before the
    // Session exists, so the module is never contacted.
    if (command == QLatin1String("delete-password") && !parser.isSet(yesOption) && !TerminalUser::canAsk())
        return usageError(err, QStringLiteral("delete-password asks before it deletes; without a terminal to "
                                              "ask on, confirm with --yes"));

    Session session(out, err, parser.isSet(yesOption), parser.value(portOption));
    // The trace starts before the file is opened and before any exchange.
    if (!session.startTrace(parser.value(traceOption)))
        return Failed;
    // For read, the file only supplies the password. For program, it is the configuration that
    // gets programmed.
    if (!files.isEmpty() && !session.open(files.first()))
        return Failed;

    if (command == QLatin1String("read")) {
        // The file is written only when the read succeeded and -o was given. A failed save gives 1
        // even though the read itself succeeded.
        const CommandResult result = session.commands.read();
        // Only a configuration read whole lands in a file.
        if (result.outcome == CommandOutcome::Succeeded && parser.isSet(outputOption) &&
            !session.save(parser.value(outputOption)))
            return Failed;
        return statusOf(result, err);
    }
    if (command == QLatin1String("program")) {
        // The backup flag must be set before program runs. With it, the module is read into the
        // history first.
        session.commands.setBackupBeforeProgram(parser.isSet(backupOption));
        return statusOf(session.commands.program(), err);
    }
    if (command == QLatin1String("delete-password"))
        return statusOf(session.commands.deletePassword(), err);
    if (command == QLatin1String("reset"))
        return statusOf(session.commands.reset(), err);
    // Only listen reaches this point, because ports and every other command have already returned.
    return session.listen(parser.isSet(inputsOption), parser.isSet(echoOption));
}

// Runs without a trace and never assumes yes. use is called only for a Succeeded read, so the
// caller's callback never sees a partial configuration.
int readModule(const QString& port, const QString& passwordFile, std::FILE* log, std::FILE* err,
               const std::function<void(EditorModel&)>& use) {
    Session session(log, err, false, port);
    if (!session.open(passwordFile))
        return Failed;
    const CommandResult result = session.commands.read();
    if (result.outcome == CommandOutcome::Succeeded)
        use(session.editor);
    return statusOf(result, err);
}

// loadRecord fills the image and editor from the record before program runs. A line naming the
// record is logged first, so the history and the output show what was restored.
int programRecord(const HistoryRecord& record, const QString& port, const QString& tracePath, std::FILE* out,
                  std::FILE* err) {
    Session session(out, err, false, port);
    if (!session.startTrace(tracePath))
        return Failed;
    loadRecord(record, session.image, session.editor);
    session.user.log(QStringLiteral("Przywracany ") + recordName(record, Language::Polish));
    return statusOf(session.commands.program(), err);
}

} // namespace Cli
