#pragma once

#include <QString>

// Where the updater finds its server and whom it trusts: ZKPROG.INI, section UPDATE.
//   host, port (21), user and password ("ravikel"), tls ("offered": TLS whenever the server offers it;
//   "required": no session without it), cafile (certificates to trust beyond the system's, for a server
//   with its own certificate), publickey (the publisher's Ed25519 public key as base64; the one built in
//   with ZKPROG_UPDATE_KEY when the file names none).
// The bounds of a run are not in the file; the tests shorten them.
struct UpdateSettings {
    static const QString defaultHost;
    static const QString builtInPublicKey;

    QString host = defaultHost;
    int port = 21;
    QString user = QStringLiteral("ravikel");
    QString password = QStringLiteral("ravikel");
    bool tlsRequired = false;
    QString caFile;
    QString publicKey = builtInPublicKey;

    // A transfer that averages under 1 KiB/s for this long fails.
    int stallSeconds = 30;
    // A transfer may last this long plus its size at transferBytesPerSecond.
    int transferSeconds = 60;
    qint64 transferBytesPerSecond = 16 * 1024;
    qint64 versionFileLimit = 64 * 1024;
    qint64 programFileLimit = 256 * 1024 * 1024;
    // How long the downloaded program has to answer --version.
    int probeSeconds = 10;

    // The settings of an INI file; missing keys keep their defaults.
    static UpdateSettings load(const QString& iniFile);
    // The longest a transfer of size bytes may last.
    qint64 transferMilliseconds(qint64 size) const {
        return 1000 * (transferSeconds + size / transferBytesPerSecond);
    }
};
