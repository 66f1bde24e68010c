#pragma once

#include <QList>
#include <QString>

// One serial port of the machine: the name to open it by, and what it is (for a USB adapter, its product
// name), for those who show more than the name.
struct PortInfo {
    QString name;
    QString description;
};

// The machine's serial ports, sorted by name ignoring case. An empty list when there are none.
QList<PortInfo> EnumeratePorts();
