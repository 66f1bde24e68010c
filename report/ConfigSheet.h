#pragma once

#include "common/StringTable.h"
#include "report/QrCode.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class EditorModel;

// The printable configuration sheet: one HTML page for A4, within what both a browser and Qt's rich-text
// engine render (tables, page breaks, simple CSS). By default it is the customer's copy: one page on which
// no secret appears (the SIM PIN, the module password and the APN password are masked) and no SMS command
// (each carries the password). The installer's copy shows the secrets and adds, on pages of their own,
// every SMS command of the listing with a QR code that opens it as a message to the module.
struct SheetOptions {
    bool installerCopy = false;
    QString recipient; // the module's phone number in the QR codes; empty leaves it to the phone
    QDate date;        // printed on the sheet
    QString source;    // the file the configuration came from, named on the sheet when given
    Language language = Language::Polish;
    // How a QR code is drawn on the page; inline SVG when not given. sideMillimetres includes the quiet zone.
    std::function<QString(const QrCode& code, double sideMillimetres)> drawQr;
};

// One SMS command of the listing with the label it has there ("PIN", "SMS 3").
struct SheetCommand {
    QString label;
    QString command;
};

namespace Sheet {

// A QR code's side on paper with its quiet zone: modules of 0.5 mm or more for the longest command, which a
// phone's camera reads from a hand's length.
inline constexpr double qrMillimetres = 32.0;
// The commands on one page of the installer's copy: three across, five down.
inline constexpr int commandsAcross = 3;
inline constexpr int commandRowsPerPage = 5;

// The sheet of the editor's configuration, the values as the editor shows them. Throws DigitFieldError as
// form2tab does (the installer's copy makes the SMS listing).
QString render(const EditorModel& editor, const SheetOptions& options);

// Every SMS command of the editor's listing, in its order. Throws DigitFieldError as form2tab does.
std::vector<SheetCommand> commands(const EditorModel& editor);

// What a QR code holds for a command: "SMSTO:NUMBER:TEXT", UTF-8.
QByteArray smsUri(const QString& recipient, const QString& command);

// A phone number a QR code may address: an optional "+" and 3 to 20 digits.
bool validRecipient(const QString& number);

} // namespace Sheet
