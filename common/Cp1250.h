#pragma once

#include <QByteArray>
#include <QString>

// The byte boundary of the program: the module, the configuration image and .zkl files speak
// Windows-1250, one byte per character. A character the code page cannot hold becomes '?'.
namespace cp1250 {

QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);
char encodeChar(QChar c);
QChar decodeByte(unsigned char b);

} // namespace cp1250
