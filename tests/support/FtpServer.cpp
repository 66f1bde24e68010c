#include "tests/support/FtpServer.h"

#include "tests/support/ChildProcess.h"

#include <QDeadlineTimer>
#include <QFile>

namespace {

constexpr int startMilliseconds = 20000;

} // namespace

FtpServer::~FtpServer() {
    endChildProcess(process);
}

bool FtpServer::start(const QString& root, const Options& options) {
    QStringList arguments{QStringLiteral(FTP_SERVER_SCRIPT), QStringLiteral("--root"), root,
                          QStringLiteral("--log"), workDir.filePath(QStringLiteral("commands.log"))};
    if (options.tls)
        arguments << QStringLiteral("--tls") << workDir.path();
    if (options.dieAfterBytes)
        arguments << QStringLiteral("--die-after") << QString::number(*options.dieAfterBytes);
    if (options.sizeExtra != 0)
        arguments << QStringLiteral("--size-extra") << QString::number(options.sizeExtra);
    // What the server reports on standard error shows in the test's own output.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(FTP_SERVER_PYTHON), arguments);
    if (!process.waitForStarted(startMilliseconds))
        return false;
    const QDeadlineTimer deadline(startMilliseconds);
    while (!process.canReadLine()) {
        if (process.state() != QProcess::Running || deadline.hasExpired() ||
            !process.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return false;
    }
    serverPort = QString::fromUtf8(process.readLine()).trimmed().toInt();
    return serverPort > 0;
}

QString FtpServer::certificate() const {
    return workDir.filePath(QStringLiteral("cert.pem"));
}

QStringList FtpServer::commands() const {
    QFile log(workDir.filePath(QStringLiteral("commands.log")));
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
