#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// zkmodule-sim started as a real process on a loopback port of its choosing, for the tests that talk to a
// module. The process ends with the object.
class ModuleSim {
public:
    ModuleSim() = default;
    ~ModuleSim();
    ModuleSim(const ModuleSim&) = delete;
    ModuleSim& operator=(const ModuleSim&) = delete;

    // Starts the simulator with these options (--listen is added); false when it did not come up.
    bool start(const QStringList& options = {});
    // Starts the simulator holding these 510 bytes as its configuration (--image, from a file of the
    // object's own), with these further options.
    bool startHolding(const QByteArray& image, const QStringList& options = {});
    // The port name to open it by: "rfc2217://127.0.0.1:PORT".
    const QString& port() const { return url; }
    // The 33 lines of the hex dump of what the module holds now.
    QStringList dump();
    // The lines printed on standard output since the port name that are not part of a dump (such as the
    // service link's "spi: " lines), as far as they have arrived.
    QStringList reports();
    // Waits until the simulator's log (its standard error) has count lines that contain text, as it reports
    // what it took from the line; false when they did not come within the wait. The log also shows in the
    // test's output.
    bool waitForLog(const QString& text, qsizetype count = 1, int milliseconds = 10000);
    // The simulator's log lines so far, without their time stamps.
    QStringList log();
    // Ends the simulator as its "quit" command does.
    void quit();

private:
    // Takes the lines that have arrived, without waiting.
    void collect();
    void collectLog();

    QProcess process;
    QTemporaryDir files;
    QString url;
    QStringList otherLines;
    QStringList logLines;
    QByteArray partialLog;
};
