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

TEST(EventLog, UnwritableFileLeavesTheViewLine) {
    // A folder that cannot exist, because a plain file stands where it would be.
    const QString blocker = writeTempFile(QStringLiteral("not-a-folder"), "x");
    EventLog log(blocker + QStringLiteral("/zkl.txt"));
    LogCapture capture(log);
    log.Log(QStringLiteral("still shown"));
    EXPECT_EQ(capture.texts, QStringList{QStringLiteral("still shown")});
}

} // namespace
