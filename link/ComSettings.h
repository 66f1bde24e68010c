#pragma once

#include <QFlags>

#include <cstdint>

// The settings of a serial port object, with the names and defaults the port component has always had.
// Only Port changes while the program runs; the rest is fixed per port object.

enum class TBaudRate {
    brCustom,
    br110,
    br300,
    br600,
    br1200,
    br2400,
    br4800,
    br9600,
    br14400,
    br19200,
    br38400,
    br56000,
    br57600,
    br115200,
    br128000,
    br256000
};
enum class TDataBits { dbFive, dbSix, dbSeven, dbEight };
enum class TStopBits { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum class TParityBits { prNone, prOdd, prEven, prMark, prSpace };
enum class TDTRFlowControl { dtrDisable, dtrEnable, dtrHandshake };
enum class TRTSFlowControl { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };
enum class TSyncMethod { smThreadSync, smWindowSync, smNone };

enum class TComEvent {
    evRxChar = 0x0001,
    evRxFlag = 0x0002,
    evTxEmpty = 0x0004,
    evCTS = 0x0008,
    evDSR = 0x0010,
    evRLSD = 0x0020,
    evBreak = 0x0040,
    evError = 0x0080,
    evRing = 0x0100,
    evRx80Full = 0x0400,
};
Q_DECLARE_FLAGS(TComEvents, TComEvent)
Q_DECLARE_OPERATORS_FOR_FLAGS(TComEvents)

struct TComParity {
    TParityBits Bits = TParityBits::prNone;
    bool Check = false;
    bool Replace = false;
    std::uint8_t ReplaceChar = 0;
};

struct TComFlowControl {
    bool OutCTSFlow = false;
    bool OutDSRFlow = false;
    TDTRFlowControl ControlDTR = TDTRFlowControl::dtrDisable;
    TRTSFlowControl ControlRTS = TRTSFlowControl::rtsDisable;
    bool XonXoffOut = false;
    bool XonXoffIn = false;
    bool DSRSensitivity = false;
    bool TxContinueOnXoff = false;
    std::uint8_t XonChar = 17;
    std::uint8_t XoffChar = 19;
};

// Milliseconds; -1 stands for the largest value (no limit).
struct TComTimeouts {
    long long ReadInterval = -1;
    long long ReadTotalMultiplier = 0;
    long long ReadTotalConstant = 0;
    long long WriteTotalMultiplier = 100;
    long long WriteTotalConstant = 1000;
};

struct TComBuffer {
    int InputSize = 1024;
    int OutputSize = 1024;
};

// Everything the port applies when it opens.
struct ComSettings {
    TBaudRate BaudRate = TBaudRate::br9600;
    int CustomBaudRate = 9600;
    TDataBits DataBits = TDataBits::dbEight;
    TStopBits StopBits = TStopBits::sbOneStopBit;
    TComParity Parity;
    TComFlowControl FlowControl;
    TComTimeouts Timeouts;
    TComBuffer Buffer;
    TComEvents Events = TComEvents(0x05FF); // all ten
    TSyncMethod SyncMethod = TSyncMethod::smThreadSync;
    bool DiscardNull = false;
    std::uint8_t EventChar = 0;

    // Bits per second: the rate BaudRate names, or CustomBaudRate for brCustom.
    int bitsPerSecond() const;
    int dataBitCount() const { return 5 + static_cast<int>(DataBits); }
    // How long writing n bytes may take before it is cut short.
    int writeTimeoutMilliseconds(long long bytes) const;
};

// The input lines that are on.
enum class ModemLine { CTS = 0x10, DSR = 0x20, RING = 0x40, RLSD = 0x80 };
Q_DECLARE_FLAGS(ModemLines, ModemLine)
Q_DECLARE_OPERATORS_FOR_FLAGS(ModemLines)
