#include "link/EnumeratePorts.h"

#include <QSerialPortInfo>

#include <algorithm>

QList<PortInfo> EnumeratePorts() {
    QList<PortInfo> ports;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        QString description = info.description();
        const QString manufacturer = info.manufacturer();
        if (!manufacturer.isEmpty() && !description.contains(manufacturer, Qt::CaseInsensitive))
            description = description.isEmpty() ? manufacturer
                                                : QStringLiteral("%1 (%2)").arg(description, manufacturer);
        ports.append({info.systemLocation(), description});
    }
    std::stable_sort(ports.begin(), ports.end(), [](const PortInfo& a, const PortInfo& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return ports;
}
