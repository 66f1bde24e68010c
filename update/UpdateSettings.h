#pragma once

#include <QString>

// Where the updater finds its server: ZKPROG.INI, section UPDATE.
//   host, port (21), user and password ("ravikel"), tls ("offered": TLS whenever the server offers it;
//   "required": no session without it), cafile (certificates to trust beyond the system's, for a server
//   with its own certificate).
struct UpdateSettings {
    static const QString defaultHost;

    QString host = defaultHost;
    int port = 21;
    QString user = QStringLiteral("ravikel");
    QString password = QStringLiteral("ravikel");
    bool tlsRequired = false;
    QString caFile;

    // The settings of an INI file; missing keys keep their defaults.
    static UpdateSettings load(const QString& iniFile);
};
