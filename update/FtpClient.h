#pragma once

#include "update/UpdateSettings.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <atomic>
#include <functional>
#include <stdexcept>

// A failed FTP operation, with the client's reason; cancelled when the caller asked the client to stop.
class FtpError : public std::runtime_error {
public:
    explicit FtpError(const QString& reason, bool cancelled = false)
        : std::runtime_error(reason.toStdString()), text(reason), wasCancelled(cancelled) {}
    const QString& reason() const { return text; }
    bool cancelled() const { return wasCancelled; }

private:
    QString text;
    bool wasCancelled;
};

struct CurlLibrary;

// An FTP client on libcurl for the updater: one session (control connection) from connect to disconnect,
// passive data connections, explicit TLS whenever the server offers it (or always, when the settings require
// it); once the server took AUTH TLS, every data connection is protected too or the session fails. Each
// operation blocks its thread until done (a window runs the client on a worker thread); the status and work
// notifications arrive meanwhile on that thread. Every transfer is bounded by the settings' stall time, its
// duration and a byte limit; setting the cancel flag (from any thread) ends the current operation. Every
// failure throws FtpError.
class FtpClient {
public:
    enum class TransferType { Text, Binary };

    explicit FtpClient(UpdateSettings settings);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Short lines about the session's steps: "Connecting to HOST:PORT.", "Connected.", "TLS secured." (the
    // control connection and every data connection protected, the certificate verified), "Disconnecting.",
    // "Disconnected.".
    std::function<void(const QString& status)> onStatus;
    // The bytes of the current transfer so far.
    std::function<void(qint64 bytes)> onWork;
    // When set, the current and every later operation ends with a cancelled FtpError.
    const std::atomic<bool>* cancelRequest = nullptr;

    // Opens the session and logs in (5 s to connect).
    void connect();
    // True while the session's control connection is open.
    bool connected() const;
    void setTransferType(TransferType type);
    // The size in bytes of a file on the server, as the server reports it.
    qint64 size(const QString& remotePath);
    // Fetches a file of at most limit bytes into a local file, which is written only once the whole
    // transfer succeeded. Returns the number of bytes received.
    qint64 get(const QString& remotePath, const QString& localFile, qint64 limit);
    // Fetches a file of at most limit bytes into memory.
    QByteArray get(const QString& remotePath, qint64 limit);
    // Ends the session (QUIT).
    void disconnect();

private:
    struct Sink;
    struct Callbacks;

    void perform(const QString& remotePath, Sink* sink);
    bool cancelled() const { return cancelRequest && cancelRequest->load(); }
    QByteArray urlOf(const QString& remotePath) const;
    void notify(const QString& status) const;
    void closeSession();

    UpdateSettings settings;
    const CurlLibrary* curl = nullptr; // set by connect, with the handle
    // The CURL easy handle, kept for the session so that its control connection stays open.
    void* handle = nullptr;
    TransferType transferType = TransferType::Binary;
    std::array<char, 256> errorText{}; // curl's reason for the last failure (CURL_ERROR_SIZE bytes)
    // What the server answered to AUTH TLS and PROT P (the last command sent, to match its reply).
    bool tlsAccepted = false;
    bool dataProtected = false;
    bool awaitingProtReply = false;
    bool reportingWork = false;
    qint64 lastWork = -1;
};
