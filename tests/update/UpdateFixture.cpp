/*
 * Sets up update tests on disk: a temporary directory holding a program directory with an
 * executable shell script and a server root that an FtpServer serves from. SetUp writes the old
 * script; a test then puts a version file and program under server/tnt, starts a server and calls
 * runUpdate with serverSettings. RecordingLog and AnsweringPrompts stand in for the window and
 * dialogs, so a test can read every line and question afterwards. runProgramFile and waitForMarker
 * learn which script ran by reading the marker file each script writes.
 */
#include "tests/update/UpdateFixture.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>

namespace {
// How long waitForMarker polls for a started program's marker before it gives up.
constexpr int markerMilliseconds = 10000;
}

void RecordingLog::addLine(const QString& text) {
    // lines follows what the window shows, while written keeps every text, including the ones
    // replaced later.
    lines << text;
    written << text;
    // onLine fires only for added lines, not for replaced ones.
    if (onLine)
        onLine(text);
}

void RecordingLog::replaceLastLine(const QString& text) {
    // Replacing in an empty log adds the line instead.
    if (lines.isEmpty())
        lines << text;
    else
        lines.last() = text;
    written << text;
}

QStringList RecordingLog::runLines() const {
    QStringList run;
    for (const QString& line : lines)
        if (!line.startsWith(QLatin1String("*** ")))
            run << line;
    return run;
}

bool AnsweringPrompts::ask(const QString& caption, const QString& text) {
    // The question is recorded and answered with answer, which defaults to yes.
    questions << caption + QStringLiteral(" | ") + text;
    return answer;
}

void AnsweringPrompts::tell(const QString& caption, const QString& text, Icon) {
    // Any notice fails the test, since no run is expected to show one.
    ADD_FAILURE() << "unexpected notice: " << caption.toStdString() << " | " << text.toStdString();
}

void UpdateFixture::SetUp() {
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir().mkpath(programDirectory()));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("server/tnt"))));
    oldProgram = programScript("old", "1.9");
    // Padded to 300000 bytes so a transfer takes more than one block.
    newProgram = programScript("new", "2.0", 300000);
    QFile program(programFile());
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(oldProgram);
    program.close();
    // QProcess::execute in runProgramFile needs the script to be executable.
    ASSERT_TRUE(program.setPermissions(program.permissions() | QFile::ExeOwner));
}

QByteArray UpdateFixture::programScript(const QByteArray& word, const QByteArray& version, int size) const {
    QByteArray script = "#!/bin/sh\nif [ \"$1\" = --version ]; then echo 'zkprog " + version +
                        "'; exit 0; fi\necho " + word + " > '" + markerFile().toUtf8() + "'\nexit 0\n";
    // Padding adds '#', size minus length minus 2 'x' and '\n', i.e. size minus length bytes, so a
    // 120-byte script with size 300000 ends at exactly 300000; size 0 adds nothing.
    if (script.size() < size)
        script += '#' + QByteArray(size - script.size() - 2, 'x') + '\n';
    return script;
}

void UpdateFixture::putVersionFile(const QByteArray& content) {
    QFile file(serverFile(QStringLiteral("version.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void UpdateFixture::putSignedVersionFile(const QByteArray& program, const QByteArray& extra) {
    putVersionFile("[file]\r\ncount=3\r\nversion=2.0\r\nsignature=" + testSignature(program) + "\r\n" +
                   extra);
}

void UpdateFixture::putServerProgram(const QByteArray& content) {
    QFile file(serverFile(QStringLiteral("ZK PROG 1.9")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

bool UpdateFixture::startServer(const FtpServer::Options& options) {
    return server.start(dir.filePath(QStringLiteral("server")), options);
}

// The port is the fixture server's, so it only fits after startServer; the failure test overrides
// it.
UpdateSettings UpdateFixture::serverSettings() const {
    UpdateSettings settings;
    settings.host = QStringLiteral("127.0.0.1");
    settings.port = server.port();
    settings.publicKey = testPublicKey();
    // Short stall and transfer bounds keep a stalled or endless server from holding a test for
    // long.
    settings.stallSeconds = 2;
    settings.transferSeconds = 4;
    return settings;
}

UpdateOutcome UpdateFixture::runUpdate(const UpdateSettings& settings,
                                       const std::function<void(ProgramUpdate&, const QString&)>& onLine) {
    ProgramUpdate update(settings, {programFile(), programDirectory()}, log, prompts);
    update.requestQuit = [this] { ++quitRequests; };
    if (onLine)
        log.onLine = [&](const QString& line) { onLine(update, line); };
    const UpdateOutcome outcome = update.ftpUpdate();
    log.onLine = nullptr;
    return outcome;
}

QString UpdateFixture::waitForMarker() const {
    const QDeadlineTimer deadline(markerMilliseconds);
    while (!deadline.hasExpired()) {
        const QByteArray content = fileContent(markerFile());
        // Only content ending in a newline counts, so a marker caught half-written is not taken.
        if (content.endsWith('\n'))
            return QString::fromUtf8(content.trimmed());
        QThread::msleep(20);
    }
    return {};
}

QString UpdateFixture::runProgramFile() const {
    // Removing the marker first keeps an earlier run's word from being read.
    QFile::remove(markerFile());
    // A script that fails to start or exits non-zero gives an empty result.
    if (QProcess::execute(programFile(), {}) != 0)
        return {};
    return QString::fromUtf8(fileContent(markerFile()).trimmed());
}

QByteArray UpdateFixture::fileContent(const QString& path) {
    QFile file(path);
    // A file that cannot be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
