/*
 * Turns exchange operations and outcomes into fixed names and back, and builds the record of a
 * finished exchange with every text and the bytes cut to the record's bounds. The name tables
 * serve both directions, so a name written by operationName or outcomeName is always found again
 * by operationNamed or outcomeNamed. valid() checks the same bounds on a record rebuilt from
 * stored values.
 */
#include "history/HistoryRecord.h"

#include "config/ConfigImage.h"

#include <QDateTime>

#include <array>
#include <utility>

namespace {

using Operation = FinishedExchange::Operation;
using Outcome = FinishedExchange::Outcome;

// Each name here is what the store writes into the operation column; renaming one makes older rows
// unreadable.
const std::array<std::pair<Operation, const char*>, 2> operations{{
    {Operation::Read, "read"},
    {Operation::Program, "program"},
}};

const std::array<std::pair<Outcome, const char*>, 5> outcomes{{
    {Outcome::Completed, "completed"},
    {Outcome::NoAnswer, "no-answer"},
    {Outcome::Refused, "refused"},
    {Outcome::Partial, "partial"},
    {Outcome::PortError, "port-error"},
}};

// A linear search; a value missing from the table gives an empty string.
template <typename Table, typename Value> QString nameIn(const Table& table, Value value) {
    for (const auto& [v, name] : table)
        if (v == value)
            return QLatin1String(name);
    return {};
}

// Value cannot be deduced from a name, so callers give it explicitly; an unknown name gives
// nullopt, which makes recordOf drop the row.
template <typename Value, typename Table>
std::optional<Value> valueIn(const Table& table, const QString& name) {
    for (const auto& [v, n] : table)
        if (name == QLatin1String(n))
            return v;
    return std::nullopt;
}

// Control characters of a port name or status line would break the list's columns and lines.
QString oneLine(const QString& text, int maxLength) {
    // Cutting comes first and each replacement keeps the length, so the result never exceeds
    // maxLength; a tab counts as a control character and becomes '?'.
    QString line = text.left(maxLength);
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control)
            c = QLatin1Char('?');
    return line;
}

} // namespace

QString operationName(Operation operation) {
    return nameIn(operations, operation);
}

QString outcomeName(Outcome outcome) {
    return nameIn(outcomes, outcome);
}

std::optional<Operation> operationNamed(const QString& name) {
    return valueIn<Operation>(operations, name);
}

std::optional<Outcome> outcomeNamed(const QString& name) {
    return valueIn<Outcome>(outcomes, name);
}

HistoryRecord HistoryRecord::of(const FinishedExchange& exchange) {
    HistoryRecord record;
    // This format is exactly 19 characters, matching maxTimeLength.
    record.time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    record.operation = exchange.operation;
    record.outcome = exchange.outcome;
    record.port = oneLine(exchange.port, maxPortLength);
    record.object = oneLine(exchange.object, maxObjectLength);
    record.status = oneLine(exchange.status, maxStatusLength);
    // A negative count becomes 0 and one above the module's size becomes moduleSize, so valid()
    // accepts the count.
    record.byteCount = std::clamp(exchange.byteCount, 0, static_cast<int>(ConfigImage::moduleSize));
    record.bytes = exchange.bytes.left(ConfigImage::moduleSize);
    return record;
}

bool HistoryRecord::wholeConfiguration() const {
    return bytes.size() == ConfigImage::moduleSize;
}

bool HistoryRecord::valid() const {
    const bool texts = time.size() <= maxTimeLength && port.size() <= maxPortLength &&
                       object.size() <= maxObjectLength && status.size() <= maxStatusLength;
    const bool count = byteCount >= 0 && byteCount <= ConfigImage::moduleSize;
    // A Program keeps the whole configuration it was to send, a Read the bytes it received.
    const bool held = operation == Operation::Program ? wholeConfiguration() : bytes.size() == byteCount;
    return texts && count && held;
}

// Port, object and status built by of() have no tabs left, so each line has exactly seven columns.
QString HistoryRecord::listLine() const {
    return QStringList{
        QString::number(id), time, operationName(operation), outcomeName(outcome), port, object, status}
        .join(QLatin1Char('\t'));
}
