#pragma once

#include "link/EnumeratePorts.h"

#include <QList>
#include <QString>

#include <functional>

// Where a list of the machine's serial ports comes from: EnumeratePorts, or a list a test supplies.
using PortSource = std::function<QList<PortInfo>()>;

// The port to use when the user has chosen none: the first USB adapter (ttyUSB, ttyACM) of the list, else the
// first port of the list, and "COM1" only when the machine has no serial port at all.
QString defaultPort(const QList<PortInfo>& ports);

// A network serial port name: "rfc2217://HOST:PORT" with a host and a port number and nothing more.
bool isNetworkPortName(const QString& name);
