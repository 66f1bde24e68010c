/*
 * Shared helpers for the core tests: a module image holding the editor's start-up bytes, a capture
 * of what an event log emits, and temporary files that all live in one folder for the whole test
 * run.
 */
#include "TestSupport.h"

#include <QFile>
#include <QObject>
#include <QTemporaryDir>

ConfigImage defaultImage() {
    ConfigImage image;
    // Copies bytes verbatim from offset onward, so text fields get no terminator here.
    const auto put = [&](int offset, const QByteArray& bytes) {
        for (int i = 0; i < bytes.size(); ++i)
            image[offset + i] = static_cast<std::uint8_t>(bytes[i]);
    };
    image[0] = 153;
    put(1, "7437");
    put(5, QByteArray::fromHex("6179"));
    put(7, "0000");
    put(16, QByteArray::fromHex("18030505151E1E0103DF0000"));
    put(28, "192.168.1.1");
    put(43, "1111");
    put(47, "internet");
    image[80] = image[81] = 1;
    put(82, QByteArray::fromHex("0008"));
    image[87] = 1;
    // 84 bytes of 0xFF fill offsets 114 to 197, ending just before the block written at 198.
    put(114, QByteArray(84, '\xFF'));
    put(198, QByteArray::fromHex("0002F902020202020202"));
    image[508] = 1;
    return image;
}

LogCapture::LogCapture(EventLog& log) {
    // Only the line and text arguments are kept; the flag is ignored.
    QObject::connect(&log, &EventLog::viewLine, [this](const QString& line, const QString& text, bool) {
        viewLines << line;
        texts << text;
    });
}

QString tempPath(const QString& name) {
    // The static folder is created on first use and removed only at program exit, so paths stay
    // valid across tests and files with the same name replace each other.
    static QTemporaryDir dir;
    return dir.filePath(name);
}

QString writeTempFile(const QString& name, const QByteArray& content) {
    const QString path = tempPath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}
