#include "update/FtpClient.h"

#include "update/CurlLibrary.h"

#include <QBuffer>
#include <QSaveFile>
#include <QUrl>

#include <limits>

namespace {

constexpr long connectMilliseconds = 5000;
// A transfer that averages less than this over the settings' stall time has stalled; so has a server that
// leaves a command unanswered as long.
constexpr long stalledBytesPerSecond = 1024;

} // namespace

// Where the bytes of a transfer go: a file, a buffer, or nowhere (a size query).
struct FtpClient::Sink {
    QIODevice* device = nullptr;
    qint64 limit = 0;
    qint64 bytes = 0;
    bool writeFailed = false;
    bool overLimit = false;
};

struct FtpClient::Callbacks {
    static size_t write(char* data, size_t size, size_t count, void* userData) {
        auto* sink = static_cast<Sink*>(userData);
        const auto length = static_cast<qint64>(size * count);
        if (sink->bytes + length > sink->limit) {
            sink->overLimit = true;
            return 0;
        }
        if (sink->device && sink->device->write(data, length) != length) {
            sink->writeFailed = true;
            return 0;
        }
        sink->bytes += length;
        return size * count;
    }

    static int progress(void* userData, curl_off_t, curl_off_t downloadNow, curl_off_t, curl_off_t) {
        auto* client = static_cast<FtpClient*>(userData);
        if (client->reportingWork && downloadNow != client->lastWork && client->onWork) {
            client->lastWork = downloadNow;
            client->onWork(downloadNow);
        }
        return client->cancelled() ? 1 : 0;
    }

    // Watches the control connection: 234 is the server's yes to AUTH TLS, a 2xx reply to PROT P its yes to
    // protected data connections.
    static int debug(CURL*, curl_infotype type, char* data, size_t size, void* userData) {
        auto* client = static_cast<FtpClient*>(userData);
        const QByteArray line(data, static_cast<qsizetype>(std::min<size_t>(size, 8)));
        if (type == CURLINFO_HEADER_OUT)
            client->awaitingProtReply = line.startsWith("PROT P");
        if (type != CURLINFO_HEADER_IN || line.size() < 3)
            return 0;
        if (line.startsWith("234"))
            client->tlsAccepted = true;
        if (client->awaitingProtReply) {
            client->dataProtected = line.startsWith('2');
            client->awaitingProtReply = false;
        }
        return 0;
    }
};

FtpClient::FtpClient(UpdateSettings settings) : settings(std::move(settings)) {}

FtpClient::~FtpClient() {
    closeSession();
}

void FtpClient::notify(const QString& status) const {
    if (onStatus)
        onStatus(status);
}

void FtpClient::connect() {
    closeSession();
    if (!(curl = CurlLibrary::get()) || !(handle = curl->easyInit()))
        throw FtpError(QStringLiteral("The FTP client could not be set up."));
    notify(QStringLiteral("Connecting to %1:%2.").arg(settings.host).arg(settings.port));

    curl->easySetopt(handle, CURLOPT_ERRORBUFFER, errorText.data());
    curl->easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl->easySetopt(handle, CURLOPT_USERNAME, settings.user.toUtf8().constData());
    curl->easySetopt(handle, CURLOPT_PASSWORD, settings.password.toUtf8().constData());
    curl->easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS, connectMilliseconds);
    curl->easySetopt(handle, CURLOPT_LOW_SPEED_LIMIT, stalledBytesPerSecond);
    curl->easySetopt(handle, CURLOPT_LOW_SPEED_TIME, static_cast<long>(settings.stallSeconds));
    curl->easySetopt(handle, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>(settings.stallSeconds));
    // AUTH TLS goes before USER and PASS. With "try" a server that does not offer TLS is spoken to in clear,
    // but one that offers it and then fails the handshake (or shows a certificate nobody vouches for) ends
    // the session: there is no falling back to clear text. Nor is there for the data connections: connect()
    // ends the session when a server took AUTH TLS but refuses PROT P.
    curl->easySetopt(handle, CURLOPT_USE_SSL, settings.tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY);
    curl->easySetopt(handle, CURLOPT_FTPSSLAUTH, CURLFTPAUTH_TLS);
    if (!settings.caFile.isEmpty())
        curl->easySetopt(handle, CURLOPT_CAINFO, settings.caFile.toUtf8().constData());
    curl->easySetopt(handle, CURLOPT_WRITEFUNCTION, &Callbacks::write);
    curl->easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl->easySetopt(handle, CURLOPT_XFERINFOFUNCTION, &Callbacks::progress);
    curl->easySetopt(handle, CURLOPT_XFERINFODATA, this);
    curl->easySetopt(handle, CURLOPT_DEBUGFUNCTION, &Callbacks::debug);
    curl->easySetopt(handle, CURLOPT_DEBUGDATA, this);
    curl->easySetopt(handle, CURLOPT_VERBOSE, 1L);

    // Asking for nothing in the log-in directory connects and logs in.
    perform(QString(), nullptr);
    notify(QStringLiteral("Connected."));
    if (tlsAccepted && !dataProtected) {
        closeSession();
        throw FtpError(QStringLiteral("The server took AUTH TLS but refused to protect the data connections "
                                      "(PROT P)."));
    }
    if (tlsAccepted)
        notify(QStringLiteral("TLS secured."));
}

