/*
 * Builds the port error that TComPort throws. It joins a numbered code, whose text comes from a
 * fixed table, with an optional system error number and its reason, and a coarse cause taken from
 * errno. message combines these into the text shown to the user, and the code text also becomes
 * what() of the std::runtime_error base.
 */
#include "link/EComPort.h"

#include <array>
#include <cerrno>
#include <cstring>

namespace {

// Indexed by the error code. Entry 0 never shows, because codeText maps codes below 1 to the
// unknown text.
constexpr std::array<const char*, 24> codeTexts{
    "",
    "Unable to open com port",
    "WriteFile function failed",
    "ReadFile function failed",
    "Invalid Async parameter",
    "PurgeComm function failed",
    "Unable to get async status",
    "SetCommState function failed",
    "SetCommTimeouts failed",
    "SetupComm function failed",
    "ClearCommError function failed",
    "GetCommModemStatus function failed",
    "EscapeCommFunction function failed",
    "TransmitCommChar function failed",
    "Cannot set property while connected",
    "EnumPorts function failed",
    "Failed to store settings",
    "Failed to load settings",
    "Link (un)registration failed",
    "Cannot change led state if ComPort is selected",
    "Cannot wait for event if event thread is created",
    "WaitForEvent method failed",
    "A component is linked to OnRxBuf event",
    "Registry error",
};

// Groups errno values so that callers can match the cause without the platform's numbers: a
// missing device, lacking rights, or a busy device. Anything else is Other.
EComPort::Cause causeOf(int error) {
    switch (error) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
        return EComPort::Cause::NotFound;
    case EACCES:
    case EPERM:
        return EComPort::Cause::Permission;
    case EBUSY:
        return EComPort::Cause::InUse;
    default:
        return EComPort::Cause::Other;
    }
}

} // namespace

EComPort::EComPort(int code, int systemError, QString reason, Cause cause)
    : std::runtime_error(codeText(code).toStdString()), errorCode(code), osError(systemError),
      why(std::move(reason)), kind(cause) {}

// Codes 1 to 23 pick their entry. 0, negative codes, and 24 or more give the unknown text.
QString EComPort::codeText(int code) {
    if (code < 1 || code >= static_cast<int>(codeTexts.size()))
        return QStringLiteral("Unknown com port error");
    return QString::fromLatin1(codeTexts[static_cast<std::size_t>(code)]);
}

// An osError of -1 means there is no system error. A notOpen error then reads as the code text
// followed by "(port not open)".
QString EComPort::message() const {
    QString text = codeText(errorCode);
    if (osError >= 0 && !why.isEmpty())
        text += QStringLiteral(" (system error %1: %2)").arg(osError).arg(why);
    else if (osError >= 0)
        text += QStringLiteral(" (system error %1)").arg(osError);
    else if (!why.isEmpty())
        text += QStringLiteral(" (%1)").arg(why);
    return text;
}

// For example, EACCES gives Cause::Permission and a message ending in "(system error N: reason)",
// where the reason is strerror's text decoded from the local 8-bit encoding.
EComPort EComPort::fromErrno(int code, int error) {
    return EComPort(code, error, QString::fromLocal8Bit(std::strerror(error)), causeOf(error));
}

EComPort EComPort::notOpen(int code) {
    return EComPort(code, -1, QStringLiteral("port not open"));
}
