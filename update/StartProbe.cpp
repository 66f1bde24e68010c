/*
 * Runs the downloaded program with --version and compares its one-line answer with the offered
 * version; an empty return accepts it, and any other text is the refusal shown in the log.
 */
#include "update/StartProbe.h"

#include "update/VersionFile.h"

#include <QProcess>

namespace {
// More than any honest answer; the rest of a chatty program's output is not read.
constexpr qint64 answerLimit = 256;
} // namespace

QString probeProgram(const QString& programFile, const QString& expectedVersion, int timeoutMs) {
    QProcess program;
    program.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard error is discarded, so only standard output is compared.
    program.setStandardErrorFile(QProcess::nullDevice());
    program.start(programFile, {QStringLiteral("--version")}, QIODevice::ReadOnly);
    // Each wait takes the full timeout, so a slow start followed by a slow answer may take up to
    // twice timeoutMs.
    if (!program.waitForStarted(timeoutMs))
        return QStringLiteral("The new program does not start: %1").arg(program.errorString());
    if (!program.waitForFinished(timeoutMs)) {
        // Killed and then waited for again, so the refused process does not keep running.
        program.kill();
        program.waitForFinished(timeoutMs);
        // Seconds round down, so 10000 ms shows as "10 s".
        return QStringLiteral("The new program did not answer --version within %1 s.").arg(timeoutMs / 1000);
    }
    // Read after the exit, and at most 256 bytes; any longer output cannot match anyway.
    const QByteArray answer = program.read(answerLimit);
    // The exit is checked before the answer, so a crash is reported as a failed start whatever the
    // program printed.
    if (program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0)
        return QStringLiteral("The new program failed its start (exit status %1).").arg(program.exitCode());
    // The version is trimmed: " 1.9.2 " expects exactly "zkprog 1.9.2" followed by LF or CRLF, and
    // trailing spaces or a second line are refused.
    const QByteArray expected = "zkprog " + expectedVersion.trimmed().toUtf8();
    if (answer != expected + '\n' && answer != expected + "\r\n")
        return QStringLiteral("The new program answered \"%1\" instead of \"%2\".")
            .arg(withoutControlCharacters(QString::fromUtf8(answer.trimmed())), QString::fromUtf8(expected));
    return {};
}