bool FtpClient::connected() const {
    curl_socket_t socket = CURL_SOCKET_BAD;
    return handle && curl->easyGetinfo(handle, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK &&
           socket != CURL_SOCKET_BAD;
}

void FtpClient::setTransferType(TransferType type) {
    transferType = type;
}

qint64 FtpClient::size(const QString& remotePath) {
    perform(remotePath, nullptr);
    curl_off_t length = -1;
    curl->easyGetinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length < 0)
        throw FtpError(QStringLiteral("The server did not tell the size of %1.").arg(remotePath));
    return length;
}

qint64 FtpClient::get(const QString& remotePath, const QString& localFile, qint64 limit) {
    QSaveFile file(localFile);
    if (!file.open(QIODevice::WriteOnly))
        throw FtpError(QStringLiteral("Cannot write %1: %2").arg(localFile, file.errorString()));
    Sink sink{&file, limit};
    perform(remotePath, &sink);
    if (!file.commit())
        throw FtpError(QStringLiteral("Cannot write %1: %2").arg(localFile, file.errorString()));
    return sink.bytes;
}

QByteArray FtpClient::get(const QString& remotePath, qint64 limit) {
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    Sink sink{&buffer, limit};
    perform(remotePath, &sink);
    return content;
}

void FtpClient::disconnect() {
    notify(QStringLiteral("Disconnecting."));
    closeSession();
    notify(QStringLiteral("Disconnected."));
}

void FtpClient::closeSession() {
    if (handle)
        curl->easyCleanup(handle); // says QUIT on the open control connection
    handle = nullptr;
    tlsAccepted = false;
    dataProtected = false;
    awaitingProtReply = false;
}

QByteArray FtpClient::urlOf(const QString& remotePath) const {
    QString host = settings.host;
    if (host.contains(QLatin1Char(':')))
        host = QLatin1Char('[') + host + QLatin1Char(']');
    QByteArray url = "ftp://" + host.toUtf8() + ':' + QByteArray::number(settings.port) + '/';
    QByteArrayList segments;
    for (const QString& segment : remotePath.split(QLatin1Char('/')))
        segments << QUrl::toPercentEncoding(segment);
    return url + segments.join('/');
}

void FtpClient::perform(const QString& remotePath, Sink* sink) {
    if (!handle)
        throw FtpError(QStringLiteral("Not connected."));
    if (cancelled())
        throw FtpError(QStringLiteral("Cancelled."), true);
    const bool bodyWanted = sink != nullptr;
    // A size query's "headers" come through the write function too; they are not kept.
    Sink discard{nullptr, std::numeric_limits<qint64>::max()};
    curl->easySetopt(handle, CURLOPT_URL, urlOf(remotePath).constData());
    curl->easySetopt(handle, CURLOPT_NOBODY, bodyWanted ? 0L : 1L);
    curl->easySetopt(handle, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(settings.transferMilliseconds(bodyWanted ? sink->limit : 0)));
    curl->easySetopt(handle, CURLOPT_TRANSFERTEXT, transferType == TransferType::Text ? 1L : 0L);
    curl->easySetopt(handle, CURLOPT_WRITEDATA, sink ? sink : &discard);
    errorText[0] = '\0';
    reportingWork = bodyWanted;
    lastWork = -1;
    const CURLcode result = curl->easyPerform(handle);
    reportingWork = false;
    if (result == CURLE_OK)
        return;
    if (result == CURLE_ABORTED_BY_CALLBACK && cancelled())
        throw FtpError(QStringLiteral("Cancelled."), true);
    if (sink && sink->overLimit)
        throw FtpError(
            QStringLiteral("The server sent more than %1 bytes of %2.").arg(sink->limit).arg(remotePath));
    if (sink && sink->writeFailed)
        throw FtpError(sink->device->errorString());
    throw FtpError(QString::fromUtf8(errorText[0] ? errorText.data() : curl->easyStrerror(result)));
}
