/*
 * Starts the Python FTP script through startChildProcess. Each option that is set adds its flag to
 * the command line, and the script's first line of output gives the port. The script writes its
 * command log, and with TLS its certificate, into workDir. certificate() and commands() read those
 * files back.
 */
#include "tests/support/FtpServer.h"

#include "tests/support/ChildProcess.h"

#include <QFile>

namespace {

constexpr int startMilliseconds = 20000;

} // namespace

// The process ends here, before the members are destroyed, so workDir is removed only after the
// script has stopped writing to it.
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
    if (options.refuseProt)
        arguments << QStringLiteral("--refuse-prot");
    if (!options.endlessFile.isEmpty())
        arguments << QStringLiteral("--endless") << options.endlessFile;
    if (options.trickle)
        arguments << QStringLiteral("--trickle");
    QString portLine;
    if (!startChildProcess(process, QStringLiteral(FTP_SERVER_PYTHON), arguments, startMilliseconds,
                           portLine))
        return false;
    // toInt() gives 0 for a line that is not a number, so an unexpected first line makes start()
    // fail.
    serverPort = portLine.trimmed().toInt();
    return serverPort > 0;
}

QString FtpServer::certificate() const {
    return workDir.filePath(QStringLiteral("cert.pem"));
}

QStringList FtpServer::commands() const {
    QFile log(workDir.filePath(QStringLiteral("commands.log")));
    // Empty when the server has not yet written any log.
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
