#pragma once

#include <QList>
#include <QString>

// One serial port of the machine: the name to open it by, and what it is (for a USB adapter, its product
// name), for those who show more than the name.
struct PortInfo {
    QString name;
    QString description;
};

// A port as the operating system reports it, before it is described for the user.
struct FoundPort {
    QString location;     // the device path
    QString description;  // the driver's or the USB product's name; may be empty
    QString manufacturer; // may be empty
};

// The machine's serial ports, sorted by name ignoring case. An empty list when there are none.
QList<PortInfo> EnumeratePorts();
// The ports described for the user: the description, followed by the manufacturer in parentheses unless the
// description already names it (the manufacturer alone when there is no description). Sorted by name ignoring
// case; ports whose names differ only in case keep their order.
QList<PortInfo> describePorts(const QList<FoundPort>& found);
// One line of a list of ports: the name, then a tab and the description when there is one.
QString portListLine(const PortInfo& port);
