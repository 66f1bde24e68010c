/*
 * Drives one update run over FTP and also offers a one-shot check that never downloads. ftpUpdate
 * connects, reads the version file into memory and shows it, then hands off to offerNewer.
 * offerNewer refuses early when the publisher key or the signature cannot be decoded, asks the
 * user in Install mode and calls downloadAndExchange. That method chains download, verify and,
 * outside a dry run, exchangeFiles; each step throws the private Failure, whose outcome and reason
 * one catch turns into log lines. The members cancelRequest and totalSize are shared with the
 * FtpClient callbacks, so cancel() and the progress line reach into a transfer in flight.
 */
#include "update/ProgramUpdate.h"

#include "common/ProgramPaths.h"
#include "common/Prompts.h"
#include "files/IniFile.h"
#include "update/FileExchange.h"
#include "update/FtpClient.h"
#include "update/Signature.h"
#include "update/StartProbe.h"
#include "update/UpdateLog.h"
#include "update/VersionFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <optional>

namespace {

const QString remoteVersionFile = QStringLiteral("tnt/version.txt");
const QString remoteProgramFile = QStringLiteral("tnt/ZK PROG 1.9");
const QString versionFileName = QStringLiteral("version.txt");
// Local names inside the downloads directory; the program file keeps the name it has on the
// server.
const QString programFileName = QStringLiteral("ZK PROG 1.9");

const QString connectionFailed = QStringLiteral("Błąd połączenia z serwerem");
const QString downloadFailed = QStringLiteral("Błąd pobierania pliku, spróbuj jeszcze raz");
const QString cancelled = QStringLiteral("Anulowano");
const QString cannotVerify =
    QStringLiteral("Nie można sprawdzić podpisu aktualizacji - zaktualizuj program ręcznie");
const QString cannotReplaceItself =
    QStringLiteral("Program zainstalowany w systemie — zaktualizuj go menedżerem pakietów");

// Connects and fetches the version file into memory, at most the settings' limit of it.
QByteArray fetchVersionFile(FtpClient& ftp, const UpdateSettings& settings) {
    // The version file goes in text mode; download sets Binary itself before the program file, so
    // both transfers can share one connection.
    ftp.setTransferType(FtpClient::TransferType::Text);
    return ftp.get(remoteVersionFile, settings.versionFileLimit);
}

// Writes to the log directly rather than through say, because lines() has already replaced control
// characters in the server's texts and verdict() is fixed text.
void showVersion(const VersionFile& version, UpdateLog& log) {
    for (const QString& line : version.lines())
        log.addLine(line);
    log.addLine(version.verdict());
}

} // namespace

// Why a run stops short of installing, and how that counts.
class ProgramUpdate::Failure {
public:
    // The outcome is the one the run ends with, so the catch in downloadAndExchange can tell
    // Cancelled, shown only as "Anulowano", from Refused or Failed, shown with the reason.
    Failure(UpdateOutcome outcome, QString reason) : outcome(outcome), reason(std::move(reason)) {}
    UpdateOutcome outcome;
    QString reason;
};

// The publisher's key and the signature the version file gives, both well-formed.
struct ProgramUpdate::Verifier {
    // Filled only in offerNewer from successful decodes, so it holds exactly publicKeySize and
    // signatureSize bytes.
    QByteArray publicKey;
    QByteArray signature;
};

// downloads starts as the downloads/ subfolder of the program directory; this->paths is read
// because the parameter has already been moved from, and paths is declared before downloads.
ProgramUpdate::ProgramUpdate(UpdateSettings settings, UpdatePaths paths, UpdateLog& log, Prompts& prompts,
                             Mode mode)
    : settings(std::move(settings)), paths(std::move(paths)), log(log), prompts(prompts), mode(mode),
      downloads(this->paths.programDirectory + QStringLiteral("downloads/")) {}

// Every line from say passes through withoutControlCharacters, so status and error texts from the
// server cannot put escape sequences into a terminal.
void ProgramUpdate::say(const QString& line) {
    log.addLine(withoutControlCharacters(line));
}

QString ProgramUpdate::downloadsDirectory() const {
    return downloads;
}

