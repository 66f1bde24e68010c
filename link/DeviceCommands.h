#pragma once

#include "common/StringTable.h"
#include "link/DeviceProtocol.h"
#include "link/EComPort.h"
#include "link/FinishedExchange.h"

#include <QString>

#include <optional>

class ConfigImage;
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
    // Hears of every Read and Program that reached the port, once it has ended (the module history).
    void setExchangeListener(ExchangeListener listener) { exchangeEnded = std::move(listener); }
    // Program first reads the module, with the editor's password, into an image of its own (the editor is
    // left alone), so that what the module held is heard of too; a read that fails stops the Program.
    void setBackupBeforeProgram(bool on) { backupFirst = on; }
    bool backupBeforeProgram() const { return backupFirst; }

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
    // One exchange with target on the port, which it opens and closes; record is filled but for the object
    // number. A port that fails on the way is heard of here, then raised again.
    DeviceProtocol::Result converse(bool write, ConfigImage& target, FinishedExchange& record);
    // The module's copy before a Program; false (and the log says why) when it could not be read.
    bool backUp();
    void tell(const FinishedExchange& record);

    TComPort& port;
    DeviceProtocol& protocol;
    EditorModel& editor;
    ConfigImage& image;
    LinkUser& user;
    Prompts& prompts;
    Language lang = Language::Polish;
    bool running = false;
    bool backupFirst = false;
    ExchangeListener exchangeEnded;
};
