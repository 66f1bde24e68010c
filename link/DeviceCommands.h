#pragma once

#include "common/StringTable.h"
#include "link/EComPort.h"

#include <QString>

#include <optional>

class ConfigImage;
class DeviceProtocol;
class EditorModel;
class LinkUser;
class Prompts;
class TComPort;

// How a device command ended.
enum class CommandOutcome {
    Succeeded,    // the command did what it was for
    ModuleFailed, // the module did not answer or refused (the log says how)
    PortFailed,   // the port could not be opened or failed on the way (a message was shown)
    FieldError,   // a digit field of the editor does not hold a number (a message was shown)
    Cancelled,    // the user answered the question with Cancel
    Busy,         // another device command is running
};

struct CommandResult {
    CommandOutcome outcome = CommandOutcome::Succeeded;
    // For PortFailed: the port's error.
    std::optional<EComPort> portError;
};

// The user's commands that talk to the module: Read, Program, Delete password and Reset, and the service
// functions. Each opens the port when it needs it, runs its conversation, closes the port, and reports
// through the event log and, for port failures, a message.
class DeviceCommands {
public:
    DeviceCommands(TComPort& port, DeviceProtocol& protocol, EditorModel& editor, ConfigImage& image,
                   LinkUser& user, Prompts& prompts);

    void setLanguage(Language language);
    // Whether a toolbar command is running (it reports its own port failures).
    bool busy() const { return running; }

    // Editor to image, exchange (read), image to editor.
    CommandResult read();
    // Editor to image, exchange (write).
    CommandResult program();
    // After a confirmation, resets the module and sends the delete command.
    CommandResult deletePassword();
    // One reset pulse.
    CommandResult reset();

    // Service functions; a port error is thrown as EComPort.
    // The reset pulse; the port stays open.
    void resetPulse();
    // Sends "ECHO\r" on the port as it is (it must be open already).
    void echo();
    // Opens the port and logs every line the module sends.
    void listen();
    // Logs only the lines that begin with "ATT".
    void inputStates();
    // Received bytes stay in the port; the port stays open.
    void stopListening();
    // Closes the port and stops listening.
    void stopListeningAndClose();

private:
    // Runs one toolbar command: nothing else may start meanwhile, and the user is never left busy.
    template <typename Work> CommandResult guarded(const QString& failureText, Work work);
    // Editor to image; a digit field that is not a number is shown and false returned.
    bool convert();
    // Read (write false) or Program (write true) on the editor's image.
    CommandOutcome exchange(bool write);

    TComPort& port;
    DeviceProtocol& protocol;
    EditorModel& editor;
    ConfigImage& image;
    LinkUser& user;
    Prompts& prompts;
    Language lang = Language::Polish;
    bool running = false;
};
