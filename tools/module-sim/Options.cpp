/*
 * Turns the simulator's command line into SimOptions and its ModuleSettings, or into help text or
 * an error message for the caller. A QCommandLineParser holds the option table; Checker reads each
 * numeric option as a whole number within its range, and parseListen splits and checks the listen
 * address. The checks run in a fixed order and each stops parsing at its failure, so the message
 * describes only the first problem found. Options not given leave the defaults of SimOptions and
 * ModuleSettings untouched.
 */
#include "Options.h"

#include "common/Cp1250.h"
#include "config/ConfigImage.h"

#include <QCommandLineParser>

namespace {

// The description helpText shows ahead of the option list.
const char* const description =
    "A simulated alarm module served as a network serial port (RFC 2217) for tests, demos and training.\n"
    "\n"
    "Standard output: one line rfc2217://HOST:PORT, the port name to open the module by (PORT is the one\n"
    "chosen when 0 was asked), then the answers to the commands read from standard input, one per line:\n"
    "  dump   the 33 lines of the hex dump of the 510 bytes the module holds\n"
    "  quit   end the program\n"
    "The end of standard input does not end the program; SIGTERM and SIGINT do.\n"
    "Standard error: what the module and its line go through. Exit status 2: a wrong command line or a\n"
    "configuration file that cannot be used.\n"
    "\n"
    "After RTS is raised and dropped the module boots and announces itself with four bytes (platform,\n"
    "firmware, configuration byte, password state), then awaits the unlock command and streams its 510\n"
    "configuration bytes. Stream offsets K run from 0 to 509. The line runs at 57600 bit/s: data at another\n"
    "speed is noise to the module, and its own output arrives as random bytes.\n"
    "\n"
    "With --spi the line carries the service console's clocked link instead: DTR is the clock, RTS the PC's\n"
    "data and DSR the module's, both inverted (line on = 0), most significant bit first, 8 clock edges a\n"
    "byte framed from the connection on; the module sends 0x02 while it has nothing to say. The serial\n"
    "protocol (announcement, stream, status lines) is off. Commands: 0x82 c a typed character (CR ends the\n"
    "line, CTRL+Z a message), 0x83 LED characters, 0x84 states, 0x8A/0x8B listening on/off, 0x8C service\n"
    "mode, 0x8D EEPROM pointer to 0, 0x8E b store b at the pointer (dump shows the EEPROM). Each complete\n"
    "command is printed as \"spi: \" and its bytes in hexadecimal. Answers, each line ended by CR:\n"
    "  a typed line    echoed, then: AT -> OK; ATI -> zkmodule-sim SPI, OK; AT+CSQ -> +CSQ: 23,0, OK;\n"
    "                  AT+CMGS=... -> > (message lines are answered > until CTRL+Z -> +CMGS: N, OK);\n"
    "                  anything else -> ERROR (an empty line: nothing; CTRL+Z outside a message: ERROR)\n"
    "  0x84 IN:0000000000 OUT:00   0x8A GSM LISTENING ON   0x8B GSM LISTENING OFF   0x8C SERVICE MODE";

// Inclusive bounds for Checker::number, held in 64 bits so the seed's whole unsigned 32-bit range
// fits.
struct Range {
    qint64 low;
    qint64 high;
};

constexpr Range byteRange{0, 255};
// Offsets 0 to 509 of the 510 held bytes.
constexpr Range offsetRange{0, ConfigImage::moduleSize - 1};
constexpr Range millisecondRange{0, 3'600'000};
constexpr Range countRange{0, 1'000'000};
constexpr Range seedRange{0, 0xFFFF'FFFFLL};
// 0 to 7 edges, fewer than the 8 edges of one byte.
constexpr Range skewRange{0, 7};

// Reads the numeric options of one parser and writes any failure text into the caller's message.
class Checker {
public:
    Checker(const QCommandLineParser& parser, QString& message) : parser(parser), message(message) {}

    // The option's value as a whole number in range; false (with the message) when it is not one.
    template <typename T> bool number(const QString& name, Range range, T& out) {
        // An option not given leaves out untouched, so its default stands.
        if (!parser.isSet(name))
            return true;
        bool ok = false;
        const QString text = parser.value(name);
        // toLongLong refuses text that is no whole decimal number, such as "12ms" or "1.5"; a
        // value outside the range fails the same way, so --platform 300 gives "--platform wants a
        // whole number from 0 to 255, not "300"".
        const qint64 value = text.toLongLong(&ok);
        if (!ok || value < range.low || value > range.high) {
            message = QStringLiteral("--%1 wants a whole number from %2 to %3, not \"%4\"")
                          .arg(name)
                          .arg(range.low)
                          .arg(range.high)
                          .arg(text);
            return false;
        }
        // The range check has already made the value fit T for every option passed in below, the
        // 32-bit seed included.
        out = static_cast<T>(value);
        return true;
    }

    // For options without a default: the value is checked as a plain T and the optional is set
    // only when it passes.
    template <typename T> bool number(const QString& name, Range range, std::optional<T>& out) {
        if (!parser.isSet(name))
            return true;
        T value{};
        if (!number(name, range, value))
            return false;
        out = value;
        return true;
    }

private:
    const QCommandLineParser& parser;
    QString& message;
};

// "HOST:PORT" with an IP address, "localhost" or a bracketed IPv6 address as the host.
bool parseListen(const QString& text, SimOptions& options, QString& message) {
    // The last colon splits host from port, so a bracketed IPv6 host keeps its own colons:
    // "[::1]:5000" gives host "[::1]" and port 5000.
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    QString host = text.left(colon);
    bool portOk = false;
    const uint port = text.mid(colon + 1).toUInt(&portOk);
    // Brackets are stripped for the address only; the host stored for the printed port name keeps
    // them.
    const QString bare = host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))
                             ? host.mid(1, host.size() - 2)
                             : host;
    QHostAddress address;
    // localhost is taken as the IPv4 loopback address.
    if (bare == QLatin1String("localhost"))
        address = QHostAddress(QHostAddress::LocalHost);
    else
        address.setAddress(bare);
    // Without a colon, with a port that is no number or above 65535, or with a host that is no
    // address, nothing is stored; port 0 passes and lets the server pick a free port.
    if (colon < 0 || !portOk || port > 65535 || address.isNull()) {
        message =
            QStringLiteral("--listen wants HOST:PORT (an IP address or localhost, a port from 0 to 65535), "
                           "not \"%1\"")
                .arg(text);
        return false;
    }
    options.listenHost = host;
    options.listenAddress = address;
    options.listenPort = static_cast<quint16>(port);
    return true;
}

} // namespace

