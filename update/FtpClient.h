#pragma once

#include "update/UpdateSettings.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <functional>
#include <stdexcept>

// A failed FTP operation, with the client's reason.
class FtpError : public std::runtime_error {
public:
    explicit FtpError(const QString& reason) : std::runtime_error(reason.toStdString()), text(reason) {}
    const QString& reason() const { return text; }

private:
    QString text;
};

// An FTP client on libcurl for the updater: one session (control connection) from connect to disconnect,
// passive data connections, explicit TLS whenever the server offers it (or always, when the settings require
// it). Each operation blocks until done; the status and work notifications arrive meanwhile, and the work
// notification also keeps the Qt event loop serviced. Every failure throws FtpError.
class FtpClient {
public:
    enum class TransferType { Text, Binary };

    explicit FtpClient(UpdateSettings settings);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Short lines about the session's steps: "Connecting to HOST:PORT.", "Connected.", "TLS secured.",
    // "Disconnecting.", "Disconnected.".
    std::function<void(const QString& status)> onStatus;
    // The bytes of the current transfer so far.
    std::function<void(qint64 bytes)> onWork;

    // Opens the session and logs in (5 s to connect).
    void connect();
    // True while the session's control connection is open.
    bool connected() const;
    void setTransferType(TransferType type);
    // The size in bytes of a file on the server, as the server reports it.
    qint64 size(const QString& remotePath);
    // Fetches a file into a local file, which is replaced only once the whole transfer succeeded. Returns
    // the number of bytes received.
    qint64 get(const QString& remotePath, const QString& localFile);
    // Fetches a file into memory.
    QByteArray get(const QString& remotePath);
    // Ends the session (QUIT).
    void disconnect();

private:
    struct Sink;
    struct Callbacks;

    void perform(const QString& remotePath, bool bodyWanted, Sink* sink);
    QByteArray urlOf(const QString& remotePath) const;
    void notify(const QString& status) const;
    void closeSession();

    UpdateSettings settings;
    // The CURL easy handle, kept for the session so that its control connection stays open.
    void* handle = nullptr;
    TransferType transferType = TransferType::Binary;
    std::array<char, 256> errorText{}; // curl's reason for the last failure (CURL_ERROR_SIZE bytes)
    bool tlsAccepted = false;
    bool reportingWork = false;
    qint64 lastWork = -1;
};
