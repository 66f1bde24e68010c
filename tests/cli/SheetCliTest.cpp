// zkprog-cli sheet run as a real process; its HTML printed by headless Chromium, its pages turned into
// images and its QR codes read back as a phone would read them.
#include "tests/support/CliProcess.h"
#include "tests/support/PrintedPages.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The secrets of the fixture: none of them can be mistaken for another value of the sheet.
const QString pin = QStringLiteral("9183");
// The password is also what listedCommands searches for in the SMS listing, so it must not be the
// example's own value.
const QString password = QStringLiteral("5726");
const QString apnPassword = QStringLiteral("tajneAPN77");

// The example with distinct secrets and a separate phone for SMS.
QString fixture(const QTemporaryDir& dir) {
    // ZKPROG_EXAMPLES is a string literal macro joined to the file name at compile time.
    QFile example(QStringLiteral(ZKPROG_EXAMPLES "/office.zkl"));
    example.open(QIODevice::ReadOnly);
    QByteArray bytes = example.readAll();
    // QByteArray::replace changes every occurrence. The empty APN_PASS= key gets a value appended,
    // while the PIN and password placeholders are swapped outright.
    bytes.replace("PIN=1234", "PIN=" + pin.toLatin1());
    bytes.replace("PASSWORD=4711", "PASSWORD=" + password.toLatin1());
    bytes.replace("APN_PASS=", "APN_PASS=" + apnPassword.toLatin1());
    // The copy lives in the temporary folder and is removed with it; its path is what the tests
    // hand to the CLI.
    const QString path = dir.filePath(QStringLiteral("site.zkl"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

// Reads the sheet's HTML as UTF-8, so the Polish texts and the secrets can be checked before any
// printing.
QString readText(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QString::fromUtf8(file.readAll());
}

// The commands of the file's SMS listing, taken from zkprog-cli sms: every line's "*PASSWORD*P..." alone.
QStringList listedCommands(const QString& file) {
    QStringList commands;
    // The pattern is anchored at the end of the line and captures only the command. For a line
    // ending in "... *5726*PABC" it captures "*5726*PABC" and drops the text before it.
    const QRegularExpression command(QStringLiteral("(\\*%1\\*P[A-Z]+)$").arg(password));
    // The real sms subcommand is run, and lines without a command are skipped.
    for (const QString& line : runCli({QStringLiteral("sms"), file}).out.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = command.match(line);
        if (match.hasMatch())
            commands << match.captured(1);
    }
    return commands;
}

// Without --show-secrets the sheet must print on one page, and no secret, no command fragment and
// no QR code may appear on it.
TEST(SheetCli, CustomerCopyIsOnePageWithoutSecretsOrCommands) {
    REQUIRE_PRINTING_TOOLS();
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("sheet.html"));
    const QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    // Without --show-secrets or --to, the sheet subcommand writes the customer's copy.
    const CliResult result = runCli({QStringLiteral("sheet"), fixture(dir), QStringLiteral("-o"), html});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    QString error;
    ASSERT_TRUE(PrintedPages::htmlToPdf(html, pdf, &error)) << error.toStdString();

    EXPECT_EQ(PrintedPages::pageCount(pdf), 1);
    const QString text = PrintedPages::text(pdf);
    // Both the HTML source and the text read from the printed PDF are checked, so a secret that is
    // in the markup but not rendered still fails.
    for (const QString& page : {readText(html), text}) {
        for (const QString& secret : {pin, password, apnPassword})
            EXPECT_FALSE(page.contains(secret)) << secret.toStdString();
        // Every listed command has "*P" right after the password, so this catches a command line
        // even where the password itself was left out.
        EXPECT_FALSE(page.contains(QStringLiteral("*P")));
    }
    // What the customer keeps: the object, the inputs, the phones, the GPRS settings, the description.
    for (const char* shown : {"0042", "Egzemplarz klienta", "Wejście 3", "WLAMANIE", "+48601234567",
                              "600100200", "internet.example", "10.0.0.7", "Syrena zewnętrzna na wejściu 3"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
    // An empty list of decoded codes shows that the customer's copy offers nothing for a phone to
    // send.
    EXPECT_TRUE(PrintedPages::qrCodes(pdf, 3).isEmpty());
}

// With --show-secrets, every command in the sms listing must come back from the pages as one SMSTO
// code, and all three secrets must be printed.
TEST(SheetCli, InstallerCopyCodesOpenEachCommandAsAMessage) {
    REQUIRE_PRINTING_TOOLS();
    QTemporaryDir dir;
    const QString file = fixture(dir);
    const QStringList commands = listedCommands(file);
    // More than 90 commands fill at least seven pages of fifteen, so the page formula below covers
    // more than the first page.
    ASSERT_GT(commands.size(), 90);

    // With --to, the codes name that phone number. Without it the number part is empty, which
    // gives codes such as "SMSTO::*5726*P...".
    const struct {
        QStringList options;
        QString number;
    } cases[] = {{{QStringLiteral("--to"), QStringLiteral("+48600111222")}, QStringLiteral("+48600111222")},
                 {{}, QString()}};
    for (const auto& c : cases) {
        // Both cases write to the same paths, so the second run overwrites the first run's output.
        const QString html = dir.filePath(QStringLiteral("installer.html"));
        const QString pdf = dir.filePath(QStringLiteral("installer.pdf"));
        const CliResult result = runCli(QStringList{QStringLiteral("sheet"), file, QStringLiteral("-o"), html,
                                                    QStringLiteral("--show-secrets")} +
                                        c.options);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        QString error;
        ASSERT_TRUE(PrintedPages::htmlToPdf(html, pdf, &error)) << error.toStdString();

        // The first page, then fifteen commands to a page.
        EXPECT_EQ(PrintedPages::pageCount(pdf), 1 + (commands.size() + 14) / 15);
        QStringList expected;
        for (const QString& command : commands)
            expected << QStringLiteral("SMSTO:%1:%2").arg(c.number, command);
        // Both lists are sorted, so the order of the pages and the order in which codes are read
        // on a page do not matter; any duplicate or missing code still fails.
        QStringList read = PrintedPages::qrCodes(pdf, 3);
        expected.sort();
        read.sort();
        // Joining the lists puts both of them in full into the failure message.
        EXPECT_EQ(read.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
        const QString text = PrintedPages::text(pdf);
        for (const QString& secret : {pin, password, apnPassword})
            EXPECT_TRUE(text.contains(secret)) << secret.toStdString();
    }
}

// Usage errors must exit with 2 and file errors with 1. Each must print its message on stderr and
// leave no output file behind.
TEST(SheetCli, ErrorsAndTheirExitStatuses) {
    QTemporaryDir dir;
    const QString file = fixture(dir);
    const QString out = dir.filePath(QStringLiteral("out.html"));
    const struct {
        QStringList arguments;
        int status;
        const char* message;
    } cases[] = {
        {{file}, 2, "sheet needs a file and -o SHEET.html"},
        {{QStringLiteral("-o"), out}, 2, "sheet needs a file and -o SHEET.html"},
        {{file, QStringLiteral("-o")}, 2, "-o needs a value"},
        {{file, QStringLiteral("-o"), out, QStringLiteral("--to"), QStringLiteral("600 111")},
         2,
         "--to takes a phone number"},
        {{file, QStringLiteral("-o"), out, QStringLiteral("--lang"), QStringLiteral("de")},
         2,
         "--lang takes pl or en"},
        {{file, QStringLiteral("-o"), out, QStringLiteral("--secrets")},
         2,
         "sheet takes no option --secrets"},
        {{file, file, QStringLiteral("-o"), out}, 2, "sheet takes one file"},
        {{dir.filePath(QStringLiteral("missing.zkl")), QStringLiteral("-o"), out}, 1, "cannot open"},
        {{file, QStringLiteral("-o"), dir.filePath(QStringLiteral("no/such/folder/out.html"))},
         1,
         "cannot write"},
    };
    for (const auto& c : cases) {
        // Every case starts with the sheet subcommand, so the arguments shown are only what
        // follows it.
        const CliResult result = runCli(QStringList{QStringLiteral("sheet")} + c.arguments);
        EXPECT_EQ(result.exitCode, c.status) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.message))) << result.err.toStdString();
        // Checking out after every case catches any case that wrote the sheet before it failed.
        EXPECT_FALSE(QFile::exists(out));
    }
    // A digit field that cannot be encoded stops the installer's copy, as it stops the listing.
    QFile original(file);
    original.open(QIODevice::ReadOnly);
    QFile broken(dir.filePath(QStringLiteral("broken.zkl")));
    broken.open(QIODevice::WriteOnly);
    // Putting 12x4 right after the key places a letter at the start of that phone value, whatever
    // followed the key before.
    broken.write(original.readAll().replace("PHONE.7=", "PHONE.7=12x4"));
    // Closing flushes the bytes to disk before the CLI process reads the file.
    broken.close();
    const CliResult result = runCli({QStringLiteral("sheet"), broken.fileName(), QStringLiteral("-o"), out,
                                     QStringLiteral("--show-secrets")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_FALSE(QFile::exists(out));
}

// Only the HTML is checked here, so this test runs without the printing tools.
TEST(SheetCli, EnglishSheet) {
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("sheet.html"));
    ASSERT_EQ(runCli({QStringLiteral("sheet"), fixture(dir), QStringLiteral("-o"), html,
                      QStringLiteral("--lang"), QStringLiteral("en")})
                  .exitCode,
              0);
    const QString sheet = readText(html);
    for (const char* shown :
         {"Module configuration sheet", "Customer's copy", "Input 1(K)", "System parameters"})
        EXPECT_TRUE(sheet.contains(QString::fromUtf8(shown).toHtmlEscaped())) << shown;
}

} // namespace
