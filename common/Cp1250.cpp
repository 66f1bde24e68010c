#include "common/Cp1250.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace cp1250 {
namespace {

// Every byte decodes to exactly one UTF-16 unit (the five unassigned bytes to C1 controls),
// so one table serves decoding and, inverted, encoding.
const std::array<char16_t, 256>& byteToUnicode() {
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        QByteArray all(256, '\0');
        for (int b = 0; b < 256; ++b)
            all[b] = char(b);
        QStringDecoder decoder("windows-1250");
        const QString text = decoder.decode(all);
        for (int b = 0; b < 256; ++b)
            t[b] = text.size() == 256 ? text[b].unicode() : char16_t(b);
        return t;
    }();
    return table;
}

} // namespace

QChar decodeByte(unsigned char b) {
    return QChar(byteToUnicode()[b]);
}

char encodeChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80)
        return char(u);
    static const QHash<char16_t, char> reverse = [] {
        QHash<char16_t, char> r;
        for (int b = 0x80; b < 256; ++b)
            r.insert(byteToUnicode()[b], char(b));
        return r;
    }();
    return reverse.value(u, '?');
}

QByteArray encode(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is two UTF-16 units but one '?'.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        out.append(encodeChar(text[i]));
    }
    return out;
}

QString decode(const QByteArray& bytes) {
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes)
        out.append(decodeByte(static_cast<unsigned char>(b)));
    return out;
}

} // namespace cp1250
