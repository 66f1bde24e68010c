#pragma once

#include <QString>

class EComPort;

// What the user can do about a port that would not open, where the system says why: missing permission (the
// user must be in the group that owns the device) or a port another program holds. Empty for other failures.
QString portErrorHint(const EComPort& error, const QString& portName);
