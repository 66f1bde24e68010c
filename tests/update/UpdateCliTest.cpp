// zkprog-cli update --check run as a real process against a real FTP server.
#include "tests/support/FtpServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Result {
    int exitCode = -1;
    QString out;
    QString err;
};

class UpdateCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("server/tnt"))));
        ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("home"))));
    }

    void putVersionFile(const QByteArray& content) {
        QFile file(dir.filePath(QStringLiteral("server/tnt/version.txt")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // ZKPROG.INI in the program directory points at the server.
    void writeSettings(const QByteArray& password) {
        QFile file(dir.filePath(QStringLiteral("home/ZKPROG.INI")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[SETTINGS]\r\nport=COM1\r\n[UPDATE]\r\nhost=127.0.0.1\r\nport=" +
                   QByteArray::number(server.port()) + "\r\npassword=" + password + "\r\n");
    }

    Result run(const QStringList& arguments) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZKPROG_HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(ZKPROG_CLI), arguments);
        process.waitForFinished(60000);
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    QTemporaryDir dir;
    FtpServer server;
};

const QStringList check{QStringLiteral("update"), QStringLiteral("--check")};

} // namespace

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
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("Lokalna wersja : 1.6\n")));
        EXPECT_TRUE(r.out.endsWith(QString::fromUtf8(c.verdict) + QLatin1Char('\n'))) << r.out.toStdString();
    }
    EXPECT_TRUE(run(check).out.contains(QStringLiteral("Info : Nowe menu\n")));
    // A check downloads nothing into the program directory.
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("home"))).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("ZKPROG.INI")});
}

TEST_F(UpdateCliTest, FailureAndWrongCommandLinesExitWithTwo) {
    ASSERT_TRUE(server.start(dir.filePath(QStringLiteral("server")), {}));
    putVersionFile("[file]\r\ncount=3\r\n");
    writeSettings("wrong");

    const Result refused = run(check);
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.out.endsWith(QStringLiteral("Błąd połączenia z serwerem\n")))
        << refused.out.toStdString();

    for (const QStringList& arguments : {QStringList{QStringLiteral("update")},
                                         QStringList{QStringLiteral("update"), QStringLiteral("--now")},
                                         check + QStringList{QStringLiteral("extra")}}) {
        const Result r = run(arguments);
        EXPECT_EQ(r.exitCode, 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QStringLiteral("--check"))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_TRUE(run({QStringLiteral("--help")}).out.contains(QStringLiteral("update --check")));
}
