#pragma once

#include <QString>

#include <span>
#include <vector>

#include <cstdint>

class ConfigImage;
class EditorModel;
class EventLog;

// Fields 4 to 7 of an SMS write command: check letter, "A", two offset letters, two letters per byte.
QString smsEncode(int offset, std::span<const std::uint8_t> bytes);

// One write command for count image bytes from offset first: "*" + password + "*P" + the encoded block.
// Runs form2tab first, so the command reflects the editor; throws DigitFieldError as form2tab does.
QString tab2sms(const EditorModel& editor, ConfigImage& image, int first, int count);

// The same command from an image form2tab has already filled.
QString smsCommand(const QString& password, const ConfigImage& image, int first, int count);

// One line of the listing. Logged lines go through the event log (time-stamped, kept in the log file);
// the others go to the log pane only, as they are.
struct ListingLine {
    QString text;
    bool logged = true;
    QString command; // the SMS command the line carries, alone; empty on a line that carries none
};

// The whole "CFG->SMS" listing in the order the log pane shows it. Throws DigitFieldError as form2tab does,
// before any line is produced.
std::vector<ListingLine> smsListing(const EditorModel& editor, ConfigImage& image);

// Sends the listing's lines to the event log and the log pane.
void writeListing(const std::vector<ListingLine>& lines, EventLog& log);
