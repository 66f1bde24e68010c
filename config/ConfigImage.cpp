/*
 * Converts field values to the bytes of the 512-byte configuration image and back. Text fields
 * hold one Windows-1250 byte per character, and digit fields hold two digits per byte. tab2hex
 * renders the whole image as a hex dump. Each byte access goes through std::array::at, so an
 * offset outside 0..511 throws std::out_of_range.
 */
#include "config/ConfigImage.h"

#include "common/Cp1250.h"

// what() carries a fixed English text, while the field name and the bad character are kept for
// message(); the field name may start empty and be filled in by a caller that knows the field.
DigitFieldError::DigitFieldError(QString field, QChar character)
    : std::runtime_error("digit field holds a character that is not a digit"), fieldName(std::move(field)),
      bad(character) {}

// The user-facing text is Polish and quotes the character as it was typed.
QString DigitFieldError::message() const {
    return QStringLiteral("Pole %1: znak \"%2\" nie jest cyfrą.").arg(fieldName, QString(bad));
}

// Text longer than width is cut, and shorter text is padded with 0 bytes. Example: "AB" with width
// 4 writes 41 42 00 00.
void ConfigImage::str2tab(const QString& text, int offset, int width) {
    const QByteArray encoded = cp1250::encode(text);
    for (int p = 0; p < width; ++p)
        (*this)[offset + p] = p < encoded.size() ? static_cast<std::uint8_t>(encoded[p]) : 0;
}

namespace {

// Throws with an empty field name, because only the caller of tel2tab knows which field it is.
int digitValue(QChar c) {
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        throw DigitFieldError(QString(), c);
    return c.unicode() - '0';
}

} // namespace

// Example: "+48123" with count 4 writes A4 81 23 FF. A '+' is taken only as the first character of
// a pair; in the second place it throws. Characters beyond 2*count are ignored.
void ConfigImage::tel2tab(const QString& text, int offset, int count) {
    for (int b = 0; b < count; ++b) {
        const qsizetype first = 2 * b;
        const qsizetype second = first + 1;
        int high = 15;
        if (first < text.size())
            high = text[first] == QLatin1Char('+') ? 10 : digitValue(text[first]);
        const int low = second < text.size() ? digitValue(text[second]) : 15;
        (*this)[offset + b] = static_cast<std::uint8_t>(high * 16 + low);
    }
}

// Every byte is decoded, zeros included, so the result always has exactly width characters.
QString ConfigImage::tab2str(int offset, int width) const {
    QString text;
    text.reserve(width);
    for (int p = 0; p < width; ++p)
        text.append(cp1250::decodeByte((*this)[offset + p]));
    return text;
}

// A high nibble of 11..15 and a low nibble of 15 are treated as padding and dropped. Example: A4
// 81 23 FF reads back as "+48123".
QString ConfigImage::tab2tel(int offset, int count) const {
    QString text;
    for (int b = 0; b < count; ++b) {
        const int high = (*this)[offset + b] / 16;
        const int low = (*this)[offset + b] % 16;
        if (high < 10)
            text.append(QChar('0' + high));
        else if (high == 10)
            text.append(QLatin1Char('+'));
        if (low < 15)
            text.append(QChar('0' + low));
    }
    return text;
}

// Gives 512/16 = 32 rows plus the "*" line. Each row starts with its offset in decimal,
// right-aligned to 4 places (the second row starts "  16 "), then 16 uppercase hex bytes, then the
// characters.
QStringList ConfigImage::tab2hex() const {
    QStringList lines{QStringLiteral("*")};
    for (int row = 0; row < size / 16; ++row) {
        QString line = QStringLiteral("%1 ").arg(16 * row, 4);
        QString characters;
        for (int col = 0; col < 16; ++col) {
            const std::uint8_t b = (*this)[16 * row + col];
            line += QStringLiteral("%1 ").arg(b, 2, 16, QLatin1Char('0')).toUpper();
            const QChar c = cp1250::decodeByte(b);
            // Bytes 0..13 show as a space; byte 26 and every other control character show as a
            // dot.
            if (b < 14)
                characters += QLatin1Char(' ');
            else if (b == 26 || c.category() == QChar::Other_Control)
                characters += QLatin1Char('.'); // never a raw control character into the log or a terminal
            else
                characters += c;
        }
        lines << line + characters;
    }
    return lines;
}
