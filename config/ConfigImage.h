#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <stdexcept>

// A character in a digit field that is neither a decimal digit nor a '+' at the start of a pair.
class DigitFieldError : public std::runtime_error {
public:
    DigitFieldError(QString field, QChar character);

    const QString& field() const { return fieldName; }
    QChar character() const { return bad; }
    // The message for the user, naming the field and the character.
    QString message() const;

private:
    QString fieldName;
    QChar bad;
};

// The module's configuration block as the program holds it: 512 bytes, zero at start. Offsets 0..509 are
// exchanged with the module; 510 and 511 are never written and show only in the hex dump.
class ConfigImage {
public:
    static constexpr int size = 512;
    static constexpr int moduleSize = 510;

    std::uint8_t& operator[](int offset) { return bytes.at(static_cast<std::size_t>(offset)); }
    std::uint8_t operator[](int offset) const { return bytes.at(static_cast<std::size_t>(offset)); }
    const std::array<std::uint8_t, size>& data() const { return bytes; }

    // Text field: one Windows-1250 byte per character, cut to width, padded with 0 bytes.
    void str2tab(const QString& text, int offset, int width);
    // Digit field: two characters per byte, '+' (high nibble only) as 0xA, missing characters as 0xF.
    // Throws DigitFieldError (with an empty field name) at the first bad character; bytes before it stay.
    void tel2tab(const QString& text, int offset, int count);
    // All width bytes as characters, 0 bytes included.
    QString tab2str(int offset, int width) const;
    // The digits of a digit field; pad nibbles vanish.
    QString tab2tel(int offset, int count) const;
    // The 33 lines of the hex dump: "*" and one line per 16 bytes.
    QStringList tab2hex() const;

private:
    std::array<std::uint8_t, size> bytes{};
};
