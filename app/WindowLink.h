#pragma once

#include "history/ModuleHistory.h"
#include "link/DeviceCommands.h"
#include "link/DeviceProtocol.h"
#include "link/LineTrace.h"
#include "link/LinkUser.h"
#include "link/TComPort.h"

#include <QObject>

#include <functional>
#include <optional>

class EventLog;
class InputBlocker;
class QProgressBar;
class QWidget;
struct ProgramState;

// The main window's side of the device link: its port ComPort1, the conversation and the commands, bound
// to the window, and the module history that keeps every Read and Program. The log goes to the event log, the
// window takes no input while a command runs, a progress bar shows the configuration bytes exchanged, and a
// port error of a service function is shown to the user.
class WindowLink : public QObject, public LinkUser {
    Q_OBJECT
public:
    // showLog: brings the log view up. progress: the bar that shows the stream (hidden when idle).
    WindowLink(ProgramState& state, Prompts& prompts, QWidget* window, QProgressBar* progress,
               std::function<void()> showLog);

    TComPort& port() { return ComPort1; }
    DeviceCommands& commands() { return deviceCommands; }
    void setLanguage(Language language) {
        deviceCommands.setLanguage(language);
        history.setLanguage(language);
    }
    const QString& historyFile() const { return history.path(); }

    // Runs a service function; a port error it raises is shown with its message, as the toolkit shows an
    // error no one catches.
    void service(const std::function<void()>& function);
    // Turns the line trace on (into path) or off; the log says which and where.
    void setTrace(bool on, const QString& path);
    bool tracing() const { return trace.has_value(); }

    void log(const QString& text) override;
    void showLog() override { bringUpLog(); }
    void setBusy(bool busy) override;
    void progress(int done, int total) override;
    // A port that failed on the way (the connection lost mid-read, say): the log says why, as the command
    // line does. A port that would not open is named by the message box alone.
    void portFailed(const EComPort& error) override;

signals:
    // A Read or Program has ended and the history was offered its record.
    void exchangeRecorded();

private:
    ProgramState& state;
    Prompts& prompts;
    InputBlocker* blocker;
    QProgressBar* bar;
    std::function<void()> bringUpLog;
    TComPort ComPort1;
    DeviceProtocol protocol;
    DeviceCommands deviceCommands;
    ModuleHistory history;
    std::optional<LineTrace> trace;
};