UpdateOutcome ProgramUpdate::ftpUpdate() {
    // Checked before any connection, so a file that cannot be replaced is refused without network
    // traffic; a dry run skips it because it never swaps.
    if (mode == Mode::Install && !ProgramPaths::canReplaceProgramFile(paths.programFile)) {
        say(cannotReplaceItself);
        return UpdateOutcome::Refused;
    }
    // A dry run keeps what it downloads in a folder of its own, gone when the run ends.
    std::optional<QTemporaryDir> dryRunFolder;
    if (mode == Mode::DryRun) {
        dryRunFolder.emplace();
        if (!dryRunFolder->isValid()) {
            say(QStringLiteral("*** ") + dryRunFolder->errorString());
            return UpdateOutcome::Failed;
        }
        // From here downloadsDirectory() points into the temporary folder, so download, verify and
        // the final remove all work there and the real downloads/ is untouched.
        downloads = dryRunFolder->path() + QLatin1Char('/');
    }
    // An existing folder is as good as a new one; one that cannot be made shows when a file goes in it.
    QDir().mkpath(downloadsDirectory());
    // Zero until download learns the size, which keeps showProgress silent while the version file
    // is fetched.
    totalSize = 0;

    FtpClient ftp(settings);
    // The client reads the same atomic flag that cancel() sets, which lets another thread stop a
    // transfer that is under way.
    ftp.cancelRequest = &cancelRequest;
    ftp.onStatus = [this](const QString& status) { say(QStringLiteral("*** ") + status); };
    ftp.onWork = [this](qint64 bytes) { showProgress(bytes); };
    say(QStringLiteral("Łączę..."));
    QByteArray content;
    try {
        ftp.connect();
        if (!ftp.connected()) {
            say(QStringLiteral("Błąd połączenia z serwerem (1)"));
            return UpdateOutcome::Failed;
        }
        say(QStringLiteral("Połączony"));
        say(QStringLiteral("Pobieram informacje z serwera"));
        content = fetchVersionFile(ftp, settings);
    } catch (const FtpError& e) {
        // A cancel during the connect or the version file fetch ends as Cancelled; any other
        // FtpError ends as Failed, with the error's reason logged first.
        if (e.cancelled()) {
            say(cancelled);
            return UpdateOutcome::Cancelled;
        }
        say(QStringLiteral("*** ") + e.reason());
        say(connectionFailed);
        return UpdateOutcome::Failed;
    }
    if (mode == Mode::Install) {
        // Only Install keeps a copy of the version file; QSaveFile writes to a temporary file and
        // renames it on commit, so a failed write leaves any earlier version.txt whole.
        QSaveFile saved(downloadsDirectory() + versionFileName);
        if (!saved.open(QIODevice::WriteOnly) || saved.write(content) != content.size() || !saved.commit()) {
            say(QStringLiteral("*** Cannot write %1: %2").arg(saved.fileName(), saved.errorString()));
            say(connectionFailed);
            return UpdateOutcome::Failed;
        }
    }
    say(QStringLiteral("OK"));
    // Parsed from the bytes in memory, so a dry run, which saved nothing, reads the same content
    // as an install.
    const VersionFile version = VersionFile::read(IniFile(content));
    showVersion(version, log);
    const UpdateOutcome outcome = offerNewer(ftp, version);
    say(QStringLiteral("KONIEC"));
    // Disconnecting only after offerNewer lets the program file download reuse the session that
    // fetched the version file.
    ftp.disconnect();
    return outcome;
}

UpdateOutcome ProgramUpdate::offerNewer(FtpClient& ftp, const VersionFile& version) {
    // When nothing newer is offered, the key is not checked and no question is asked; the verdict
    // line has already been shown.
    if (!version.offersNewer())
        return UpdateOutcome::UpToDate;
    // Whether the download could be trusted is known before anything is downloaded.
    const std::optional<QByteArray> key = Signature::decodePublicKey(settings.publicKey);
    const std::optional<QByteArray> signature = Signature::decodeSignature(version.signature);
    if (!key || !signature) {
        // The key is tested first, so when both are bad only the key is reported.
        say(QStringLiteral("*** ") + (!key ? QStringLiteral("No valid publisher key is set.")
                                           : QStringLiteral("The version file carries no valid signature.")));
        say(cannotVerify);
        return UpdateOutcome::Refused;
    }
    // A dry run never asks and goes straight to download and verification.
    if (mode == Mode::Install &&
        !prompts.ask(QStringLiteral("Pytanie"), QStringLiteral("Czy pobrać nowszą wersję z internetu ?"))) {
        say(cancelled);
        return UpdateOutcome::Declined;
    }
    return downloadAndExchange(ftp, version, {*key, *signature});
}

