#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// A Read or Program that reached the module's port, as it ended: what the module history keeps of it.
struct FinishedExchange {
    enum class Operation { Read, Program };
    enum class Outcome {
        Completed, // the whole configuration went across
        NoAnswer,  // the module did not answer before the stream
        Refused,   // a check of the exchange failed before the stream
        Partial,   // the stream stopped after at least one byte
        PortError, // the port failed on the way
    };

    Operation operation = Operation::Read;
    Outcome outcome = Outcome::Completed;
    QString port;
    // The object number of the configuration: the one read, or the one sent.
    QString object;
    // The exchange's status line; for a port error without one, the port's message.
    QString status;
    // Stream bytes sent (Program) or received (Read).
    int byteCount = 0;
    // Program: the 510 bytes sent or to be sent; Read: the bytes received, byteCount of them.
    QByteArray bytes;
};

// Called once an exchange has ended, after its port was closed or found failed.
using ExchangeListener = std::function<void(const FinishedExchange&)>;
