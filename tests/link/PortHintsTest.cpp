// The hints for a port that would not open, against a process table and a system laid out in a folder.
#include "link/PortHints.h"
#include "link/EComPort.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// A folder standing for the system: a device file, processes with their open files, maybe brltty.
struct FakeSystem {
    // The proc folder exists even in cases with no process, and the device file is created so that
    // the port path is a real file.
    FakeSystem() {
        QDir(dir.path()).mkpath(QStringLiteral("proc"));
        touch(device);
    }
    // Lays out one process as proc/PID: its program name in comm, ending in a newline, and fd/5 as
    // a symbolic link to openFile, the file the process holds.
    void process(const QString& pid, const QString& program, const QString& openFile) {
        QDir(dir.path()).mkpath(QStringLiteral("proc/%1/fd").arg(pid));
        touch(path(QStringLiteral("proc/%1/comm").arg(pid)), program.toLatin1() + '\n');
        QFile::link(openFile, path(QStringLiteral("proc/%1/fd/5").arg(pid)));
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Creates or truncates the file. The content is optional, so an empty file serves only as a
    // marker.
    static void touch(const QString& file, const QByteArray& content = {}) {
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write(content);
    }
    // The brltty path is handed over whether or not the file exists. Only touching it makes it
    // present.
    HintSources sources() const { return {path(QStringLiteral("proc")), path(QStringLiteral("brltty"))}; }

    QTemporaryDir dir;
    // This is initialized from dir, so dir must stay declared before it.
    QString device = path(QStringLiteral("ttyACM0"));
};

TEST(PortHints, NameTheCauseAndItsFix) {
    // The cases come in two kinds: a busy port, where the holder matters, and a missing port,
    // where brltty and the port's name matter.
    const EComPort busy = EComPort::fromErrno(EComPort::OpenFailed, EBUSY);
    const EComPort missing = EComPort::fromErrno(EComPort::OpenFailed, ENOENT);
    const struct {
        const char* name;
        EComPort error;
        QString holder; // program holding the device, if any
        bool brltty;
        QString port; // empty: the fake device
        QString hint;
    } cases[] = {
        {"held by a program",
         busy,
         QStringLiteral("minicom"),
         false,
         {},
         QStringLiteral("Port DEV jest zajęty przez inny program (minicom, PID 4242); zamknij go i spróbuj "
                        "ponownie.")},
        {"held, holder not found",
         busy,
         {},
         false,
         {},
         QStringLiteral("Port DEV jest zajęty przez inny program; zamknij go i spróbuj ponownie.")},
        {"probed by ModemManager",
         busy,
         QStringLiteral("ModemManager"),
         false,
         {},
         QStringLiteral(
             "Port DEV sprawdza ModemManager, biorąc moduł za modem; wyłącz go: sudo systemctl stop "
             "ModemManager (na stałe: sudo systemctl disable ModemManager).")},
        {"adapter taken by brltty",
         missing,
         {},
         true,
         QStringLiteral("/dev/ttyUSB7"),
         QStringLiteral("Brak portu /dev/ttyUSB7: adapter USB z układem CH340 przejmuje brltty (obsługa "
                        "monitorów brajlowskich); usuń go: sudo apt remove brltty, potem podłącz adapter "
                        "ponownie.")},
        {"missing without brltty", missing, {}, false, QStringLiteral("/dev/ttyUSB7"), {}},
        {"missing non-USB port", missing, {}, true, QStringLiteral("/dev/ttyS4"), {}},
    };
    for (const auto& c : cases) {
        FakeSystem system;
        // This process holds an unrelated file and is present in every case. With no holder given,
        // the hint must still not name it.
        system.process(QStringLiteral("17"), QStringLiteral("bash"), system.path(QStringLiteral("proc")));
        // The expected hints name PID 4242, so the holder must get exactly this id.
        if (!c.holder.isEmpty())
            system.process(QStringLiteral("4242"), c.holder, system.device);
        if (c.brltty)
            FakeSystem::touch(system.path(QStringLiteral("brltty")));
        // The brltty cases use a /dev path that is never created, so that port is missing.
        const QString port = c.port.isEmpty() ? system.device : c.port;
        QString expected = c.hint;
        // DEV in an expected hint stands for the port, which is known only once the temporary
        // folder exists.
        expected.replace(QStringLiteral("DEV"), port);
        // An empty hint is expected when brltty is absent, or when the missing port is not a USB
        // one, as with ttyS4.
        EXPECT_EQ(portErrorHint(c.error, port, system.sources()), expected) << c.name;
    }
}

} // namespace
