/*
 * Dispatches a zkprog-cli command line. Help and version are answered first. The first word is
 * then offered in turn to the device, diff, history, sheet and update handlers, and the first
 * handler that claims it runs the command. Only what none of them claims falls through to the two
 * local commands, image and sms. Each of those builds a fresh EditorModel, optionally opens a file
 * into it, runs a Command function over the editor and a new ConfigImage, and prints every
 * returned line to out.
 */
#include "cli/CliCommands.h"

#include "cli/DeviceCli.h"
#include "cli/DiffCli.h"
#include "cli/HistoryCli.h"
#include "cli/SheetCli.h"
#include "cli/TerminalUser.h"
#include "cli/UpdateCli.h"

#include "common/EventLog.h"
#include "common/ProgramVersion.h"
#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "files/ConfigFile.h"
#include "sms/SmsListing.h"

#include <functional>

namespace Cli {
namespace {

// Printed to out with status 0 when help is asked for, and to err with status 2 when the command
// line is wrong or the command is unknown.
const char* const usage =
    "Usage: zkprog-cli COMMAND [OPTIONS] [FILE.zkl]\n"
    "\n"
    "Works on the configuration of a fresh editor, into which FILE.zkl is opened when it is named.\n"
    "\n"
    "Commands:\n"
    "  image [FILE.zkl]     print the configuration image as the 33 lines of the hex dump\n"
    "  sms [FILE.zkl]       print the SMS command listing, as the log pane shows it, without time stamps\n"
    "  ports                list the serial ports of this machine: name, a tab, description\n"
    "  read --port P [-o OUT.zkl] [FILE.zkl]\n"
    "                       read the module's configuration (with FILE's password) and write it to OUT.zkl\n"
    "                       as Save writes it; only a configuration read whole is written\n"
    "  program FILE.zkl --port P [--backup]\n"
    "                       program FILE's configuration into the module; --backup reads the module first\n"
    "                       (with FILE's password) into the history and programs only when that read ends\n"
    "                       well\n"
    "  delete-password --port P [--yes]\n"
    "                       delete the module's password and configuration (asks first unless --yes)\n"
    "  reset --port P       reset the module\n"
    "  listen --port P [--inputs] [--echo]\n"
    "                       print the lines the module sends (--inputs: only input states) until\n"
    "                       interrupted; --echo sends ECHO first\n"
    "  diff A.zkl B.zkl [--lang pl|en]\n"
    "                       print the values in which two configurations differ, as the module would hold\n"
    "                       them: caption, value in A, value in B; either side may be --port P instead\n"
    "                       (the module, read with the other file's password); exit 0 equal, 1 different,\n"
    "                       2 a file or the module could not be read\n"
    "  history [--object NUMBER] [--limit N]\n"
    "                       list the module history (every read and program), newest first: id, time,\n"
    "                       read or program, outcome, port, object number, status line, tab-separated\n"
    "  history show ID [-o FILE.zkl]\n"
    "                       write record ID's configuration as Save writes it (to standard output\n"
    "                       without -o)\n"
    "  history restore ID --port P\n"
    "                       program record ID's configuration into the module byte for byte (its password\n"
    "                       unlocks the module); exit status as program\n"
    "  sheet FILE.zkl -o SHEET.html [--to NUMBER] [--show-secrets] [--lang pl|en]\n"
    "                       write the printable configuration sheet (HTML, A4): the customer's copy, one\n"
    "                       page with the passwords masked; --show-secrets makes the installer's copy,\n"
    "                       with the passwords and every SMS command of the listing as a QR code that\n"
    "                       opens it as a message (to NUMBER when given); print it from a browser\n"
    "  update --check       ask the update server (ZKPROG.INI, section UPDATE) whether a newer program is\n"
    "                       offered; prints the version lines, exits 3 when a newer one is offered\n"
    "  update --dry-run     everything the desktop program's update does short of the swap: download the\n"
    "                       newer program into a temporary folder, check its size, digest and signature,\n"
    "                       run it with --version, then remove it; exits 3 when it would be installed,\n"
    "                       1 when it would be refused\n"
    "\n"
    "Options:\n"
    "  --port P       a serial device (/dev/ttyUSB0) or a network serial port (rfc2217://HOST:PORT)\n"
    "  --trace FILE   write a time-stamped hex trace of the line to FILE\n"
    "  -h, --help     show this help\n"
    "  --version      print \"zkprog-cli VERSION\"\n"
    "\n"
    "The device commands print the event log on standard output without time stamps.\n"
    "Exit status: 0 done, 1 the module failed or refused, or a file or a field could not be used, or a\n"
    "newer program would be refused (update --dry-run), 2 a port error, an update server that cannot be\n"
    "asked, a failed transfer, a wrong command line, an unknown history record or a history that cannot\n"
    "be opened, 3 a newer program is offered (update --check) or would be installed (update --dry-run).\n";

using Command = std::function<QStringList(const EditorModel&, ConfigImage&)>;

// form2tab runs before tab2hex so that the dump shows the editor's current values rather than the
// image's initial contents. Any DigitFieldError that escapes from here is caught in run and
// becomes status 1.
QStringList imageLines(const EditorModel& editor, ConfigImage& image) {
    form2tab(editor, image);
    return image.tab2hex();
}

// Keeps only each listing line's text and drops any other fields of ListingLine.
QStringList listingLines(const EditorModel& editor, ConfigImage& image) {
    QStringList lines;
    for (const ListingLine& line : smsListing(editor, image))
        lines << line.text;
    return lines;
}

} // namespace

// The order of checks matters. "-h" or "--help" anywhere on the line wins over everything else, so
// "read -h" prints the usage instead of being parsed as a device command. This also applies when
// "-h" is meant as a file name.
int run(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    if (arguments.contains(QStringLiteral("-h")) || arguments.contains(QStringLiteral("--help"))) {
        std::fputs(usage, out);
        return 0;
    }
    // Only a line made of "--version" alone prints the version. For "--version image", the two
    // words fall through to the unknown-command branch and give status 2.
    if (arguments == QStringList{QStringLiteral("--version")}) {
        printLine(out, QStringLiteral("zkprog-cli ") + programVersion());
        return 0;
    }
    // Each predicate tests only the first word, and the first handler that claims it returns that
    // handler's status unchanged.
    if (!arguments.isEmpty() && isDeviceCommand(arguments[0]))
        return runDeviceCommand(arguments, out, err);
    if (!arguments.isEmpty() && isDiffCommand(arguments[0]))
        return runDiffCommand(arguments, out, err);
    if (!arguments.isEmpty() && isHistoryCommand(arguments[0]))
        return runHistoryCommand(arguments, out, err);
    if (!arguments.isEmpty() && isSheetCommand(arguments[0]))
        return runSheetCommand(arguments, out, err);
    if (!arguments.isEmpty() && isUpdateCommand(arguments[0]))
        return runUpdateCommand(arguments, out, err);
    // Only "image" or "sms" can reach this point, with at most one file. For example, "image a.zkl
    // b.zkl" has three words and gives the usage on err and status 2.
    if (arguments.isEmpty() || arguments.size() > 2) {
        std::fputs(usage, err);
        return 2;
    }
    Command command;
    if (arguments[0] == QLatin1String("image"))
        command = imageLines;
    else if (arguments[0] == QLatin1String("sms"))
        command = listingLines;
    else {
        printLine(err, QStringLiteral("zkprog-cli: unknown command \"%1\"").arg(arguments[0]));
        std::fputs(usage, err);
        return 2;
    }

    // Without a file, the commands work on a default-constructed editor, so a bare "image" dumps
    // the fresh editor's configuration.
    EditorModel editor;
    // The editor's notices (the return-phones information) have no one to read them here.
    EventLog log{QString()};
    if (arguments.size() == 2) {
        QString error;
        // The file is always read with Polish as the language. A file that cannot be read is a
        // data error, status 1, not a command-line error.
        if (!readConfigFile(arguments[1], editor, log, Language::Polish, &error)) {
            printLine(err, QStringLiteral("zkprog-cli: cannot open %1: %2").arg(arguments[1], error));
            return 1;
        }
    }
    ConfigImage image;
    try {
        // command runs to completion before the loop prints anything. A DigitFieldError therefore
        // leaves out empty instead of half-written.
        for (const QString& line : command(editor, image))
            printLine(out, line);
    } catch (const DigitFieldError& e) {
        printLine(err, QStringLiteral("zkprog-cli: ") + e.message());
        return 1;
    }
    return 0;
}

} // namespace Cli
