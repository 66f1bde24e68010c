#pragma once

#include <QString>

#include <stdexcept>

// The one error of the serial port: the component's error code (1 to 23) and the operating system's reason.
// Its message is the code's text, followed by the system's error number and reason when there is one:
// "Unable to open com port (system error 2: No such file or directory)".
class EComPort : public std::runtime_error {
public:
    enum Code {
        OpenFailed = 1,
        WriteFailed = 2,
        ReadFailed = 3,
        InvalidAsyncParameter = 4,
        PurgeFailed = 5,
        AsyncStatusFailed = 6,
        SetStateFailed = 7,
        SetTimeoutsFailed = 8,
        SetupFailed = 9,
        ClearErrorFailed = 10,
        ModemStatusFailed = 11,
        EscapeFailed = 12,
        TransmitCharFailed = 13,
        ConnectedProperty = 14,
        EnumFailed = 15,
        StoreFailed = 16,
        LoadFailed = 17,
        LinkRegistration = 18,
        LedState = 19,
        WaitWithThread = 20,
        WaitFailed = 21,
        RxBufLinked = 22,
        RegistryError = 23,
    };

    // Why the operating system refused, where it says: a permission it lacks or a device another program
    // holds.
    enum class Cause { Other, NotFound, Permission, InUse };

    // systemError: the operating system's error number, -1 when there is none; reason: its text, if any.
    EComPort(int code, int systemError = -1, QString reason = {}, Cause cause = Cause::Other);

    int code() const { return errorCode; }
    int systemError() const { return osError; }
    const QString& reason() const { return why; }
    Cause cause() const { return kind; }
    QString message() const;

    // The text of a code alone, from the port error table.
    static QString codeText(int code);
    // An error from errno and its text.
    static EComPort fromErrno(int code, int error);
    // An operation of that code on a port that is not open.
    static EComPort notOpen(int code);
    // The same failure as reported by an operation of another code (a line lost once fails every later call).
    EComPort as(int code) const { return EComPort(code, osError, why, kind); }

private:
    int errorCode;
    int osError;
    QString why;
    Cause kind;
};