UpdateOutcome ProgramUpdate::downloadAndExchange(FtpClient& ftp, const VersionFile& version,
                                                 const Verifier& verifier) {
    const QString file = downloadsDirectory() + programFileName;
    UpdateOutcome outcome = UpdateOutcome::Failed;
    try {
        download(ftp, file);
        verify(file, version, verifier);
        // A cancel that arrives after verify's last check still stops the run here, before any
        // file is exchanged.
        throwIfCancelled();
        if (mode == Mode::DryRun) {
            outcome = UpdateOutcome::WouldInstall;
        } else {
            QString error;
            // exchangeFiles reports its reason through error, which becomes the Failure text; on
            // success it may already have called requestQuit.
            if (!exchangeFiles(&error))
                throw Failure(UpdateOutcome::Failed, error);
            outcome = UpdateOutcome::Installed;
        }
    } catch (const Failure& failure) {
        outcome = failure.outcome;
        if (outcome == UpdateOutcome::Cancelled) {
            say(cancelled);
        } else {
            say(QStringLiteral("*** ") + failure.reason);
            say(downloadFailed);
        }
    }
    // What was downloaded is in the program's place now, or is not wanted.
    QFile::remove(file);
    return outcome;
}

void ProgramUpdate::download(FtpClient& ftp, const QString& file) {
    try {
        say(QStringLiteral("Połączony"));
        // Binary mode keeps the bytes that are hashed and signature-checked identical to the
        // server's, with no line-ending translation.
        ftp.setTransferType(FtpClient::TransferType::Binary);
        // Set before the transfer so the onWork callback can show a percentage.
        totalSize = ftp.size(remoteProgramFile);
        // Checked before the transfer, so an oversized file is never fetched; with the default
        // limit of 268,435,456 bytes, a 300,000,000-byte file stops here as Refused.
        if (totalSize > settings.programFileLimit)
            throw Failure(UpdateOutcome::Refused, QStringLiteral("The program file (%1 bytes) is larger than "
                                                                 "%2 bytes.")
                                                      .arg(totalSize)
                                                      .arg(settings.programFileLimit));
        say(QStringLiteral("Pobieram plik z serwera"));
        const qint64 received = ftp.get(remoteProgramFile, file, totalSize);
        // A transfer of the wrong length, such as 1,000 of 2,048 bytes, counts as Failed, not
        // Refused.
        if (received != totalSize)
            throw Failure(UpdateOutcome::Failed,
                          QStringLiteral("Received %1 bytes of %2.").arg(received).arg(totalSize));
    } catch (const FtpError& e) {
        // The Failures thrown above are not caught here, since this handler converts only
        // FtpError; either way download leaves by a Failure for downloadAndExchange.
        throw Failure(e.cancelled() ? UpdateOutcome::Cancelled : UpdateOutcome::Failed, e.reason());
    }
    // The last progress line becomes a full "N z N [ 100% ]" even when the final onWork call
    // showed less.
    log.replaceLastLine(QStringLiteral("%1 z %1 [ 100% ]").arg(totalSize));
    say(QStringLiteral("Zakończono pobieranie"));
}

