#include "console/ServiceConsole.h"

#include "common/Cp1250.h"
#include "common/Prompts.h"
#include "config/ConfigImage.h"
#include "console/ServiceBytes.h"

#include <QCoreApplication>
#include <QScopeGuard>

#include <chrono>
#include <thread>

namespace {

using namespace ServiceBytes;

// What the console sends while it has nothing to send.
constexpr std::uint8_t idleByte = 0x00;
constexpr std::uint8_t lineFeed = 0x0A;
constexpr std::uint8_t firstShown = 9;
constexpr std::uint8_t lastShown = 127;
// The bytes of 0x02 in a row after which the link is in step.
constexpr std::uint8_t inStepCount = 5;
constexpr std::uint8_t eepromMarker = 0x99;
constexpr int eepromBytes = 495;
constexpr int spiTimerMilliseconds = 50;
constexpr auto clockWait = std::chrono::milliseconds(1);
// A sleep of the system runs past its time by about 0.2 ms, which on a 1 ms clock pulse slows the link by a
// fifth: the wait sleeps short of its end and yields the processor until the end.
constexpr auto wakeBefore = std::chrono::microseconds(200);

// Status panels by index: the port, the link state, the bytes still to send, (unused), listening.
constexpr int portPanel = 0;
constexpr int linkPanel = 1;
constexpr int remainingPanel = 2;
constexpr int listeningPanel = 4;

const QString sendingText = QStringLiteral("Wysyłanie...");

QByteArray bytes(std::initializer_list<std::uint8_t> values) {
    QByteArray out;
    for (const std::uint8_t value : values)
        out += static_cast<char>(value);
    return out;
}

void processEvents() {
    QCoreApplication::processEvents();
}

// At least 1 ms, and as little more as the system allows.
void waitClock() {
    const auto end = std::chrono::steady_clock::now() + clockWait;
    std::this_thread::sleep_until(end - wakeBefore);
    while (std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
}

} // namespace

ServiceConsole::ServiceConsole(ConfigImage& image, const QString& historyFile, Prompts& prompts,
                               QObject* parent)
    : QObject(parent), image(image), historyFile(historyFile), prompts(prompts) {
    // The console's port keeps its defaults: 9600 8N1, no flow control, DTR and RTS off, every event.
    connect(&ComPort1, &TComPort::DSRChange, this, [this](bool on) { dsrFlag = on; });
    SPITimer.setInterval(spiTimerMilliseconds);
    connect(&SPITimer, &QTimer::timeout, this, &ServiceConsole::SPITimerTimer);
    lines.load(historyFile);
}

void ServiceConsole::setInputText(const QString& text) {
    if (text == input)
        return;
    input = text;
    emit inputChanged();
}

void ServiceConsole::enterLine() {
    if (writingEeprom())
        return;
    lines.resetCursor();
    const QString line = input;
    emit consoleLine(QStringLiteral("Cmd> ") + line);
    if (!line.isEmpty())
        lines.add(line);
    QByteArray command;
    for (const char c : cp1250::encode(line)) {
        command += static_cast<char>(typedCharacter);
        command += c;
    }
    queue(command + bytes({typedCharacter, endOfLine}));
}

void ServiceConsole::historyUp() {
    setInputText(lines.up());
}

void ServiceConsole::historyDown() {
    setInputText(lines.down());
}

bool ServiceConsole::saveHistory(QString* error) {
    return lines.save(historyFile, error);
}

void ServiceConsole::readStates() {
    if (writingEeprom())
        return;
    emit consoleLine(QStringLiteral("Exe> ?Read params"));
    queue(bytes({readStatesCommand}));
}

void ServiceConsole::setLeds() {
    if (writingEeprom())
        return;
    const QString line = input;
    emit consoleLine(QStringLiteral("Exe> Led: ") + line);
    queue(bytes({ledCommand}) + cp1250::encode(line));
}

void ServiceConsole::ctrlZ() {
    if (writingEeprom())
        return;
    // Behind a command that is still going out; alone, from its first byte.
    if (pending.isEmpty())
        nextIndex = 1;
    pending += bytes({typedCharacter, endOfMessage});
    showSending(sendingText);
}

void ServiceConsole::listeningOn() {
    if (writingEeprom())
        return;
    emit consoleLine(QStringLiteral("Exe> GSMlisteningON"));
    setPanel(listeningPanel, QStringLiteral("GSM listening"));
    queue(bytes({listeningOnCommand}));
}

void ServiceConsole::listeningOff() {
    if (writingEeprom())
        return;
    emit consoleLine(QStringLiteral("Exe> GSMlisteningOFF"));
    setPanel(listeningPanel, QStringLiteral("!GSM listening"));
    queue(bytes({listeningOffCommand}));
}

void ServiceConsole::serviceMode() {
    if (writingEeprom())
        return;
    emit consoleLine(QStringLiteral("Exe> Enter service mode"));
    queue(bytes({serviceModeCommand}));
}

void ServiceConsole::resetEepPointer() {
    if (writingEeprom())
        return;
    emit consoleLine(QStringLiteral("Exe> Reset EEP PTR"));
    queue(bytes({resetPointerCommand}));
}

void ServiceConsole::writeEeprom() {
    if (writingEeprom())
        return;
    image[0] = eepromMarker;
    eepromIndex = 1;
    SPITimer.start();
}

// Image offsets 0 to 494 go out one command each, the next one queued once the last has gone.
void ServiceConsole::SPITimerTimer() {
    if (pending.isEmpty()) {
        pending = bytes({eepromByteCommand, image[eepromIndex - 1]});
        nextIndex = 1;
        showSending(QStringLiteral("Wysyłanie ") + QString::number(eepromIndex));
        ++eepromIndex;
    }
    if (eepromIndex > eepromBytes) {
        SPITimer.stop();
        emit consoleLine(QStringLiteral("Info> Finished"));
    }
}

void ServiceConsole::queue(const QByteArray& command) {
    pending = command;
    nextIndex = 1;
    showSending(sendingText);
}

void ServiceConsole::showSending(const QString& text) {
    input = text;
    inputOpen = false;
    emit inputChanged();
}

void ServiceConsole::giveInputBack() {
    input.clear();
    inputOpen = true;
    emit inputChanged();
    emit inputReturned();
}

void ServiceConsole::start(const QString& portName) {
    if (runningFlag)
        return;
    runningFlag = true;
    emit statusChanged();
    bool opened = false;
    {
        // Every way out of the link, a line that failed inside the loop included, closes the port and shows
        // the link off; a line error then goes on to the window.
        const auto ended = qScopeGuard([this] {
            closePortQuietly();
            runningFlag = false;
            setPanel(linkPanel, QStringLiteral("Off"));
            emit statusChanged();
        });
        opened = openPort(portName);
        if (opened)
            SPI(portName);
    }
    // Told once the port is closed again: one that opened but refused DTR is not left open behind the
    // message.
    if (!opened)
        prompts.tell(QString(), QStringLiteral("Błąd otwarcia portu ") + portName, Prompts::Icon::None);
}

void ServiceConsole::stop() {
    runningFlag = false;
}

bool ServiceConsole::openPort(const QString& portName) {
    try {
        ComPort1.setPort(portName);
        ComPort1.Open();
        settling.restart();
        ComPort1.SetDtrLine(false);
        return true;
    } catch (const EComPort&) {
        return false;
    }
}

void ServiceConsole::SPI(const QString& portName) {
    syncCounter = inStepCount;
    setPanel(portPanel, QStringLiteral("SPI/") + portName);
    while (runningFlag) {
        // Out of step, the module would take a command's bits shifted into other bytes: the command waits
        // until the link is in step.
        const std::uint8_t out = syncCounter == 0 ? nextByte() : idleByte;
        setPanel(remainingPanel, QString::number(std::max<qsizetype>(0, pending.size() - (nextIndex - 1))));
        processEvents();
        const std::uint8_t in = exchangeByte(out);
        waitClock();
        if (syncCounter == 0)
            received(in);
        else
            keepInStep(in);
        setPanel(linkPanel, syncCounter == 0 ? QStringLiteral("ON") : QStringLiteral("ERR:sync"));
    }
}

std::uint8_t ServiceConsole::nextByte() {
    if (pending.isEmpty()) {
        nextIndex = 1;
        return idleByte;
    }
    if (nextIndex <= pending.size())
        return static_cast<std::uint8_t>(pending[nextIndex++ - 1]);
    pending.clear();
    giveInputBack();
    return idleByte;
}

std::uint8_t ServiceConsole::exchangeByte(std::uint8_t out) {
    std::uint8_t in = 0;
    for (int bit = 7; bit >= 0; --bit) {
        // Both data lines are inverted: a line that is on carries 0.
        ComPort1.SetRtsLine(((out >> bit) & 1) == 0);
        ComPort1.SetDtrLine(true);
        waitClock();
        // Over a network port the module's answer on DSR travels as a message: it is in once the line changes
        // are.
        settling.settle(ComPort1);
        processEvents();
        in = static_cast<std::uint8_t>((in << 1) | (dsrFlag ? 0 : 1));
        ComPort1.SetDtrLine(false);
        processEvents();
    }
    return in;
}

void ServiceConsole::received(std::uint8_t byte) {
    if (byte < firstShown || byte > lastShown || byte == lineFeed)
        return;
    if (byte == endOfLine) {
        emit consoleLine(QStringLiteral("Ans> ") + cp1250::decode(replyLine));
        replyLine.clear();
        return;
    }
    replyLine += static_cast<char>(byte);
}

// Out of step, every byte but 0x02 costs one more clock edge, which moves the framing by one bit, and the
// count of 0x02 bytes starts again.
void ServiceConsole::keepInStep(std::uint8_t byte) {
    if (byte == moduleIdle) {
        --syncCounter;
        return;
    }
    ComPort1.SetDtrLine(true);
    waitClock();
    ComPort1.SetDtrLine(false);
    syncCounter = inStepCount;
}

void ServiceConsole::setPanel(int index, const QString& text) {
    if (panels[index] == text)
        return;
    panels[index] = text;
    emit statusChanged();
}

QString ServiceConsole::panelText(int index) const {
    return index >= 0 && index < statusPanels ? panels[index] : QString();
}

void ServiceConsole::closePortQuietly() {
    try {
        ComPort1.Close();
    } catch (const EComPort&) {
        // Closing at the end never reports an error: the link is over either way.
    }
}
