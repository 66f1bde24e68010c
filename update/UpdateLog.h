#pragma once

#include <QString>

// Where an update run reports, line by line: the auxiliary log window, or the terminal.
class UpdateLog {
public:
    virtual ~UpdateLog() = default;
    virtual void addLine(const QString& text) = 0;
    virtual void replaceLastLine(const QString& text) = 0;
};
