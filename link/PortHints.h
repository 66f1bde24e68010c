#pragma once

#include <QString>

class EComPort;

// Where the system keeps what the hints look at; the defaults are this machine's.
struct HintSources {
    // The process table: one folder per process, with its program name in "comm" and its open files in "fd".
    QString processes = QStringLiteral("/proc");
    // brltty, installed, takes USB serial adapters with a CH340 chip for braille displays.
    QString brltty = QStringLiteral("/usr/bin/brltty");
};

// What the user can do about a port that would not open, where the cause can be told: missing permission
// (the user must be in the group that owns the device), a port another program holds (named when it can be
// found; ModemManager probing a modem port gets its own fix), or a USB adapter's port missing while brltty
// is installed. Empty for other failures.
QString portErrorHint(const EComPort& error, const QString& portName, const HintSources& sources = {});
