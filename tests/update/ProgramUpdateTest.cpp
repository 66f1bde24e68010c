// The updater's run against a real FTP server: what it says, what it asks, what it downloads and swaps.
#include "tests/update/UpdateFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The only question the updater asks before a download; tests compare prompts.questions with it.
const QString question = QStringLiteral("Pytanie | Czy pobrać nowszą wersję z internetu ?");

// The lines written while the version file is read, with the local version fixed at 1.9. Each test
// appends its own verdict lines.
QStringList versionLines(const QString& version, const QString& date, const QString& message) {
    return {QStringLiteral("Łączę..."),
            QStringLiteral("Połączony"),
            QStringLiteral("Pobieram informacje z serwera"),
            QStringLiteral("OK"),
            QStringLiteral("Lokalna wersja : 1.9"),
            QStringLiteral("Wersja w internecie : ") + version,
            QStringLiteral("Data : ") + date,
            QStringLiteral("Info : ") + message};
}

FtpServer::Options tlsServer() {
    FtpServer::Options options;
    options.tls = true;
    return options;
}

// Returns the position of the first command starting with prefix, or -1. Tests compare these
// positions to check the order of FTP commands.
int indexOf(const QStringList& commands, const QString& prefix) {
    for (int n = 0; n < commands.size(); ++n)
        if (commands[n].startsWith(prefix))
            return n;
    return -1;
}

// The transfer type in force when the server was asked for file: the last TYPE command before its RETR.
QString typeOfRetrieval(const QStringList& commands, const QString& file) {
    // If there is no RETR for file, retrieval is -1 and the loop never runs, so the result is
    // empty.
    const int retrieval = static_cast<int>(commands.indexOf(QStringLiteral("RETR ") + file));
    for (int n = retrieval - 1; n >= 0; --n)
        if (commands[n].startsWith(QLatin1String("TYPE ")))
            return commands[n];
    return {};
}

} // namespace

using ProgramUpdateTest = UpdateFixture;

// count=2 is not newer than the installed program. The verdict says it is the newest, nothing is
// asked and the program file is unchanged, yet version.txt is still kept in downloads.
TEST_F(ProgramUpdateTest, CountOfTwoIsTheNewestProgram) {
    putVersionFile("[file]\r\ncount=2\r\nversion=1.9\r\ndate=2026-11-30\r\nmessage=Poprawki portu\r\n");
    putServerProgram(newProgram);
    ASSERT_TRUE(startServer());

    runUpdate();

    EXPECT_EQ(
        log.runLines(),
        versionLines(QStringLiteral("1.9"), QStringLiteral("2026-11-30"), QStringLiteral("Poprawki portu"))
            << QStringLiteral("Masz najnowszą wersję oprogramowania") << QStringLiteral("KONIEC"));
    // The session's own notices appear only in log.lines: the connect pair right after Łączę...,
    // and the disconnect pair at the very end.
    const QString connecting = QStringLiteral("*** Connecting to 127.0.0.1:%1.").arg(server.port());
    EXPECT_EQ(log.lines.mid(0, 3),
              (QStringList{QStringLiteral("Łączę..."), connecting, QStringLiteral("*** Connected.")}));
    EXPECT_EQ(log.lines.mid(log.lines.size() - 2),
              (QStringList{QStringLiteral("*** Disconnecting."), QStringLiteral("*** Disconnected.")}));
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(programDirectory() + QStringLiteral("downloads/version.txt")));
    EXPECT_EQ(fileContent(programFile()), oldProgram);
}

