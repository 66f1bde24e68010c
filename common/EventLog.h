#pragma once

#include <QObject>
#include <QString>

// The one event log of the program. Log() appends a time-stamped line to the view (through the
// viewLine signal, which the log pane or the command line shows) and a dated line to the log file.
class EventLog : public QObject {
    Q_OBJECT
public:
    // A log file that has grown to this size is moved aside to the same name with ".1" (replacing the one
    // before) and a new one begun, so that a module flooding the line cannot fill the disk.
    static constexpr qint64 maxFileBytes = 10 * 1024 * 1024;

    // An empty file name keeps the log in the view only.
    explicit EventLog(QString filePath, QObject* parent = nullptr);

    const QString& filePath() const { return path; }

    // "hh:mm:ss text" to the view, then "YYYY-MM-DD hh:mm:ss text" to the file. A file that cannot be
    // written is ignored: the view line stays.
    void Log(const QString& text);
    // A line for the view only, without time stamp, not kept in the file.
    void appendBare(const QString& text);

signals:
    // line: the text as the view shows it; bare: true for lines without time stamp.
    void viewLine(const QString& line, const QString& text, bool bare);

private:
    void appendToFile(const QString& text);

    QString path;
};
