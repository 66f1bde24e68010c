#pragma once

#include "console/CommandHistory.h"
#include "console/LineSettling.h"
#include "link/TComPort.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>

class ConfigImage;
class Prompts;

// The technician's service console without its window: the pending command that the buttons and the input
// line queue, the clocked byte link that sends it over the port's modem-control lines (DTR the clock, RTS the
// data out, DSR the data in, all inverted), the module's reply lines, the typed-line history and the
// EEPROM write paced by SPITimer. The window shows what this object holds and calls it on every click.
class ServiceConsole : public QObject {
    Q_OBJECT
public:
    static constexpr int statusPanels = 5;

    // image: the program's configuration image, which "Zapisz EEP" sends as it is in memory. historyFile: the
    // history's file (temp.txt in the program directory), read here. prompts: shows the open failure.
    ServiceConsole(ConfigImage& image, const QString& historyFile, Prompts& prompts,
                   QObject* parent = nullptr);

    // The console's own port object (ComPort1): 9600 8N1, no flow control, DTR and RTS control disabled.
    TComPort& port() { return ComPort1; }

    // The input line as the console holds it: its text and whether the user may edit it.
    const QString& inputText() const { return input; }
    bool inputEnabled() const { return inputOpen; }
    // The user edited the input line.
    void setInputText(const QString& text);
    // Enter in the input line: queues the line (each character behind 0x82, then 0x82 0x0D), writes
    // "Cmd> " + the line and keeps a non-empty line in the history.
    void enterLine();
    // Up and Down in the input line: walk the history (entry 1 is the newest).
    void historyUp();
    void historyDown();
    const CommandHistory& history() const { return lines; }
    // Writes the 250 entries to the history file (the window is closed); false with the system's reason when
    // the file cannot be written.
    bool saveHistory(QString* error = nullptr);

    // The buttons; each replaces the pending command, except ctrlZ (appends) and writeEeprom (paced). While
    // "Zapisz EEP" writes, neither they nor enterLine take a command: one would cut into a byte pair.
    void readStates();      // "Czytaj stany": 0x84
    void setLeds();         // "Set LEDS": 0x83 + the input line's characters
    void ctrlZ();           // "CTRL+Z": 0x82 0x1A appended
    void listeningOn();     // "Włącz podsłuch": 0x8A
    void listeningOff();    // "Wyłącz podsłuch": 0x8B
    void serviceMode();     // "Tryb serwisowy": 0x8C
    void resetEepPointer(); // "Reset EEP PTR": 0x8D
    void writeEeprom();     // "Zapisz EEP": image[0] = 0x99, then 0x8E + image[k] for k = 0..494

    bool writingEeprom() const { return SPITimer.isActive(); }

    // The bytes still queued and the index of the next one to send (from 1).
    const QByteArray& pendingCommand() const { return pending; }
    int pendingIndex() const { return nextIndex; }

    // "Start": opens the port named portName and runs the clocked link until stop() (or a port error, which
    // closes the port and is thrown as EComPort). Returns at once when already running. When the port cannot
    // be opened it tells "Błąd otwarcia portu " + the name and returns.
    void start(const QString& portName);
    // "Stop": the link ends after the byte in progress.
    void stop();
    bool running() const { return runningFlag; }

    // The status bar's texts, panels 0 to 4: "SPI/" + port name; "ON", "ERR:sync" or "Off"; bytes still to
    // send; nothing; "GSM listening" or "!GSM listening".
    QString panelText(int index) const;

signals:
    // A line for the console: "Cmd> ", "Exe> ", "Ans> " or "Info> " and its text.
    void consoleLine(const QString& line);
    // The input line's text or its enabled state changed.
    void inputChanged();
    // The whole pending command went out: the input line is back and takes the focus.
    void inputReturned();
    // A status panel, or whether the link runs, changed.
    void statusChanged();

private:
    // Opens the port, DTR low; false when it cannot be opened.
    bool openPort(const QString& portName);
    // Runs the clocked link on the open port until the running flag is cleared.
    void SPI(const QString& portName);
    // One byte out on RTS and one in from DSR, clocked by DTR, most significant bit first.
    std::uint8_t exchangeByte(std::uint8_t out);
    // The byte to send next from the pending command.
    std::uint8_t nextByte();
    void received(std::uint8_t byte);
    void keepInStep(std::uint8_t byte);
    // A new pending command from the first byte; the input line shows "Wysyłanie..." until it has gone out.
    void queue(const QByteArray& command);
    void showSending(const QString& text);
    void giveInputBack();
    void setPanel(int index, const QString& text);
    void closePortQuietly();
    void SPITimerTimer();

    ConfigImage& image;
    const QString historyFile;
    Prompts& prompts;
    TComPort ComPort1;
    LineSettling settling;
    CommandHistory lines;
    QString input;
    bool inputOpen = true;
    QByteArray pending;
    int nextIndex = 1;
    QByteArray replyLine;
    bool runningFlag = false;
    std::uint8_t syncCounter = 0;
    bool dsrFlag = false;
    int eepromIndex = 0;
    QTimer SPITimer;
    QString panels[statusPanels];
};
