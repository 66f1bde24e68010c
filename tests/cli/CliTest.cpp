// zkprog-cli run as a real process, as scripts run it.
#include "tests/support/CliProcess.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The image command without a file dumps a fresh editor's configuration image; only the row count
// and the start of a few rows are checked, not every byte.
TEST(Cli, ImageOfAFreshEditor) {
    const CliResult r = runCli({QStringLiteral("image")});
    EXPECT_EQ(r.exitCode, 0);
    const QStringList lines = r.out.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 34); // 33 lines and the end after the last newline
    EXPECT_EQ(lines[0], QStringLiteral("*"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("  16 18 03 05 05 15 1E 1E 01 03 DF 00 00 31 39 32 2E ")));
    // Each dump row starts with its offset right-aligned in four characters, then hex bytes, and
    // ends with a column of the same bytes as characters, which the next check looks at.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("   0 99 37 34 33 37 61 79 30 30 30 30 00 00 00 00 00 ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("™7437ay0000     ")));
}

TEST(Cli, OpensTheNamedFile) {
    // The path is joined at compile time from the build's examples directory and the file name.
    const CliResult image = runCli({QStringLiteral("image"), QStringLiteral(ZKPROG_EXAMPLES "/office.zkl")});
    EXPECT_EQ(image.exitCode, 0) << image.err.toStdString();
    EXPECT_TRUE(image.out.contains(QStringLiteral("   0 99 34 37 31 31 12 34 30 30 34 32 ")));

    const CliResult sms = runCli({QStringLiteral("sms"), QStringLiteral(ZKPROG_EXAMPLES "/office.zkl")});
    EXPECT_EQ(sms.exitCode, 0);
    // QStringList::value gives an empty string past the end, so output that is too short fails the
    // comparison instead of crashing.
    const QStringList lines = sms.out.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(3), QStringLiteral("SMS 1:"));
    EXPECT_TRUE(lines.value(4).startsWith(QStringLiteral("*4711*P")));
    // The same command shows up again after a labelled line further down the listing.
    EXPECT_TRUE(sms.out.contains(QStringLiteral("Numer obiektu            : *4711*P")));
}

TEST(Cli, ErrorsGoToStandardErrorWithTheirStatus) {
    QTemporaryDir dir;
    const QString badPhone = dir.filePath(QStringLiteral("bad.zkl"));
    QFile file(badPhone);
    file.open(QIODevice::WriteOnly);
    // A phone field with a space in it, which the field conversion rejects; both image and sms
    // must name the field.
    file.write("[CONFIG]\r\nPHONE.3=600 100\r\n");
    file.close();

    // Errors in files or fields exit with 1, and usage errors with 2; message is a fragment that
    // standard error must contain.
    const struct {
        QStringList arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{QStringLiteral("image"), dir.filePath(QStringLiteral("missing.zkl"))}, 1, "missing.zkl"},
        {{QStringLiteral("sms"), dir.path()}, 1, "cannot open"},
        {{QStringLiteral("image"), badPhone}, 1, "Pole PHONE.3: znak \" \" nie jest cyfrą."},
        {{QStringLiteral("sms"), badPhone}, 1, "PHONE.3"},
        {{QStringLiteral("print")}, 2, "unknown command"},
        {{}, 2, "Usage:"},
    };
    for (const auto& c : cases) {
        const CliResult r = runCli(c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
        // A failing run prints nothing on standard output, so scripts see only the error.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    }
}

// The help names every command and option, each at the start of its own line.
TEST(Cli, HelpListsEveryCommandAndOption) {
    const CliResult help = runCli({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();
    const QStringList lines = help.out.split(QLatin1Char('\n'));
    EXPECT_EQ(lines.value(0), QStringLiteral("Usage: zkprog-cli COMMAND [OPTIONS] [FILE.zkl]"));
    // The trailing space in most entries makes each name end where the next word begins: "ports "
    // does not match a longer word starting with "ports".
    for (const char* entry :
         {"image [FILE.zkl] ", "sms [FILE.zkl] ", "ports ", "read --port P [-o OUT.zkl] [FILE.zkl]",
          "program FILE.zkl --port P", "delete-password --port P [--yes]", "reset --port P ",
          "listen --port P [--inputs] [--echo]", "diff A.zkl B.zkl [--lang pl|en]", "update --check ",
          "update --dry-run ", "--port P ", "--trace FILE ", "-h, --help ", "--version "}) {
        const QString start = QStringLiteral("  ") + QLatin1String(entry);
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
            return line.startsWith(start);
        })) << entry;
    }
}

// Listings kept from the program as it was first written, which converted the editor again for every line.
TEST(Cli, SmsListingsStayByteForByteTheSame) {
    const QString listings = QStringLiteral(ZKPROG_LISTINGS);
    for (const QString& file : {QStringLiteral(ZKPROG_EXAMPLES "/office.zkl"),
                                listings + QStringLiteral("/krn40q-return-phones.zkl")}) {
        // The expected listing is named after the input's complete base name, so office.zkl is
        // compared with office.sms in the listings directory.
        QFile expected(listings + QLatin1Char('/') + QFileInfo(file).completeBaseName() +
                       QStringLiteral(".sms"));
        ASSERT_TRUE(expected.open(QIODevice::ReadOnly)) << expected.fileName().toStdString();
        const CliResult r = runCli({QStringLiteral("sms"), file});
        EXPECT_EQ(r.exitCode, 0);
        // The comparison is over UTF-8 bytes, so any change in characters, spacing or line endings
        // fails.
        EXPECT_EQ(r.out.toUtf8(), expected.readAll()) << file.toStdString();
    }
}

} // namespace
