#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// The update server for the updater's tests: ftp_server.py (pyftpdlib) started as a real process on a
// loopback port of its choosing, serving user ravikel/ravikel from a directory the test fills. The process
// ends with the object.
class FtpServer {
public:
    struct Options {
        bool tls = false;                 // explicit TLS with a self-signed certificate, see certificate()
        std::optional<int> dieAfterBytes; // the server dies after sending this much of the program file
        int sizeExtra = 0;                // SIZE answers this many bytes more than the file holds
        bool refuseProt = false;          // a TLS server that refuses PROT P (data connections stay clear)
        QString endlessFile;              // the file of this name is sent without end
        bool trickle = false;             // every data connection sends about 2 bytes a second
    };

    FtpServer() = default;
    ~FtpServer();
    FtpServer(const FtpServer&) = delete;
    FtpServer& operator=(const FtpServer&) = delete;

    // Starts the server on root; false when it did not come up.
    bool start(const QString& root, const Options& options);
    int port() const { return serverPort; }
    // The certificate a TLS server shows (a file to trust it by).
    QString certificate() const;
    // The commands received so far, one each, in order; the password shows as "PASS ******".
    QStringList commands() const;

private:
    QProcess process;
    QTemporaryDir workDir; // the command log and the certificate
    int serverPort = 0;
};
