#include "update/ProgramUpdate.h"

#include "common/Prompts.h"
#include "files/IniFile.h"
#include "update/FileExchange.h"
#include "update/FtpClient.h"
#include "update/UpdateLog.h"
#include "update/VersionFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString remoteVersionFile = QStringLiteral("tnt/version.txt");
const QString remoteProgramFile = QStringLiteral("tnt/ZK PROG 1.9");
const QString versionFileName = QStringLiteral("version.txt");
const QString programFileName = QStringLiteral("ZK PROG 1.9");

const QString connectionFailed = QStringLiteral("Błąd połączenia z serwerem");
const QString downloadFailed = QStringLiteral("Błąd pobierania pliku, spróbuj jeszcze raz");

// Fails unless the file holds the SHA-256 the version file names (when it names one).
void checkDigest(const QString& file, const QString& expectedHex) {
    if (expectedHex.isEmpty())
        return;
    QFile content(file);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!content.open(QIODevice::ReadOnly) || !hash.addData(&content))
        throw FtpError(QStringLiteral("Cannot read %1: %2").arg(file, content.errorString()));
    if (QString::fromLatin1(hash.result().toHex()).compare(expectedHex, Qt::CaseInsensitive) != 0)
        throw FtpError(QStringLiteral("The downloaded file does not match its SHA-256."));
}

} // namespace

bool installedBySystem(const QString& programFile) {
    const QFileInfo file(programFile);
    const QString path = QDir::cleanPath(file.absoluteFilePath());
    if (path.startsWith(QLatin1String("/usr/")) && !path.startsWith(QLatin1String("/usr/local/")))
        return true;
    return !QFileInfo(file.absolutePath()).isWritable();
}

ProgramUpdate::ProgramUpdate(UpdateSettings settings, UpdatePaths paths, UpdateLog& log, Prompts& prompts)
    : settings(std::move(settings)), paths(std::move(paths)), log(log), prompts(prompts) {}

QString ProgramUpdate::downloadsDirectory() const {
    return paths.programDirectory + QStringLiteral("downloads/");
}

void ProgramUpdate::ftpUpdate() {
    if (installedBySystem(paths.programFile)) {
        log.addLine(QStringLiteral("Program zainstalowany w systemie — zaktualizuj go menedżerem pakietów"));
        return;
    }
    // An existing folder is as good as a new one; one that cannot be made shows when a file goes in it.
    QDir().mkpath(downloadsDirectory());
    totalSize = 0;

    FtpClient ftp(settings);
    ftp.onStatus = [this](const QString& status) { log.addLine(QStringLiteral("*** ") + status); };
    ftp.onWork = [this](qint64 bytes) { showProgress(bytes); };
    log.addLine(QStringLiteral("Łączę..."));
    try {
        ftp.connect();
        if (!ftp.connected()) {
            log.addLine(QStringLiteral("Błąd połączenia z serwerem (1)"));
            return;
        }
        log.addLine(QStringLiteral("Połączony"));
        ftp.setTransferType(FtpClient::TransferType::Text);
        log.addLine(QStringLiteral("Pobieram informacje z serwera"));
        const QString versionPath = downloadsDirectory() + versionFileName;
        ftp.get(remoteVersionFile, versionPath);
        log.addLine(QStringLiteral("OK"));

        QString error;
        const std::optional<IniFile> ini = IniFile::load(versionPath, &error);
        if (!ini)
            throw FtpError(QStringLiteral("Cannot read %1: %2").arg(versionPath, error));
        const VersionFile version = VersionFile::read(*ini);
        for (const QString& line : version.lines())
            log.addLine(line);
        log.addLine(version.verdict());
        if (version.offersNewer()) {
            if (prompts.ask(QStringLiteral("Pytanie"),
                            QStringLiteral("Czy pobrać nowszą wersję z internetu ?")))
                downloadAndExchange(ftp, version.sha256);
            else
                log.addLine(QStringLiteral("Anulowano"));
        }
        log.addLine(QStringLiteral("KONIEC"));
        ftp.disconnect();
    } catch (const FtpError& e) {
        log.addLine(QStringLiteral("*** ") + e.reason());
        log.addLine(connectionFailed);
    }
}

void ProgramUpdate::downloadAndExchange(FtpClient& ftp, const QString& sha256) {
    const QString download = downloadsDirectory() + programFileName;
    try {
        log.addLine(QStringLiteral("Połączony"));
        ftp.setTransferType(FtpClient::TransferType::Binary);
        totalSize = ftp.size(remoteProgramFile);
        log.addLine(QStringLiteral("Pobieram plik z serwera"));
        const qint64 received = ftp.get(remoteProgramFile, download);
        // A file that is not the one the server announced is never put in the program's place.
        try {
            if (received != totalSize)
                throw FtpError(QStringLiteral("Received %1 bytes of %2.").arg(received).arg(totalSize));
            checkDigest(download, sha256);
        } catch (const FtpError&) {
            QFile::remove(download);
            throw;
        }
        log.replaceLastLine(QStringLiteral("%1 z %1 [ 100% ]").arg(totalSize));
        log.addLine(QStringLiteral("Zakończono pobieranie"));
        if (!exchangeFiles())
            throw FtpError(
                QStringLiteral("The new program could not take the place of %1.").arg(paths.programFile));
    } catch (const FtpError& e) {
        log.addLine(QStringLiteral("*** ") + e.reason());
        log.addLine(downloadFailed);
    }
}

void ProgramUpdate::showProgress(qint64 bytes) {
    if (totalSize == 0)
        return;
    log.replaceLastLine(
        QStringLiteral("%1 z %2 [ %3% ]").arg(bytes).arg(totalSize).arg(bytes * 100 / totalSize));
}

void ProgramUpdate::closingCountdown(const std::function<void(int ms)>& wait) {
    log.addLine(QString());
    for (int seconds = 3; seconds >= 0; --seconds) {
        const QString unit = seconds == 0 ? QStringLiteral("sekund") : QStringLiteral("sekundy");
        log.replaceLastLine(QStringLiteral("Okno zamknie się automatycznie za %1 %2").arg(seconds).arg(unit));
        if (seconds > 0)
            wait(1000);
    }
}

bool ProgramUpdate::exchangeFiles() {
    const QString download = downloadsDirectory() + programFileName;
    if (!QFile::exists(download))
        return false;
    if (!replaceProgramFile(paths.programFile, download))
        return false;
    if (!startProgram(paths.programFile, paths.programDirectory)) {
        restoreProgramFile(paths.programFile);
        return false;
    }
    if (requestQuit)
        requestQuit();
    return true;
}

UpdateCheck checkForUpdate(const UpdateSettings& settings, UpdateLog& log) {
    UpdateCheck check;
    FtpClient ftp(settings);
    try {
        ftp.connect();
        ftp.setTransferType(FtpClient::TransferType::Text);
        const VersionFile version = VersionFile::read(IniFile(ftp.get(remoteVersionFile)));
        for (const QString& line : version.lines())
            log.addLine(line);
        log.addLine(version.verdict());
        ftp.disconnect();
        check.outcome =
            version.offersNewer() ? UpdateCheck::Outcome::Offered : UpdateCheck::Outcome::UpToDate;
    } catch (const FtpError& e) {
        log.addLine(QStringLiteral("*** ") + e.reason());
        log.addLine(connectionFailed);
    }
    return check;
}
