/*
 * Chooses a default port from a list of the machine's ports and tells network port names apart
 * from device names.
 */
#include "link/PortChoice.h"

#include <QUrl>

#include <algorithm>

namespace {

bool isUsbAdapter(const PortInfo& port) {
    // Matches anywhere in the name, so /dev/ttyUSB0 and /dev/ttyACM1 both count.
    return port.name.contains(QLatin1String("ttyUSB")) || port.name.contains(QLatin1String("ttyACM"));
}

} // namespace

QString defaultPort(const QList<PortInfo>& ports) {
    if (ports.isEmpty())
        return QStringLiteral("COM1");
    const auto usb = std::find_if(ports.cbegin(), ports.cend(), isUsbAdapter);
    return usb != ports.cend() ? usb->name : ports.first().name;
}

bool isNetworkPortName(const QString& name) {
    // The prefix is tested ignoring case before the strict parse.
    if (!name.startsWith(QLatin1String("rfc2217://"), Qt::CaseInsensitive))
        return false;
    const QUrl url(name, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && url.port() > 0 && url.userInfo().isEmpty() &&
           (url.path().isEmpty() || url.path() == QLatin1String("/")) && !url.hasQuery() &&
           !url.hasFragment();
}
