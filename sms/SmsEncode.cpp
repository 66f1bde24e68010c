/*
 * Encodes configuration bytes into the letter-only text of "P" commands and writes listings to the
 * event log. smsCommand cuts the requested bytes out of the image and puts the password before
 * them; tab2sms first fills the image from the editor.
 */
#include "sms/SmsListing.h"

#include "common/EventLog.h"
#include "config/ConfigImage.h"
#include "config/Conversions.h"
#include "config/EditorModel.h"

// The block is "A", the offset as two base-26 letters, and then each byte as two letters, one per
// nibble. A checksum letter, from the low four bits of the 8-bit sum of the block's characters,
// goes in front. Offset 51 gives "BZ", byte 0x3F gives "DP", and two letters cover offsets below
// 676.
QString smsEncode(int offset, std::span<const std::uint8_t> bytes) {
    QString block = QStringLiteral("A");
    block += QChar('A' + offset / 26);
    block += QChar('A' + offset % 26);
    for (const std::uint8_t b : bytes) {
        block += QChar('A' + (b >> 4));
        block += QChar('A' + (b & 15));
    }
    std::uint8_t sum = 0;
    for (const QChar c : block)
        sum = static_cast<std::uint8_t>(sum + c.unicode());
    return QChar('A' + (sum & 15)) + block;
}

QString tab2sms(const EditorModel& editor, ConfigImage& image, int first, int count) {
    form2tab(editor, image);
    return smsCommand(editor.text(QStringLiteral("fPASSWORD")), image, first, count);
}

QString smsCommand(const QString& password, const ConfigImage& image, int first, int count) {
    // first and count must lie within the image's data.
    const auto bytes =
        std::span(image.data()).subspan(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
    return QStringLiteral("*") + password + QStringLiteral("*P") + smsEncode(first, bytes);
}

void writeListing(const std::vector<ListingLine>& lines, EventLog& log) {
    // Logged lines go through Log, while the others are appended to the log bare.
    for (const ListingLine& line : lines) {
        if (line.logged)
            log.Log(line.text);
        else
            log.appendBare(line.text);
    }
}
