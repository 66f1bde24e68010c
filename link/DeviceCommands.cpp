/*
 * Runs the toolbar's module commands on top of DeviceProtocol and TComPort, and turns their ends
 * into a CommandOutcome. read and program go through guarded, which refuses a second command while
 * one runs and turns an EComPort into a shown message and PortFailed. Inside guarded, exchange
 * converts the editor to the image, optionally reads a backup, and converse opens the port, runs
 * SendReceiveConfig, closes it and fills a FinishedExchange. Each exchange whose port opened,
 * including the backup and one that failed on the line, is passed to the exchange listener through
 * tell. The service functions run outside guarded and let EComPort through to their caller.
 */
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

// The failure text of Read, with the port name appended. Program, Delete password and Reset build
// theirs from the string table in the current language.
const QString readPortError = QStringLiteral("Błąd otwarcia portu komunikacyjnego ");
constexpr int deleteQuestion = 89;
const QString objectControl = QStringLiteral("fOBJECT");

// Only Completed counts as success. NoAnswer and Refused both become ModuleFailed, and the
// difference stays in the log and the exchange record.
CommandOutcome outcomeOf(DeviceProtocol::Result result) {
    return result == DeviceProtocol::Result::Completed ? CommandOutcome::Succeeded
                                                       : CommandOutcome::ModuleFailed;
}

// A stream that stopped after a byte went out (Program) or came in (Read) left a part done, whatever stopped
// it.
FinishedExchange::Outcome exchangeOutcome(DeviceProtocol::Result result, int streamed) {
    using Outcome = FinishedExchange::Outcome;
    if (result == DeviceProtocol::Result::Completed)
        return Outcome::Completed;
    // For example, a Program refused at the 100th byte had 100 bytes sent and is Partial. An
    // exchange that streamed nothing stays NoAnswer or Refused.
    if (streamed > 0)
        return Outcome::Partial;
    return result == DeviceProtocol::Result::NoAnswer ? Outcome::NoAnswer : Outcome::Refused;
}

// count must not exceed the image's size. Program passes moduleSize, and Read passes the number of
// bytes answered.
QByteArray bytesOf(const ConfigImage& image, int count) {
    return QByteArray(reinterpret_cast<const char*>(image.data().data()), count);
}

// The object number of a whole configuration read apart from the editor.
QString objectOf(ConfigImage image) {
    // A throwaway editor, so the backup's object number is found without touching the real
    // editor's fields.
    EditorModel scratch;
    loadReceived(image, scratch);
    return scratch.text(objectControl);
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
    // A command that starts while another runs returns Busy at once, without touching the port.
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
    // Cleared on both the normal and the port-failure path, so the next command can start.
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
    // The backup is read only for Program and only when it is switched on. A failed backup stops
    // before anything is written, and backUp has already logged why.
    if (write && backupFirst && !backUp())
        return CommandOutcome::ModuleFailed;
    FinishedExchange record;
    const auto result = converse(write, image, record);
    // Whatever the outcome: unchanged after a failed check, partly read after a missing byte. What the
    // editor cannot show of a whole configuration is said at once; it stays in the editor's base.
    if (!write) {
        loadReceived(image, editor);
        if (result == DeviceProtocol::Result::Completed)
            for (const QString& line : keptFieldNotices(editor, KeptSource::Module, lang))
                user.log(line);
    }
    // Taken from the editor. For Read it is what was just loaded; for Program it is what was sent.
    record.object = editor.text(objectControl);
    tell(record);
    return outcomeOf(result);
}

DeviceProtocol::Result DeviceCommands::converse(bool write, ConfigImage& target, FinishedExchange& record) {
    record.operation = write ? FinishedExchange::Operation::Program : FinishedExchange::Operation::Read;
    record.port = port.Port();
    // For Program the record holds the whole image sent. For Read the bytes are taken in fill,
    // once the count answered is known.
    if (write)
        record.bytes = bytesOf(target, ConfigImage::moduleSize);
    // Opened outside the try, so an Open that fails throws straight to guarded and no record is
    // told.
    port.Open();
    // The bytes read are taken before tab2form changes the image in place.
    const auto fill = [&](FinishedExchange::Outcome outcome) {
        record.outcome = outcome;
        record.status = protocol.statusText();
        record.byteCount = write ? protocol.streamSent() : protocol.streamAnswered();
        if (!write)
            record.bytes = bytesOf(target, record.byteCount);
    };
    try {
        const auto result =
            protocol.SendReceiveConfig(write, target, editor.text(QStringLiteral("fPASSWORD")),
                                       editor.checked(QStringLiteral("cbReturnPhones")));
        // Closed here because SendReceiveConfig ends with a reset pulse, which leaves the port
        // open.
        port.Close();
        fill(exchangeOutcome(result, write ? protocol.streamSent() : protocol.streamAnswered()));
        return result;
    } catch (const EComPort& error) {
        fill(FinishedExchange::Outcome::PortError);
        // The status line is still empty when the failure came before it was logged; the port's
        // own message is used instead.
        if (record.status.isEmpty())
            record.status = error.message();
        record.object = editor.text(objectControl);
        tell(record);
        // Rethrown so that guarded shows the message and returns PortFailed. The listener has
        // already heard of the exchange.
        throw;
    }
}

bool DeviceCommands::backUp() {
    // The backup is read into a copy of the editor's image, so the converted image about to be
    // written stays as it is.
    ConfigImage copy = image;
    FinishedExchange record;
    const bool read = converse(false, copy, record) == DeviceProtocol::Result::Completed;
    // A failed backup gets the editor's object number, since the copy may hold only part of a
    // configuration.
    record.object = read ? objectOf(copy) : editor.text(objectControl);
    tell(record);
    if (!read)
        user.log(lang == Language::Polish
                     ? QStringLiteral("Nie odczytano kopii modułu: programowanie przerwane.")
                     : QStringLiteral("The module's copy was not read: programming stopped."));
    return read;
}

// With no listener set, the record is dropped.
void DeviceCommands::tell(const FinishedExchange& record) {
    if (exchangeEnded)
        exchangeEnded(record);
}

CommandResult DeviceCommands::read() {
    return guarded(readPortError + port.Port(), [this] { return exchange(false); });
}

CommandResult DeviceCommands::program() {
    return guarded(StringTable::text(Pair::PortOpenError, lang) + QLatin1Char(' ') + port.Port(),
                   [this] { return exchange(true); });
}

CommandResult DeviceCommands::deletePassword() {
    // The port is not opened here: DeletePassword opens and closes it itself, and only after the
    // user confirms.
    return guarded(StringTable::text(Pair::PortOpenError, lang) + QLatin1Char(' ') + port.Port(), [this] {
        user.log(port.Port());
        if (!prompts.ask(StringTable::text(Pair::Question, lang), StringTable::text(deleteQuestion, lang)))
            return CommandOutcome::Cancelled;
        return protocol.DeletePassword() ? CommandOutcome::Succeeded : CommandOutcome::ModuleFailed;
    });
}

CommandResult DeviceCommands::reset() {
    // Unlike resetPulse, this closes the port again after the pulse.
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

// The port opens before the mode changes, so an Open that throws leaves the receive mode as it
// was.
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

// The port closes first, then the mode turns off. While the mode is Off, ComPort1RxChar ignores
// the received-data event.
void DeviceCommands::stopListeningAndClose() {
    port.Close();
    protocol.setReceiveMode(DeviceProtocol::Mode::Off);
}