void ProgramUpdate::verify(const QString& file, const VersionFile& version, const Verifier& verifier) {
    QFile downloaded(file);
    if (!downloaded.open(QIODevice::ReadOnly))
        throw Failure(UpdateOutcome::Failed,
                      QStringLiteral("Cannot read %1: %2").arg(file, downloaded.errorString()));
    // Reading at most programFileLimit bounds memory; download has already refused any larger
    // size.
    const QByteArray content = downloaded.read(settings.programFileLimit);
    downloaded.close();
    // The SHA-256 is compared only when the version file gives one, in any letter case; the
    // signature below is required whether or not a hash is present.
    if (!version.sha256.isEmpty() &&
        QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex())
                .compare(version.sha256, Qt::CaseInsensitive) != 0)
        throw Failure(UpdateOutcome::Refused,
                      QStringLiteral("The downloaded file does not match its SHA-256."));
    if (!Signature::verify(verifier.publicKey, content, verifier.signature))
        throw Failure(UpdateOutcome::Refused,
                      QStringLiteral("The downloaded file does not carry the publisher's signature."));
    // Checked before the probe, because the probe starts the downloaded program and may wait up to
    // three timeouts of probeSeconds.
    throwIfCancelled();
    // Started where it was downloaded: a temporary folder may forbid running programs.
    constexpr QFile::Permissions executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                              QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                              QFile::ExeOther;
    // Owner read, write and execute plus group and other read and execute; both the probe and,
    // after the exchange, the program run from this file.
    if (!QFile::setPermissions(file, executable))
        throw Failure(UpdateOutcome::Failed, QStringLiteral("Cannot make %1 executable.").arg(file));
    // probeSeconds becomes milliseconds, e.g. 10 becomes 10000, and the expected answer is the
    // version that the version file offered.
    if (const QString refusal = probeProgram(file, version.version, settings.probeSeconds * 1000);
        !refusal.isEmpty())
        throw Failure(UpdateOutcome::Refused, refusal);
}

void ProgramUpdate::throwIfCancelled() const {
    // Carries the fixed "Anulowano" text, which downloadAndExchange shows without the "***"
    // prefix.
    if (cancelRequest)
        throw Failure(UpdateOutcome::Cancelled, cancelled);
}

void ProgramUpdate::showProgress(qint64 bytes) {
    // Guards the division below while the size is unknown or the file is empty.
    if (totalSize == 0)
        return;
    // The percentage rounds down: 1,536 of 4,096 bytes gives "1536 z 4096 [ 37% ]".
    log.replaceLastLine(
        QStringLiteral("%1 z %2 [ %3% ]").arg(bytes).arg(totalSize).arg(bytes * 100 / totalSize));
}

void ProgramUpdate::closingCountdown(const std::function<void(int ms)>& wait) {
    // An empty line is added first, so the countdown replaces it rather than the run's last line.
    log.addLine(QString());
    // Four lines, for 3, 2, 1 and 0, with three waits; no wait follows 0, so the caller can close
    // at once.
    for (int seconds = 3; seconds >= 0; --seconds) {
        const QString unit = seconds == 0 ? QStringLiteral("sekund") : QStringLiteral("sekundy");
        log.replaceLastLine(QStringLiteral("Okno zamknie się automatycznie za %1 %2").arg(seconds).arg(unit));
        if (seconds > 0)
            wait(1000);
    }
}

bool ProgramUpdate::exchangeFiles(QString* error) {
    // The same path that downloadAndExchange downloads to, taken from the current downloads
    // directory.
    const QString download = downloadsDirectory() + programFileName;
    QString reason;
    if (!QFile::exists(download))
        reason = QStringLiteral("Nothing was downloaded.");
    else
        reason = replaceProgramFile(paths.programFile, download);
    // When the new program does not start, restoreProgramFile puts the previous file back before
    // the failure is reported.
    if (reason.isEmpty() && !startProgram(paths.programFile, paths.programDirectory)) {
        restoreProgramFile(paths.programFile);
        reason = QStringLiteral("The new program did not start.");
    }
    if (!reason.isEmpty()) {
        if (error)
            *error = reason;
        return false;
    }
    // Called only after the new program has started, and only when set.
    if (requestQuit)
        requestQuit();
    return true;
}

UpdateCheck checkForUpdate(const UpdateSettings& settings, UpdateLog& log) {
    UpdateCheck check;
    FtpClient ftp(settings);
    try {
        ftp.connect();
        const VersionFile version = VersionFile::read(IniFile(fetchVersionFile(ftp, settings)));
        showVersion(version, log);
        ftp.disconnect();
        // Outcome stays Failed, its default, whenever an FtpError ends the check.
        check.outcome =
            version.offersNewer() ? UpdateCheck::Outcome::Offered : UpdateCheck::Outcome::UpToDate;
    } catch (const FtpError& e) {
        // Sanitised by hand because this free function has no say.
        log.addLine(QStringLiteral("*** ") + withoutControlCharacters(e.reason()));
        log.addLine(connectionFailed);
    }
    return check;
}
