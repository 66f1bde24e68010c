#include "TestSupport.h"

#include "common/EventLog.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QByteArray readAll(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

TEST(EventLog, ViewAndFileLinesCarryTheirTimeStamps) {
    const QString path = tempPath(QStringLiteral("log/nested/zkl.txt"));
    EventLog log(path);
    LogCapture capture(log);
    log.Log(QStringLiteral("Start aplikacji"));
    log.Log(QString());
    log.appendBare(QStringLiteral("SMS 1:"));

    ASSERT_EQ(capture.viewLines.size(), 3);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d Start aplikacji$"))
                    .match(capture.viewLines[0])
                    .hasMatch());
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d $")).match(capture.viewLines[1]).hasMatch());
    EXPECT_EQ(capture.viewLines[2], QStringLiteral("SMS 1:"));

    const QStringList fileLines = QString::fromUtf8(readAll(path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(fileLines.size(), 3); // two lines and the empty rest after the last CR LF
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d Start aplikacji$"))
            .match(fileLines[0])
            .hasMatch());
    EXPECT_TRUE(fileLines[1].endsWith(QLatin1Char(' ')));

    EventLog again(path); // a later run appends
    again.Log(QStringLiteral("Polskie znaki: zażółć"));
    EXPECT_TRUE(QString::fromUtf8(readAll(path)).contains(QStringLiteral("Polskie znaki: zażółć\r\n")));
}

// A log that grows without end (a module flooding the line while listening) keeps two files of bounded size,
// the newest lines in the current one.
TEST(EventLog, TheFileIsMovedAsideWhenFull) {
    const QString path = tempPath(QStringLiteral("flood/zkl.txt"));
    EventLog log(path);
    const QString line(4096, QLatin1Char('x'));
    const qint64 lineBytes = QByteArray("YYYY-MM-DD hh:mm:ss ").size() + line.size() + 2;
    const int lines = static_cast<int>(EventLog::maxFileBytes / lineBytes) + 10;
    for (int k = 0; k < lines; ++k)
        log.Log(line);
    log.Log(QStringLiteral("last"));

    const qint64 aside = QFile(path + QStringLiteral(".1")).size();
    EXPECT_GE(aside, EventLog::maxFileBytes);
    EXPECT_LT(aside, EventLog::maxFileBytes + lineBytes);
    const QByteArray current = readAll(path);
    EXPECT_LE(current.size(), 11 * lineBytes);
    EXPECT_TRUE(current.endsWith(" last\r\n"));
}

TEST(EventLog, UnwritableFileLeavesTheViewLine) {
    // A folder that cannot exist, because a plain file stands where it would be.
    const QString blocker = writeTempFile(QStringLiteral("not-a-folder"), "x");
    EventLog log(blocker + QStringLiteral("/zkl.txt"));
    LogCapture capture(log);
    log.Log(QStringLiteral("still shown"));
    EXPECT_EQ(capture.texts, QStringList{QStringLiteral("still shown")});
}

} // namespace
