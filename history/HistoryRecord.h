#pragma once

#include "link/FinishedExchange.h"

#include <QByteArray>
#include <QString>

#include <optional>

// One exchange kept in the module history.
struct HistoryRecord {
    // Longest texts kept; longer ones are cut when written and refused when read.
    static constexpr int maxTimeLength = 19;
    static constexpr int maxPortLength = 512;
    static constexpr int maxObjectLength = 64;
    static constexpr int maxStatusLength = 512;

    qint64 id = 0;
    QString time; // local time, "YYYY-MM-DD HH:MM:SS"
    FinishedExchange::Operation operation = FinishedExchange::Operation::Read;
    FinishedExchange::Outcome outcome = FinishedExchange::Outcome::Completed;
    QString port;
    QString object;
    QString status;
    int byteCount = 0;
    QByteArray bytes;

    // The record of an exchange that has just ended.
    static HistoryRecord of(const FinishedExchange& exchange);
    // Whether the record holds a whole configuration (every Program, a Read that received all of it).
    bool wholeConfiguration() const;
    // Whether the values fit the record's bounds (a row from the database is checked before use).
    bool valid() const;
    // The line of "zkprog-cli history": id, time, operation, outcome, port, object number, status line,
    // separated by tabs.
    QString listLine() const;
};

// "read", "program"; "completed", "no-answer", "refused", "partial", "port-error".
QString operationName(FinishedExchange::Operation operation);
QString outcomeName(FinishedExchange::Outcome outcome);
std::optional<FinishedExchange::Operation> operationNamed(const QString& name);
std::optional<FinishedExchange::Outcome> outcomeNamed(const QString& name);
