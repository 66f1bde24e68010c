/*
 * Builds advice in Polish for a port that would not open, chosen by the error's cause. For
 * permission it names the device's owning group, for a port in use it searches the process table
 * for a holder, and for a missing USB port it checks whether brltty is installed. Every lookup
 * reads the paths in HintSources. A lookup that fails falls back to a plainer hint instead of
 * throwing.
 */
#include "link/PortHints.h"

#include "link/EComPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <grp.h>
#include <sys/stat.h>

#include <optional>

namespace {

// The group that owns the device, "dialout" on Debian for serial ports; that name when it cannot be found.
QString owningGroup(const QString& portName) {
    struct stat device {};
    // stat follows symbolic links, so a linked name reports the group of the device it points to.
    if (::stat(portName.toLocal8Bit().constData(), &device) == 0)
        if (const group* owner = ::getgrgid(device.st_gid))
            return QString::fromLocal8Bit(owner->gr_name);
    return QStringLiteral("dialout");
}

struct Holder {
    QString program;
    QString pid;
};

// The first process found with the device open; the processes of other users cannot be looked into.
std::optional<Holder> holderOf(const QString& portName, const QString& processes) {
    // Resolves symbolic links so they compare with the fd link targets. A device that does not
    // exist gives an empty path and no holder.
    const QString device = QFileInfo(portName).canonicalFilePath();
    if (device.isEmpty())
        return std::nullopt;
    const QDir table(processes);
    for (const QString& pid : table.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // Skips entries that are not process numbers, such as "self".
        if (pid.isEmpty() || !pid.front().isDigit())
            continue;
        const QDir files(table.filePath(pid + QStringLiteral("/fd")));
        // QDir::System lists links to device files as well as to regular files. The fd folders of
        // other users' processes list nothing.
        for (const QFileInfo& file : files.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            if (file.symLinkTarget() != device)
                continue;
            QFile comm(table.filePath(pid + QStringLiteral("/comm")));
            // At most 64 bytes are read and the trailing newline is trimmed. An unreadable comm
            // leaves the program name empty.
            const QString program =
                comm.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(comm.read(64)).trimmed() : QString();
            return Holder{program, pid};
        }
    }
    return std::nullopt;
}

QString inUseHint(const QString& portName, const HintSources& sources) {
    const auto holder = holderOf(portName, sources.processes);
    if (holder && holder->program == QLatin1String("ModemManager"))
        return QStringLiteral(
                   "Port %1 sprawdza ModemManager, biorąc moduł za modem; wyłącz go: sudo systemctl "
                   "stop ModemManager (na stałe: sudo systemctl disable ModemManager).")
            .arg(portName);
    // Without a holder the hint only says the port is busy.
    const QString who =
        holder ? QStringLiteral(" (%1, PID %2)").arg(holder->program, holder->pid) : QString();
    return QStringLiteral("Port %1 jest zajęty przez inny program%2; zamknij go i spróbuj ponownie.")
        .arg(portName, who);
}

} // namespace

QString portErrorHint(const EComPort& error, const QString& portName, const HintSources& sources) {
    switch (error.cause()) {
    case EComPort::Cause::Permission:
        return QStringLiteral("Brak uprawnień do portu %1: użytkownik musi należeć do grupy %2 "
                              "(sudo usermod -aG %2 $USER, potem ponowne zalogowanie).")
            .arg(portName, owningGroup(portName));
    case EComPort::Cause::InUse:
        return inUseHint(portName, sources);
    case EComPort::Cause::NotFound:
        // Applies only to /dev/ttyUSB names and only when the brltty file exists. Otherwise it
        // falls through to an empty hint.
        if (portName.startsWith(QLatin1String("/dev/ttyUSB")) && QFileInfo::exists(sources.brltty))
            return QStringLiteral("Brak portu %1: adapter USB z układem CH340 przejmuje brltty (obsługa "
                                  "monitorów brajlowskich); usuń go: sudo apt remove brltty, potem podłącz "
                                  "adapter ponownie.")
                .arg(portName);
        break;
    case EComPort::Cause::Other:
        break;
    }
    // An empty string means no hint can be given for this cause.
    return {};
}
