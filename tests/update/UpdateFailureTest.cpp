// Runs that fail, or are refused, as an attacker or a broken server would have them: each says its line,
// ends within its bound, leaves no download behind, and the program file stays as it was and runs.
#include "tests/update/UpdateFixture.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <functional>
#include <optional>

namespace {

// The lines a case may end on: the loop expects its case's line as the last run line, or just
// before KONIEC for every line but connectionFailed.
const QString connectionFailed = QStringLiteral("Błąd połączenia z serwerem");
const QString downloadFailed = QStringLiteral("Błąd pobierania pliku, spróbuj jeszcze raz");
const QString cannotVerify =
    QStringLiteral("Nie można sprawdzić podpisu aktualizacji - zaktualizuj program ręcznie");
const QString newest = QStringLiteral("Masz najnowszą wersję oprogramowania");
const QString cancelled = QStringLiteral("Anulowano");

// Every case ends well within this (the fixture's stall time is 2 s, a transfer's base time 4 s).
constexpr qint64 boundMilliseconds = 20000;

// What a case changes in a run that would otherwise install the new program.
struct Variation {
    // When false the loop writes no version file, and since each case first removes the server's
    // files, the server then has none.
    bool versionFile = true;
    // An empty array, unlike nullopt, puts no program file on the server, because the loop only
    // writes a non-empty program.
    std::optional<QByteArray> program;       // the server's program file (the fixture's new one by default)
    // Lets the signature fit other bytes than the ones served; the truncated case serves the first
    // 100000 bytes of newProgram but signs all of it.
    std::optional<QByteArray> signedContent; // what the signature signs (the server's program by default)
    // Written as it stands after "signature=", so testSignature is not called for it.
    std::optional<QByteArray> signature;     // the signature line's text, in place of the right one
    // Drops the signature line, so signature and signedContent then have no effect.
    bool unsignedFile = false;               // no signature line at all
    // The offered version; "1.8" is not above the running build, so that case ends UpToDate
    // without a download.
    QByteArray version = "2.0";
    // Written as a sha256= line only when non-empty.
    QByteArray sha256;
    // Clears settings.publicKey before the run.
    bool noKey = false;
    // Zero keeps the settings' programFileLimit; any positive value replaces it.
    qint64 programLimit = 0;
    // Passed to the case's own FtpServer when it starts.
    FtpServer::Options server;
    // When set, settings.caFile becomes the case server's certificate.
    bool trustServer = false; // the TLS server's certificate is trusted
    bool tlsRequired = false;
    // The log-in case replaces it with a wrong password; every other case keeps this one.
    QString password = QStringLiteral("ravikel");
    // Makes the run connect to port 1 instead of the case server's port.
    bool nobodyListens = false;
    // The run's line callback then cancels the update when the download line is added.
    bool cancelDuringDownload = false;
};

// name goes to SCOPED_TRACE, line and outcome are what the run must end with, and change edits a
// default Variation.
struct FailureCase {
    const char* name;
    QString line;
    UpdateOutcome outcome;
    std::function<void(Variation&)> change;
};

} // namespace

using UpdateFailureTest = UpdateFixture;

