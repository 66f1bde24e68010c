// zkprog-cli update --check and --dry-run run as a real process against a real FTP server.
#include "tests/support/FtpServer.h"
#include "tests/update/UpdateFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// exitCode stays -1 until it is filled in from the process.
struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

class UpdateCliTest : public ::testing::Test {
protected:
    // server/tnt is the folder the FTP server offers the version file and program from; home
    // becomes the program directory through ZKPROG_HOME.
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("server/tnt"))));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("home"))));
    }

    void putVersionFile(const QByteArray& content) {
        QFile file(dir.filePath(QStringLiteral("server/tnt/version.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    void putProgram(const QByteArray& content) {
        QFile file(dir.filePath(QStringLiteral("server/tnt/ZK PROG 1.9")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // ZKPROG.INI in the program directory points at the server and names the publisher's key.
    void writeSettings(const QByteArray& password, const QString& publicKey = testPublicKey()) {
        QFile file(dir.filePath(QStringLiteral("home/ZKPROG.INI")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The port is taken from server.port(), so the server must be started before the settings
        // are written. An empty publicKey leaves the publickey entry blank.
        file.write("[SETTINGS]\r\nport=COM1\r\n[UPDATE]\r\nhost=127.0.0.1\r\nport=" +
                   QByteArray::number(server.port()) + "\r\npassword=" + password +
                   "\r\npublickey=" + publicKey.toLatin1() + "\r\n");
    }

    // Everything in the program directory; tests use it to show that a run left nothing but
    // ZKPROG.INI behind.
    QStringList homeEntries() const {
        return QDir(dir.filePath(QStringLiteral("home"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries);
    }

    Result run(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // ZKPROG_HOME points the program at the temporary home. The XDG state and data folders are
        // moved into the temporary folder as well, so runs write nothing into the user's own
        // folders.
        env.insert(QStringLiteral("ZKPROG_HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("data")));
        process.setProcessEnvironment(env);
        // The path of the executable comes from the ZKPROG_CLI macro.
        process.start(QStringLiteral(ZKPROG_CLI), arguments);
        // Waits up to 60 s for the process to end.
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir dir;
    FtpServer server;
};

const QStringList check{QStringLiteral("update"), QStringLiteral("--check")};
const QStringList dryRun{QStringLiteral("update"), QStringLiteral("--dry-run")};

// A shell script that prints its version, so a downloaded program can be run and its output read.
QByteArray program(const QByteArray& version) {
    return "#!/bin/sh\necho 'zkprog " + version + "'\n";
}

} // namespace

// Exit code 0 means nothing newer and 3 means a newer program is on offer. Standard output starts
// with the local version and ends with the verdict.
TEST_F(UpdateCliTest, ExitStatusTellsWhetherANewerProgramIsOffered) {
    ASSERT_TRUE(server.start(dir.filePath(QStringLiteral("server")), {}));
    writeSettings("ravikel");
    const struct {
        QByteArray versionFile;
        int exitCode;
        const char* verdict;
    } cases[] = {
        {"[file]\r\ncount=2\r\nversion=1.9\r\n", 0, "Masz najnowszą wersję oprogramowania"},
        {"[file]\r\ncount=3\r\nversion=2.0\r\ndate=2026-12-01\r\nmessage=Nowe menu\r\n", 3,
         "Możesz pobrać nowszą wersję programu"},
    };
    for (const auto& c : cases) {
        putVersionFile(c.versionFile);
        const Result r = run(check);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Lokalna wersja : 1.9\n")));
        EXPECT_TRUE(r.out.endsWith(QString::fromUtf8(c.verdict) + QLatin1Char('\n'))) << r.out.toStdString();
    }
    // The second version file is still on the server, so its message appears.
    EXPECT_TRUE(run(check).out.contains(QStringLiteral("Info : Nowe menu\n")));
    // A check downloads nothing into the program directory.
    EXPECT_EQ(homeEntries(), QStringList{QStringLiteral("ZKPROG.INI")});
}

TEST_F(UpdateCliTest, ServerTextCannotSteerTheTerminal) {
    ASSERT_TRUE(server.start(dir.filePath(QStringLiteral("server")), {}));
    writeSettings("ravikel");
    // ESC, BEL, backspace, DEL and 0x01 in the server's text each become ?, so
    // "1.9\x1b]0;owned\x07" is printed as "1.9?]0;owned?".
    putVersionFile("[file]\r\ncount=2\r\nversion=1.9\x1b]0;owned\x07\r\ndate=\x1b[2J\bx\r\n"
                   "message=a\x7f"
                   "b\x01\r\n");

    const Result r = run(check);

    EXPECT_EQ(r.exitCode, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Wersja w internecie : 1.9?]0;owned?\n")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Data : ?[2J?x\n"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("Info : a?b?\n"))) << r.out.toStdString();
}

TEST_F(UpdateCliTest, DryRunSaysWhetherTheNewerProgramWouldBeInstalled) {
    ASSERT_TRUE(server.start(dir.filePath(QStringLiteral("server")), {}));
    const QByteArray good = program("2.0");
    // Exit code 3 is given only for a newer program whose signature the configured key verifies. A
    // missing key, a missing or wrong signature, and a correctly signed script whose output names
    // 2.1 while the version file names 2.0 each give exit code 1.
    const struct {
        const char* name;
        QByteArray versionFile;
        QByteArray serverProgram;
        QString publicKey;
        int exitCode;
        const char* lastLines;
    } cases[] = {
        {"nothing newer", "[file]\r\ncount=2\r\nversion=1.9\r\n", good, testPublicKey(), 0,
         "Masz najnowszą wersję oprogramowania\nKONIEC\n"},
        {"signed newer program", "[file]\r\ncount=3\r\nversion=2.0\r\nsignature=" + testSignature(good), good,
         testPublicKey(), 3, "Zakończono pobieranie\nKONIEC\n"},
        {"no key", "[file]\r\ncount=3\r\nversion=2.0\r\nsignature=" + testSignature(good), good, QString(), 1,
         "Nie można sprawdzić podpisu aktualizacji - zaktualizuj program ręcznie\nKONIEC\n"},
        {"unsigned", "[file]\r\ncount=3\r\nversion=2.0\r\n", good, testPublicKey(), 1,
         "Nie można sprawdzić podpisu aktualizacji - zaktualizuj program ręcznie\nKONIEC\n"},
        {"bad signature", "[file]\r\ncount=3\r\nversion=2.0\r\nsignature=" + testSignature("other"), good,
         testPublicKey(), 1, "Błąd pobierania pliku, spróbuj jeszcze raz\nKONIEC\n"},
        {"failed probe", "[file]\r\ncount=3\r\nversion=2.0\r\nsignature=" + testSignature(program("2.1")),
         program("2.1"), testPublicKey(), 1, "Błąd pobierania pliku, spróbuj jeszcze raz\nKONIEC\n"},
    };
    // The settings are rewritten for each case with that case's key; the server is already
    // running, so its port is known.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putVersionFile(c.versionFile);
        putProgram(c.serverProgram);
        writeSettings("ravikel", c.publicKey);

        const Result r = run(dryRun);

        EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
        QStringList lines = r.out.split(QLatin1Char('\n'));
        // Lines starting with *** are the FTP session notices; they are removed before the ending
        // is compared.
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("*** ")); });
        EXPECT_TRUE(lines.join(QLatin1Char('\n')).endsWith(QString::fromUtf8(c.lastLines)))
            << r.out.toStdString();
        // Even a dry run that finishes its download leaves nothing beside ZKPROG.INI.
        EXPECT_EQ(homeEntries(), QStringList{QStringLiteral("ZKPROG.INI")});
    }
    // A wrong password ends the dry run with exit code 2.
    writeSettings("wrong");
    EXPECT_EQ(run(dryRun).exitCode, 2);
}

TEST_F(UpdateCliTest, FailureAndWrongCommandLinesExitWithTwo) {
    ASSERT_TRUE(server.start(dir.filePath(QStringLiteral("server")), {}));
    putVersionFile("[file]\r\ncount=3\r\n");
    writeSettings("wrong");

    // A refused login gives exit code 2, with the connection error as the last line.
    const Result refused = run(check);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.out.endsWith(QStringLiteral("Błąd połączenia z serwerem\n")))
        << refused.out.toStdString();

    // A missing option, an unknown option and an extra argument are all command-line errors: each
    // gives exit code 2, usage text naming --check on standard error, and nothing on standard
    // output.
    for (const QStringList& arguments : {QStringList{QStringLiteral("update")},
                                         QStringList{QStringLiteral("update"), QStringLiteral("--now")},
                                         check + QStringList{QStringLiteral("extra")}}) {
        const Result r = run(arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("--check"))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // --help lists both update forms; --version prints the program name and 1.9.
    const QString help = run({QStringLiteral("--help")}).out;
    EXPECT_TRUE(help.contains(QStringLiteral("update --check")));
    EXPECT_TRUE(help.contains(QStringLiteral("update --dry-run")));
    const Result version = run({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, QStringLiteral("zkprog-cli 1.9\n"));
}
