#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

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
    // The port name to open it by: "rfc2217://127.0.0.1:PORT".
    const QString& port() const { return url; }
    // The 33 lines of the hex dump of what the module holds now.
    QStringList dump();
    // The lines printed on standard output since the port name that are not part of a dump (such as the
    // service link's "spi: " lines), as far as they have arrived.
    QStringList reports();
    // Ends the simulator as its "quit" command does.
    void quit();

private:
    // Takes the lines that have arrived, without waiting.
    void collect();

    QProcess process;
    QString url;
    QStringList otherLines;
};
