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

private:
    QProcess process;
    QString url;
};