TEST_F(ProgramUpdateTest, NewerProgramIsDownloadedSwappedInAndStarted) {
    // The uppercase hex of the program's SHA-256, written as the sha256 entry of the signed
    // version file.
    const QByteArray digest =
        QCryptographicHash::hash(newProgram, QCryptographicHash::Sha256).toHex().toUpper();
    putSignedVersionFile(newProgram, "date=2026-12-01\r\nmessage=Nowe menu\r\nsha256=" + digest + "\r\n");
    putServerProgram(newProgram);
    ASSERT_TRUE(startServer());
    const QFile::Permissions oldPermissions = QFileInfo(programFile()).permissions();

    EXPECT_EQ(runUpdate(), UpdateOutcome::Installed);

    // The finished download shows up as a single line of total bytes out of total at 100 percent,
    // followed by Zakończono pobieranie.
    const QString total = QString::number(newProgram.size());
    EXPECT_EQ(log.runLines(),
              versionLines(QStringLiteral("2.0"), QStringLiteral("2026-12-01"), QStringLiteral("Nowe menu"))
                  << QStringLiteral("Możesz pobrać nowszą wersję programu") << QStringLiteral("Połączony")
                  << total + QStringLiteral(" z ") + total + QStringLiteral(" [ 100% ]")
                  << QStringLiteral("Zakończono pobieranie") << QStringLiteral("KONIEC"));
    EXPECT_EQ(prompts.questions, QStringList{question});
    // Progress lines only ever took the place of "Pobieram plik z serwera", each in turn.
    const QRegularExpression progress(QStringLiteral("^(\\d+) z ") + total +
                                      QStringLiteral(" \\[ (\\d+)% \\]$"));
    // log.written keeps every line as it was written, including lines later replaced, so the
    // progress lines that came before the last one can still be checked.
    const QStringList progressWritten = log.written.filter(progress);
    ASSERT_FALSE(progressWritten.isEmpty());
    EXPECT_EQ(log.written[log.written.indexOf(progressWritten.first()) - 1],
              QStringLiteral("Pobieram plik z serwera"));
    for (const QString& line : progressWritten) {
        const auto match = progress.match(line);
        // Each percentage is bytes × 100 / size in whole numbers; for a 2048-byte program, 512
        // bytes gives 25.
        EXPECT_EQ(match.captured(2).toLongLong(), match.captured(1).toLongLong() * 100 / newProgram.size());
    }

    EXPECT_EQ(waitForMarker(), QStringLiteral("new"));
    EXPECT_EQ(quitRequests, 1);
    EXPECT_EQ(fileContent(programFile()), newProgram);
    // The new program file keeps the old one's permissions, so it stays executable.
    EXPECT_EQ(QFileInfo(programFile()).permissions(), oldPermissions);
    EXPECT_EQ(fileContent(backupFile()), oldProgram);
    // The download was probed where it lay, then taken away; nothing temporary is left beside the program.
    EXPECT_FALSE(QFileInfo::exists(downloadedProgram()));
    // entryList sorts by name. Only the marker, the program and its backup are left.
    EXPECT_EQ(
        QDir(programDirectory()).entryList(QDir::Files),
        (QStringList{QStringLiteral("marker"), QStringLiteral("zkprog"), QStringLiteral("zkprog.old")}));
    // The version file comes as text, the program as bytes.
    EXPECT_EQ(typeOfRetrieval(server.commands(), QStringLiteral("version.txt")), QStringLiteral("TYPE A"));
    EXPECT_EQ(typeOfRetrieval(server.commands(), QStringLiteral("ZK PROG 1.9")), QStringLiteral("TYPE I"));
}

TEST_F(ProgramUpdateTest, CancelLeavesEverythingAsItWas) {
    putSignedVersionFile(newProgram);
    putServerProgram(newProgram);
    ASSERT_TRUE(startServer());
    // Answer no to the download question.
    prompts.answer = false;

    runUpdate();

    const QStringList lines = log.runLines();
    EXPECT_EQ(lines.mid(lines.size() - 3),
              (QStringList{QStringLiteral("Możesz pobrać nowszą wersję programu"),
                           QStringLiteral("Anulowano"), QStringLiteral("KONIEC")}));
    EXPECT_EQ(prompts.questions, QStringList{question});
    EXPECT_EQ(fileContent(programFile()), oldProgram);
    EXPECT_FALSE(QFileInfo::exists(backupFile()));
    EXPECT_FALSE(QFileInfo::exists(downloadedProgram()));
    EXPECT_EQ(quitRequests, 0);
    // The program itself was never requested from the server.
    EXPECT_FALSE(server.commands().contains(QStringLiteral("RETR ZK PROG 1.9")));
}

TEST_F(ProgramUpdateTest, VersionFileWithoutItsSectionShowsTheDefaultsAndOffersNothing) {
    // Entries outside the [file] section are ignored. The displayed values are therefore the
    // defaults 0, 0000-00-00 and -, and nothing counts as newer.
    putVersionFile("[other]\r\ncount=5\r\nversion=9.9\r\n");
    ASSERT_TRUE(startServer());

    runUpdate();

    EXPECT_EQ(log.runLines(),
              versionLines(QStringLiteral("0"), QStringLiteral("0000-00-00"), QStringLiteral("-"))
                  << QStringLiteral("Masz najnowszą wersję oprogramowania") << QStringLiteral("KONIEC"));
    EXPECT_TRUE(prompts.questions.isEmpty());
}

