// Runs that fail: each says its line, and the program file stays as it was and runs.
#include "tests/update/UpdateFixture.h"

#include <QFileInfo>

#include <functional>

namespace {

const QString connectionFailed = QStringLiteral("Błąd połączenia z serwerem");
const QString downloadFailed = QStringLiteral("Błąd pobierania pliku, spróbuj jeszcze raz");

// What a case changes in a run that would otherwise succeed.
struct Variation {
    bool versionFile = true;
    bool programOnServer = true;
    FtpServer::Options server;
    QString password = QStringLiteral("ravikel");
    QByteArray sha256;
    bool nobodyListens = false;
};

struct FailureCase {
    const char* name;
    QString line;
    std::function<void(Variation&)> change;
};

} // namespace

using UpdateFailureTest = UpdateFixture;

TEST_F(UpdateFailureTest, FailedRunSaysWhyAndKeepsTheProgram) {
    const FailureCase cases[] = {
        {"version file missing on the server", connectionFailed, [](Variation& s) { s.versionFile = false; }},
        {"log-in refused", connectionFailed, [](Variation& s) { s.password = QStringLiteral("wrong"); }},
        {"nobody listens", connectionFailed, [](Variation& s) { s.nobodyListens = true; }},
        {"program file missing on the server", downloadFailed,
         [](Variation& s) { s.programOnServer = false; }},
        {"server dies during the download", downloadFailed,
         [](Variation& s) { s.server.dieAfterBytes = 50000; }},
        {"fewer bytes than the server announced", downloadFailed,
         [](Variation& s) { s.server.sizeExtra = 10; }},
        {"SHA-256 does not match", downloadFailed,
         [](Variation& s) { s.sha256 = "5d41402abc4b2a76b9719d911017c592aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"; }},
    };
    for (const FailureCase& fault : cases) {
        SCOPED_TRACE(fault.name);
        Variation c;
        fault.change(c);
        QFile::remove(serverFile(QStringLiteral("version.txt")));
        QFile::remove(serverFile(QStringLiteral("ZK PROG 1.9")));
        if (c.versionFile)
            putVersionFile("[file]\r\ncount=3\r\n" +
                           (c.sha256.isEmpty() ? QByteArray() : "sha256=" + c.sha256));
        if (c.programOnServer)
            putServerProgram(newProgram);
        FtpServer caseServer;
        ASSERT_TRUE(caseServer.start(dir.filePath(QStringLiteral("server")), c.server));
        UpdateSettings settings = serverSettings();
        settings.port = c.nobodyListens ? 1 : caseServer.port();
        settings.password = c.password;
        log.lines.clear();

        runUpdate(settings);

        const QStringList lines = log.runLines();
        if (fault.line == downloadFailed) {
            EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{downloadFailed, QStringLiteral("KONIEC")}))
                << log.lines.join('\n').toStdString();
            EXPECT_FALSE(lines.contains(QStringLiteral("Zakończono pobieranie")));
        } else {
            EXPECT_EQ(lines.last(), connectionFailed) << log.lines.join('\n').toStdString();
            EXPECT_FALSE(lines.contains(QStringLiteral("KONIEC")));
        }
        // The reason in the client's own words comes before the line.
        EXPECT_TRUE(log.lines[log.lines.indexOf(fault.line) - 1].startsWith(QLatin1String("*** ")));
        EXPECT_FALSE(QFileInfo::exists(downloadedProgram()));
        EXPECT_FALSE(QFileInfo::exists(backupFile()));
        EXPECT_EQ(fileContent(programFile()), oldProgram);
        EXPECT_EQ(runProgramFile(), QStringLiteral("old"));
        EXPECT_EQ(quitRequests, 0);
    }
}
