#pragma once

#include "common/EventLog.h"
#include "config/ConfigImage.h"

#include <QByteArray>
#include <QStringList>

#include <vector>

// The image of a freshly started editor, byte by byte as the module's layout defines it.
ConfigImage defaultImage();

// Collects what an event log shows: the texts as logged, and the view lines.
struct LogCapture {
    explicit LogCapture(EventLog& log);
    QStringList texts;
    QStringList viewLines;
};

// Writes bytes to a file and returns its path (inside a folder that lives as long as the test program).
QString writeTempFile(const QString& name, const QByteArray& content);
QString tempPath(const QString& name);
