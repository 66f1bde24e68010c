/*
 * Lists the machine's serial ports through QSerialPortInfo and turns each into a name and a
 * description for the user. The raw location, description and manufacturer are gathered first, and
 * describePorts then merges and sorts them, so that rule can run on any list of FoundPort.
 */
#include "link/EnumeratePorts.h"

#include <QSerialPortInfo>

#include <algorithm>

QList<PortInfo> EnumeratePorts() {
    QList<FoundPort> found;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        found.append({info.systemLocation(), info.description(), info.manufacturer()});
    return describePorts(found);
}

QList<PortInfo> describePorts(const QList<FoundPort>& found) {
    QList<PortInfo> ports;
    for (const FoundPort& port : found) {
        QString description = port.description;
        // For example, description "USB Serial" with manufacturer "Maker" gives "USB Serial
        // (Maker)". "Maker USB" stays as it is because it already contains "maker" ignoring case,
        // and an empty description gives "Maker".
        if (!port.manufacturer.isEmpty() && !description.contains(port.manufacturer, Qt::CaseInsensitive))
            description = description.isEmpty()
                              ? port.manufacturer
                              : QStringLiteral("%1 (%2)").arg(description, port.manufacturer);
        ports.append({port.location, description});
    }
    // A stable sort keeps the found order of names equal ignoring case, such as /dev/ttyS0 and
    // /dev/ttys0.
    std::stable_sort(ports.begin(), ports.end(), [](const PortInfo& a, const PortInfo& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return ports;
}

QString portListLine(const PortInfo& port) {
    return port.description.isEmpty() ? port.name : port.name + QLatin1Char('\t') + port.description;
}
