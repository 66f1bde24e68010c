#include "link/PortHints.h"

#include "link/EComPort.h"

#include <grp.h>
#include <sys/stat.h>

namespace {

// The group that owns the device, "dialout" on Debian for serial ports; that name when it cannot be found.
QString owningGroup(const QString& portName) {
    struct stat device {};
    if (::stat(portName.toLocal8Bit().constData(), &device) == 0)
        if (const group* owner = ::getgrgid(device.st_gid))
            return QString::fromLocal8Bit(owner->gr_name);
    return QStringLiteral("dialout");
}

} // namespace

QString portErrorHint(const EComPort& error, const QString& portName) {
    switch (error.cause()) {
    case EComPort::Cause::Permission:
        return QStringLiteral("Brak uprawnień do portu %1: użytkownik musi należeć do grupy %2 "
                              "(sudo usermod -aG %2 $USER, potem ponowne zalogowanie).")
            .arg(portName, owningGroup(portName));
    case EComPort::Cause::InUse:
        return QStringLiteral("Port %1 jest zajęty przez inny program; zamknij go i spróbuj ponownie.")
            .arg(portName);
    case EComPort::Cause::NotFound:
    case EComPort::Cause::Other:
        break;
    }
    return {};
}