// Each case starts from a run that would install newProgram and changes one thing; every case must
// end within the bound and leave the old program in place and runnable.
TEST_F(UpdateFailureTest, FailedRunSaysWhyAndKeepsTheProgram) {
    // Signed like any other program but answering --version with 1.8, padded to 200000 bytes.
    const QByteArray olderProgram = programScript("older", "1.8", 200000);
    const FailureCase cases[] = {
        {"version file missing on the server", connectionFailed, UpdateOutcome::Failed,
         [](Variation& v) { v.versionFile = false; }},
        {"log-in refused", connectionFailed, UpdateOutcome::Failed,
         [](Variation& v) { v.password = QStringLiteral("wrong"); }},
        {"nobody listens", connectionFailed, UpdateOutcome::Failed,
         [](Variation& v) { v.nobodyListens = true; }},
        {"no publisher key", cannotVerify, UpdateOutcome::Refused, [](Variation& v) { v.noKey = true; }},
        {"unsigned version file", cannotVerify, UpdateOutcome::Refused,
         [](Variation& v) { v.unsignedFile = true; }},
        {"malformed signature", cannotVerify, UpdateOutcome::Refused,
         [](Variation& v) { v.signature = "c2lnbmF0dXJl"; }},
        {"older signed build offered as itself", newest, UpdateOutcome::UpToDate,
         [&](Variation& v) {
             // Offered under its own version it is not newer, so the run stops at the version
             // check with the newest line.
             v.program = olderProgram;
             v.version = "1.8";
         }},
        {"older signed build offered as the newer version", downloadFailed, UpdateOutcome::Refused,
         [&](Variation& v) { v.program = olderProgram; }},
        {"wrong signature", downloadFailed, UpdateOutcome::Refused,
         [](Variation& v) { v.signature = QByteArray(64, '\x5a').toBase64(); }},
        {"signature of another file", downloadFailed, UpdateOutcome::Refused,
         [&](Variation& v) { v.signedContent = oldProgram; }},
        {"truncated program of the announced size", downloadFailed, UpdateOutcome::Refused,
         [&](Variation& v) {
             // Serves the first 100000 bytes while the signature covers the whole new program, so
             // the signature check must fail.
             v.program = newProgram.left(100000);
             v.signedContent = newProgram;
         }},
        {"program that fails the start probe", downloadFailed, UpdateOutcome::Refused,
         [](Variation& v) { v.program = "#!/bin/sh\necho zkprog 2.0\nexit 1\n"; }},
        {"program that answers another version", downloadFailed, UpdateOutcome::Refused,
         [](Variation& v) { v.version = "2.1"; }},
        {"SHA-256 does not match", downloadFailed, UpdateOutcome::Refused,
         [](Variation& v) { v.sha256 = "5d41402abc4b2a76b9719d911017c592aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"; }},
        {"program larger than the limit", downloadFailed, UpdateOutcome::Refused,
         [](Variation& v) { v.programLimit = 1000; }},
        {"program file missing on the server", downloadFailed, UpdateOutcome::Failed,
         [](Variation& v) { v.program = QByteArray(); }},
        {"server dies during the download", downloadFailed, UpdateOutcome::Failed,
         [](Variation& v) { v.server.dieAfterBytes = 50000; }},
        {"fewer bytes than the server announced", downloadFailed, UpdateOutcome::Failed,
         [](Variation& v) { v.server.sizeExtra = 10; }},
        {"AUTH TLS refused with TLS required", connectionFailed, UpdateOutcome::Failed,
         [](Variation& v) { v.tlsRequired = true; }},
        {"PROT P refused", connectionFailed, UpdateOutcome::Failed,
         [](Variation& v) {
             v.server.tls = true;
             v.server.refuseProt = true;
             v.trustServer = true;
         }},
        {"endless version file", connectionFailed, UpdateOutcome::Failed,
         [](Variation& v) { v.server.endlessFile = QStringLiteral("version.txt"); }},
        {"endless program file", downloadFailed, UpdateOutcome::Failed,
         [](Variation& v) { v.server.endlessFile = QStringLiteral("ZK PROG 1.9"); }},
        {"trickling server", connectionFailed, UpdateOutcome::Failed,
         [](Variation& v) { v.server.trickle = true; }},
        {"cancel during the download", cancelled, UpdateOutcome::Cancelled,
         [](Variation& v) { v.cancelDuringDownload = true; }},
    };
    for (const FailureCase& fault : cases) {
        SCOPED_TRACE(fault.name);
        // A fresh Variation per case, so one case's change never carries into the next.
        Variation v;
        fault.change(v);
        // Both server files are removed so a file left by an earlier case cannot be served to this
        // one.
        QFile::remove(serverFile(QStringLiteral("version.txt")));
        QFile::remove(serverFile(QStringLiteral("ZK PROG 1.9")));
        // Without a change the server offers newProgram.
        const QByteArray program = v.program.value_or(newProgram);
        if (v.versionFile) {
            // count=3 is needed for a newer version to be offered at all.
            QByteArray content = "[file]\r\ncount=3\r\nversion=" + v.version + "\r\n";
            // The signature covers signedContent when given, else the served program, unless a
            // case supplies its own text.
            if (!v.unsignedFile)
                content +=
                    "signature=" + v.signature.value_or(testSignature(v.signedContent.value_or(program))) +
                    "\r\n";
            if (!v.sha256.isEmpty())
                content += "sha256=" + v.sha256 + "\r\n";
            putVersionFile(content);
        }
        // An empty program leaves the server without a program file.
        if (!program.isEmpty())
            putServerProgram(program);
        // A server per case, started with that case's options.
        FtpServer caseServer;
        ASSERT_TRUE(caseServer.start(dir.filePath(QStringLiteral("server")), v.server));
        UpdateSettings settings = serverSettings();
        settings.port = v.nobodyListens ? 1 : caseServer.port();
        settings.password = v.password;
        settings.tlsRequired = v.tlsRequired;
        if (v.trustServer)
            settings.caFile = caseServer.certificate();
        if (v.noKey)
            settings.publicKey.clear();
        if (v.programLimit > 0)
            settings.programFileLimit = v.programLimit;
        // Only lines is cleared, so runLines and lastIndexOf see just this case; written keeps
        // every case's text.
        log.lines.clear();
        QElapsedTimer clock;
        clock.start();

        // The callback sees each added line and the update itself, so it can cancel mid-run.
        const UpdateOutcome outcome = runUpdate(settings, [&](ProgramUpdate& update, const QString& line) {
            if (v.cancelDuringDownload && line == QLatin1String("Pobieram plik z serwera"))
                update.cancel();
        });

        EXPECT_LT(clock.elapsed(), boundMilliseconds);
        EXPECT_EQ(outcome, fault.outcome);
        const QStringList lines = log.runLines();
        // For example a downloadFailed case expects its last two run lines to be that line and
        // then KONIEC.
        QStringList ending{fault.line};
        if (fault.line != connectionFailed)
            ending << QStringLiteral("KONIEC");
        // On a mismatch the whole log is printed, status lines included.
        EXPECT_EQ(lines.mid(lines.size() - ending.size()), ending) << log.lines.join('\n').toStdString();
        // Where something went wrong, the reason in the client's or the check's own words comes first.
        if (fault.line != newest && fault.line != cancelled) {
            // If fault.line is missing, lastIndexOf gives -1 and value(-2) an empty string, so
            // this check fails as well.
            EXPECT_TRUE(
                log.lines.value(log.lines.lastIndexOf(fault.line) - 1).startsWith(QLatin1String("*** ")));
        }
        // No case may get as far as a secured TLS session.
        EXPECT_FALSE(log.lines.contains(QStringLiteral("*** TLS secured.")));
        // Whatever failed, nothing is left in downloads, no backup exists, the program bytes are
        // unchanged, it still prints "old", and quit was never asked for.
        EXPECT_FALSE(QFileInfo::exists(downloadedProgram()));
        EXPECT_FALSE(QFileInfo::exists(backupFile()));
        EXPECT_EQ(fileContent(programFile()), oldProgram);
        EXPECT_EQ(runProgramFile(), QStringLiteral("old"));
        EXPECT_EQ(quitRequests, 0);
    }
}
