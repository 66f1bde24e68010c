#pragma once

#include "ModuleSettings.h"

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <optional>

// The simulator's command line, parsed and checked.
struct SimOptions {
    // Where the network serial port listens; the host as written, for the port name printed.
    QString listenHost = QStringLiteral("127.0.0.1");
    QHostAddress listenAddress{QHostAddress::LocalHost};
    quint16 listenPort = 0;

    // What the module holds at start: a fresh editor's configuration unless one of these says otherwise.
    QString configFile;
    QString imageFile; // 510 bytes held as they are
    bool empty = false;
    std::optional<quint32> randomSeed;

    ModuleSettings module;

    // The clocked service link on the modem lines instead of the serial protocol; its framing starts this
    // many clock edges late.
    bool spi = false;
    int spiSkew = 0;
};

enum class ParseOutcome { Run, Help, Error };

// Parses arguments (the program name first). Help: message holds the help text. Error: message says what is
// wrong with the command line.
ParseOutcome parseOptions(const QStringList& arguments, SimOptions& options, QString& message);
