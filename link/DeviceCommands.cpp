#include "link/DeviceCommands.h"

#include "common/Prompts.h"
#include "config/ConfigBase.h"
#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"
#include "files/KeptFieldNotices.h"
#include "link/DeviceProtocol.h"
#include "link/LinkUser.h"
#include "link/PortHints.h"
#include "link/TComPort.h"

namespace {

const QString readPortError = QStringLiteral("Błąd otwarcia portu komunikacyjnego ");
constexpr int deleteQuestion = 89;

CommandOutcome outcomeOf(DeviceProtocol::Result result) {
    return result == DeviceProtocol::Result::Completed ? CommandOutcome::Succeeded
                                                       : CommandOutcome::ModuleFailed;
}

} // namespace

DeviceCommands::DeviceCommands(TComPort& port, DeviceProtocol& protocol, EditorModel& editor,
                               ConfigImage& image, LinkUser& user, Prompts& prompts)
    : port(port), protocol(protocol), editor(editor), image(image), user(user), prompts(prompts) {}

void DeviceCommands::setLanguage(Language language) {
    lang = language;
    protocol.setLanguage(language);
}

template <typename Work> CommandResult DeviceCommands::guarded(const QString& failureText, Work work) {
    if (running)
        return {CommandOutcome::Busy, std::nullopt};
    running = true;
    CommandResult result;
    try {
        result.outcome = work();
    } catch (const EComPort& error) {
        // A line that failed on the way is closed, so that the next command opens it afresh.
        if (port.failure())
            port.Close();
        user.portFailed(error);
        const QString hint = portErrorHint(error, port.Port());
        prompts.tell(QString(), hint.isEmpty() ? failureText : failureText + QStringLiteral("\n\n") + hint,
                     Prompts::Icon::None);
        result = {CommandOutcome::PortFailed, error};
    }
    running = false;
    return result;
}

bool DeviceCommands::convert() {
    try {
        form2tab(editor, image);
        return true;
    } catch (const DigitFieldError& error) {
        prompts.tell(QString(), error.message(), Prompts::Icon::None);
        return false;
    }
}

CommandOutcome DeviceCommands::exchange(bool write) {
    user.log(port.Port());
    // The editor is converted before the port is opened: a field that is not a number names itself and the
    // module is left alone.
    if (!convert())
        return CommandOutcome::FieldError;
    port.Open();
    const auto result = protocol.SendReceiveConfig(write, image, editor.text(QStringLiteral("fPASSWORD")),
                                                   editor.checked(QStringLiteral("cbReturnPhones")));
    port.Close();
    // Whatever the outcome: unchanged after a failed check, partly read after a missing byte. What the
    // editor cannot show of a whole configuration is said at once; it stays in the editor's base.
    if (!write) {
        loadReceived(image, editor);
        if (result == DeviceProtocol::Result::Completed)
            for (const QString& line : keptFieldNotices(editor, KeptSource::Module, lang))
                user.log(line);
    }
    return outcomeOf(result);
}

CommandResult DeviceCommands::read() {
    return guarded(readPortError + port.Port(), [this] { return exchange(false); });
}

CommandResult DeviceCommands::program() {
    return guarded(StringTable::text(Pair::PortOpenError, lang) + QLatin1Char(' ') + port.Port(),
                   [this] { return exchange(true); });
}

CommandResult DeviceCommands::deletePassword() {
    return guarded(StringTable::text(Pair::PortOpenError, lang) + QLatin1Char(' ') + port.Port(), [this] {
        user.log(port.Port());
        if (!prompts.ask(StringTable::text(Pair::Question, lang), StringTable::text(deleteQuestion, lang)))
            return CommandOutcome::Cancelled;
        return protocol.DeletePassword() ? CommandOutcome::Succeeded : CommandOutcome::ModuleFailed;
    });
}

CommandResult DeviceCommands::reset() {
    return guarded(StringTable::text(Pair::PortOpenError, lang) + QLatin1Char(' ') + port.Port(), [this] {
        port.Open();
        protocol.resetClick();
        port.Close();
        return CommandOutcome::Succeeded;
    });
}

void DeviceCommands::resetPulse() {
    protocol.resetClick();
}

void DeviceCommands::echo() {
    port.WriteText(QByteArrayLiteral("ECHO\r"));
}

void DeviceCommands::listen() {
    port.Open();
    protocol.setReceiveMode(DeviceProtocol::Mode::Listen);
}

void DeviceCommands::inputStates() {
    protocol.setReceiveMode(DeviceProtocol::Mode::InputStates);
}

void DeviceCommands::stopListening() {
    protocol.setReceiveMode(DeviceProtocol::Mode::Off);
}

void DeviceCommands::stopListeningAndClose() {
    port.Close();
    protocol.setReceiveMode(DeviceProtocol::Mode::Off);
}
