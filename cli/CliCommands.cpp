#include "cli/CliCommands.h"

#include "common/EventLog.h"
#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "files/ConfigFile.h"
#include "sms/SmsListing.h"

#include <functional>

namespace Cli {
namespace {

const char* const usage =
    "Usage: zkprog-cli COMMAND [FILE.zkl]\n"
    "\n"
    "Works on the configuration of a fresh editor, into which FILE.zkl is opened when it is named.\n"
    "\n"
    "Commands:\n"
    "  image   print the configuration image as the 33 lines of the hex dump\n"
    "  sms     print the SMS command listing, as the log pane shows it, without time stamps\n"
    "\n"
    "Options:\n"
    "  -h, --help   show this help\n"
    "\n"
    "Exit status: 0 done, 1 a file or a field could not be used, 2 wrong command line.\n";

void print(std::FILE* stream, const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fputc('\n', stream);
}

using Command = std::function<QStringList(const EditorModel&, ConfigImage&)>;

QStringList imageLines(const EditorModel& editor, ConfigImage& image) {
    form2tab(editor, image);
    return image.tab2hex();
}

QStringList listingLines(const EditorModel& editor, ConfigImage& image) {
    QStringList lines;
    for (const ListingLine& line : smsListing(editor, image))
        lines << line.text;
    return lines;
}

} // namespace

int run(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    if (arguments.contains(QStringLiteral("-h")) || arguments.contains(QStringLiteral("--help"))) {
        std::fputs(usage, out);
        return 0;
    }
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
        print(err, QStringLiteral("zkprog-cli: unknown command \"%1\"").arg(arguments[0]));
        std::fputs(usage, err);
        return 2;
    }

    EditorModel editor;
    // The editor's notices (the return-phones information) have no one to read them here.
    EventLog log{QString()};
    if (arguments.size() == 2) {
        QString error;
        if (!readConfigFile(arguments[1], editor, log, Language::Polish, &error)) {
            print(err, QStringLiteral("zkprog-cli: cannot open %1: %2").arg(arguments[1], error));
            return 1;
        }
    }
    ConfigImage image;
    try {
        for (const QString& line : command(editor, image))
            print(out, line);
    } catch (const DigitFieldError& e) {
        print(err, QStringLiteral("zkprog-cli: ") + e.message());
        return 1;
    }
    return 0;
}

} // namespace Cli
