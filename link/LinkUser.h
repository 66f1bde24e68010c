#pragma once

#include "link/EComPort.h"

#include <QString>

// What the device link needs of whoever runs it, the main window or the command line: somewhere to log, a
// log view to bring up, a way to keep the user from starting a second command meanwhile, and a progress
// indicator for the configuration stream.
class LinkUser {
public:
    virtual ~LinkUser() = default;

    // Appends a line to the event log.
    virtual void log(const QString& text) = 0;
    virtual void showLog() = 0;
    // While busy, no other command may start (the main window is disabled).
    virtual void setBusy(bool busy) = 0;
    // done of total configuration bytes exchanged.
    virtual void progress(int done, int total) = 0;
    // A toolbar command failed on its port, before its message is shown: a user with a log notes why.
    virtual void portFailed(const EComPort& error) { static_cast<void>(error); }
};