TEST_F(ProgramUpdateTest, TlsSessionProtectsTheLogInAndTheDownload) {
    putSignedVersionFile(newProgram);
    putServerProgram(newProgram);
    ASSERT_TRUE(startServer(tlsServer()));
    UpdateSettings settings = serverSettings();
    // Trusting the test server's own certificate lets the TLS session be set up.
    settings.caFile = server.certificate();

    runUpdate(settings);

    EXPECT_TRUE(log.lines.contains(QStringLiteral("*** TLS secured."))) << log.lines.join('\n').toStdString();
    EXPECT_TRUE(log.lines.contains(QStringLiteral("Zakończono pobieranie")));
    EXPECT_EQ(waitForMarker(), QStringLiteral("new"));
    EXPECT_EQ(fileContent(programFile()), newProgram);
    const QStringList commands = server.commands();
    const int auth = indexOf(commands, QStringLiteral("AUTH TLS"));
    ASSERT_GE(auth, 0) << commands.join('\n').toStdString();
    // AUTH TLS has to come before both the user name and the password. PROT P shows that
    // protection was requested for the data channel too.
    EXPECT_LT(auth, indexOf(commands, QStringLiteral("USER ")));
    EXPECT_LT(auth, indexOf(commands, QStringLiteral("PASS ")));
    EXPECT_GE(indexOf(commands, QStringLiteral("PROT P")), 0);
}

TEST_F(ProgramUpdateTest, NoPasswordReachesAServerWhoseTlsCannotBeTrusted) {
    // count=3 would offer an update, but both runs below end with the connection error.
    putVersionFile("[file]\r\ncount=3\r\n");
    {
        SCOPED_TRACE("certificate nobody vouches for");
        // Without caFile the server's certificate is not trusted: the updater asked for TLS, then
        // stopped before sending PASS.
        ASSERT_TRUE(startServer(tlsServer()));
        runUpdate();
        EXPECT_EQ(log.lines.last(), QStringLiteral("Błąd połączenia z serwerem"));
        EXPECT_GE(indexOf(server.commands(), QStringLiteral("AUTH TLS")), 0);
        EXPECT_EQ(indexOf(server.commands(), QStringLiteral("PASS ")), -1);
    }
    FtpServer plainServer;
    // A second server, without TLS, serves the same folder.
    ASSERT_TRUE(plainServer.start(dir.filePath(QStringLiteral("server")), {}));
    {
        SCOPED_TRACE("TLS required, server without it");
        // The log is cleared so that last() is the final line of the second run.
        log.lines.clear();
        UpdateSettings settings = serverSettings();
        settings.port = plainServer.port();
        // With tlsRequired set, a server that has no TLS ends the run with the connection error,
        // and no password is sent.
        settings.tlsRequired = true;
        runUpdate(settings);
        EXPECT_EQ(log.lines.last(), QStringLiteral("Błąd połączenia z serwerem"));
        EXPECT_EQ(indexOf(plainServer.commands(), QStringLiteral("PASS ")), -1);
    }
    EXPECT_EQ(fileContent(programFile()), oldProgram);
}

TEST_F(ProgramUpdateTest, ProgramInstalledBySystemIsLeftToThePackageManager) {
    UpdateSettings nowhere = serverSettings();
    // Port 1 has no server, so any connection attempt would fail. The single expected log line and
    // the missing downloads folder show that the update stopped as soon as it saw where the
    // program lives.
    nowhere.port = 1;
    ProgramUpdate update(nowhere, {QStringLiteral("/usr/bin/zkprog"), programDirectory()}, log, prompts);
    update.ftpUpdate();

    EXPECT_EQ(log.lines, QStringList{QStringLiteral(
                             "Program zainstalowany w systemie — zaktualizuj go menedżerem pakietów")});
    EXPECT_FALSE(QFileInfo::exists(programDirectory() + QStringLiteral("downloads")));
}

TEST_F(ProgramUpdateTest, ClosingCountdownCountsDownInOneLine) {
    log.addLine(QStringLiteral("KONIEC"));
    QList<int> waits;
    ProgramUpdate update(serverSettings(), {programFile(), programDirectory()}, log, prompts);
    // The callback replaces the waits between countdown lines. It records each wait and marks it
    // in log.written, so the order of lines and waits can be checked.
    update.closingCountdown([&](int ms) {
        waits << ms;
        log.written << QStringLiteral("wait");
    });

    // Each countdown line overwrites the one before it, so log.lines ends with only the last one.
    // 3, 2, 1 and 0 seconds are written in turn, and each line except the last is followed by a
    // 1000 ms wait.
    EXPECT_EQ(log.lines, (QStringList{QStringLiteral("KONIEC"),
                                      QStringLiteral("Okno zamknie się automatycznie za 0 sekund")}));
    // Starting from the second entry: an empty line is written first, and the countdown then
    // replaces it.
    EXPECT_EQ(
        log.written.mid(1),
        (QStringList{QString(), QStringLiteral("Okno zamknie się automatycznie za 3 sekundy"),
                     QStringLiteral("wait"), QStringLiteral("Okno zamknie się automatycznie za 2 sekundy"),
                     QStringLiteral("wait"), QStringLiteral("Okno zamknie się automatycznie za 1 sekundy"),
                     QStringLiteral("wait"), QStringLiteral("Okno zamknie się automatycznie za 0 sekund")}));
    EXPECT_EQ(waits, (QList<int>{1000, 1000, 1000}));
}