// Options is filled as each check passes, so on Error it may already hold some values.
ParseOutcome parseOptions(const QStringList& arguments, SimOptions& options, QString& message) {
    using Option = QCommandLineOption;
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(description));
    // Help is declared as an ordinary option and answered below by returning its text, not by
    // printing it.
    parser.addOptions({
        Option(QStringLiteral("help"), QStringLiteral("Show this help.")),
        Option(QStringLiteral("listen"),
               QStringLiteral("Listen on this address (default 127.0.0.1:0; port 0 takes any free port). One "
                              "client at a time: a new connection replaces the current one."),
               QStringLiteral("HOST:PORT")),
        Option(QStringLiteral("config"),
               QStringLiteral("Hold the configuration of this .zkl file (default: that of a fresh editor)."),
               QStringLiteral("FILE.zkl")),
        Option(QStringLiteral("image"),
               QStringLiteral("Hold exactly the 510 bytes of this file, whatever they are."),
               QStringLiteral("FILE")),
        Option(QStringLiteral("empty"),
               QStringLiteral("Hold no configuration and no password: every byte 0, configuration byte 0.")),
        Option(
            QStringLiteral("random"),
            QStringLiteral("Hold random bytes from this seed, except the marker and the password, which stay "
                           "as the configuration it starts from has them."),
            QStringLiteral("SEED")),
        Option(QStringLiteral("platform"), QStringLiteral("Platform byte of the announcement (default 1)."),
               QStringLiteral("N")),
        Option(QStringLiteral("firmware"), QStringLiteral("Firmware byte of the announcement (default 25)."),
               QStringLiteral("N")),
        Option(QStringLiteral("password-state"),
               QStringLiteral("Password state byte of the announcement (default 0)."), QStringLiteral("N")),
        Option(QStringLiteral("announce-gap"),
               QStringLiteral("Milliseconds between the announcement bytes (default 300)."),
               QStringLiteral("MS")),
        Option(
            QStringLiteral("boot-text"),
            QStringLiteral("Send this text and CR LF 150 ms after each boot; the announcement follows 600 ms "
                           "later."),
            QStringLiteral("TEXT")),
        Option(QStringLiteral("no-unlock-reply"),
               QStringLiteral("Never answer the unlock command (the module returns to normal operation).")),
        Option(QStringLiteral("stall-at"),
               QStringLiteral("Stop answering the stream from byte K on, until the next reset."),
               QStringLiteral("K")),
        Option(QStringLiteral("wrong-echo-at"),
               QStringLiteral("Answer stream byte K with the right reply XOR 1, in either direction."),
               QStringLiteral("K")),
        Option(QStringLiteral("restart-at"),
               QStringLiteral(
                   "Leave stream byte K unanswered and go back to normal operation (status lines), as "
                   "a module that restarts."),
               QStringLiteral("K")),
        Option(
            QStringLiteral("min-reset-pulse"),
            QStringLiteral("Milliseconds RTS must stay raised to reset the module (default 400); a shorter "
                           "pulse is ignored."),
            QStringLiteral("MS")),
        Option(QStringLiteral("drop-at"),
               QStringLiteral("Close the connection when stream byte K arrives, without answering it."),
               QStringLiteral("K")),
        Option(QStringLiteral("reply-delay"),
               QStringLiteral("Answer each stream byte this many milliseconds later (default 0: at once)."),
               QStringLiteral("MS")),
        Option(QStringLiteral("status-every"),
               QStringLiteral("Milliseconds between the status lines of normal operation (default 1000; 0: "
                              "none)."),
               QStringLiteral("MS")),
        Option(
            QStringLiteral("garbage"),
            QStringLiteral("Send a burst of 3 to 20 random bytes after each boot, at least 600 ms before the "
                           "announcement, and one midway between status lines.")),
        Option(
            QStringLiteral("noise"),
            QStringLiteral("After each boot send N random bytes in chunks of up to 64 bytes 1 ms apart; the "
                           "announcement follows 600 ms after them."),
            QStringLiteral("N")),
        Option(QStringLiteral("spi"),
               QStringLiteral("Serve the service console's clocked link on the modem lines (see above).")),
        Option(
            QStringLiteral("spi-skew"),
            QStringLiteral("With --spi: start the module's byte framing N clock edges late (0 to 7, default "
                           "0)."),
            QStringLiteral("N")),
        Option(QStringLiteral("silent"),
               QStringLiteral(
                   "The module is switched off: it never sends or answers anything, and DSR is off.")),
    });
    // Unknown options and options missing their value fail here with the parser's own message.
    if (!parser.parse(arguments)) {
        message = parser.errorText();
        return ParseOutcome::Error;
    }
    // Help is checked before any value, so a help request alongside wrong values still returns the
    // help.
    if (parser.isSet(QStringLiteral("help"))) {
        message = parser.helpText();
        return ParseOutcome::Help;
    }
    // No positional arguments are taken; only the first unexpected one is named.
    if (!parser.positionalArguments().isEmpty()) {
        message = QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().constFirst());
        return ParseOutcome::Error;
    }
    if (parser.isSet(QStringLiteral("listen")) &&
        !parseListen(parser.value(QStringLiteral("listen")), options, message))
        return ParseOutcome::Error;

    // value() gives an empty string for an option not set, so an empty configFile or imageFile
    // means no such file was asked for.
    options.configFile = parser.value(QStringLiteral("config"));
    options.empty = parser.isSet(QStringLiteral("empty"));
    options.imageFile = parser.value(QStringLiteral("image"));
    // At most one of the three starting contents may be chosen, e.g. --empty with --config counts
    // 2 and is refused; --random is not counted, since it works on top of any of them.
    if (int(options.empty) + int(parser.isSet(QStringLiteral("config"))) +
            int(parser.isSet(QStringLiteral("image"))) >
        1) {
        message = QStringLiteral("--empty, --config and --image exclude each other");
        return ParseOutcome::Error;
    }

    ModuleSettings& module = options.module;
    Checker check(parser, message);
    // Evaluated left to right and stopped at the first failure, so the message names the first bad
    // option in this order.
    const bool numbersOk =
        check.number(QStringLiteral("random"), seedRange, options.randomSeed) &&
        check.number(QStringLiteral("platform"), byteRange, module.platform) &&
        check.number(QStringLiteral("firmware"), byteRange, module.firmware) &&
        check.number(QStringLiteral("password-state"), byteRange, module.passwordState) &&
        check.number(QStringLiteral("announce-gap"), millisecondRange, module.announceGapMs) &&
        check.number(QStringLiteral("stall-at"), offsetRange, module.stallAt) &&
        check.number(QStringLiteral("wrong-echo-at"), offsetRange, module.wrongEchoAt) &&
        check.number(QStringLiteral("drop-at"), offsetRange, module.dropAt) &&
        check.number(QStringLiteral("restart-at"), offsetRange, module.restartAt) &&
        check.number(QStringLiteral("min-reset-pulse"), millisecondRange, module.minResetPulseMs) &&
        check.number(QStringLiteral("reply-delay"), millisecondRange, module.replyDelayMs) &&
        check.number(QStringLiteral("status-every"), millisecondRange, module.statusEveryMs) &&
        check.number(QStringLiteral("noise"), countRange, module.noiseBytes) &&
        check.number(QStringLiteral("spi-skew"), skewRange, options.spiSkew);
    if (!numbersOk)
        return ParseOutcome::Error;

    // The boot text becomes bytes through cp1250::encode before it is stored.
    if (parser.isSet(QStringLiteral("boot-text")))
        module.bootText = cp1250::encode(parser.value(QStringLiteral("boot-text")));
    // Flags without a value are read from whether they were given.
    module.unlockReply = !parser.isSet(QStringLiteral("no-unlock-reply"));
    module.garbage = parser.isSet(QStringLiteral("garbage"));
    module.silent = parser.isSet(QStringLiteral("silent"));
    options.spi = parser.isSet(QStringLiteral("spi"));
    // A skew has meaning only on the clocked link, so giving it alone is an error.
    if (parser.isSet(QStringLiteral("spi-skew")) && !options.spi) {
        message = QStringLiteral("--spi-skew needs --spi");
        return ParseOutcome::Error;
    }
    // The clocked link turns the status lines off, overriding any --status-every given.
    if (options.spi)
        module.statusEveryMs = 0;
    return ParseOutcome::Run;
}
