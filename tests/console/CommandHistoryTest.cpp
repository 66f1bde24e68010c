/*
 * Tests CommandHistory, which keeps the most recent typed lines up to capacity and numbers them
 * from 1 for the newest. It is loaded from and saved to a [history] section of a file whose other
 * sections must survive. When the history is full, the oldest entry drops out. Up and Down walk
 * the entries, and walking past either end gives an empty line and puts the cursor back at 0.
 */
#include "console/CommandHistory.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(CommandHistory, FileRoundTripKeepsEveryEntryAndTheFilesOtherLines) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("temp.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file uses CRLF line ends, puts another section before the history and writes its key in
    // lowercase, yet loading still finds entry 2.
    file.write("[OTHER]\r\nKEEP=1\r\n[history]\r\nline2=older\r\n");
    file.close();

    CommandHistory read;
    read.load(path);
    EXPECT_EQ(read.entry(2), QStringLiteral("older"));
    EXPECT_EQ(read.entry(1), QString());

    // Each add moves every entry one slot further, empty slots included. After these two adds
    // "older" goes from slot 2 to slot 4, the typed line is in slot 2, and the empty add takes
    // slot 1.
    read.add(QStringLiteral("Zażółć AT+CSQ"));
    read.add(QString());
    ASSERT_TRUE(read.save(path));

    CommandHistory again;
    again.load(path);
    EXPECT_EQ(again.entry(1), QString());
    EXPECT_EQ(again.entry(2), QStringLiteral("Zażółć AT+CSQ"));
    EXPECT_EQ(again.entry(4), QStringLiteral("older"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // The other section is kept byte for byte ahead of the history, and every slot from LINE1 to
    // LINE250 is written, even when it is empty.
    EXPECT_TRUE(content.startsWith("[OTHER]\r\nKEEP=1\r\n"));
    EXPECT_TRUE(content.contains("LINE1=\r\n"));
    EXPECT_TRUE(content.contains("LINE250=\r\n"));
}

TEST(CommandHistory, MissingOrUnwritableFile) {
    QTemporaryDir dir;
    CommandHistory history;
    history.add(QStringLiteral("x"));
    // Loading a file that does not exist still clears the entry added just before.
    history.load(dir.filePath(QStringLiteral("none.txt")));
    EXPECT_EQ(history.entry(1), QString());

    QString error;
    // A folder that does not exist makes save return false and fill in the error text.
    EXPECT_FALSE(history.save(dir.filePath(QStringLiteral("no/such/folder/temp.txt")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(CommandHistory, ANewLineBeyond250DropsTheOldest) {
    CommandHistory history;
    // Adding 1 to 251 with a capacity of 250 pushes "1" out: slot 1 holds 251 and the last slot
    // holds 2.
    for (int n = 1; n <= CommandHistory::capacity + 1; ++n)
        history.add(QString::number(n));
    EXPECT_EQ(history.entry(1), QStringLiteral("251"));
    EXPECT_EQ(history.entry(CommandHistory::capacity), QStringLiteral("2"));
}

TEST(CommandHistory, UpAndDownWalkTheEntriesAndLeavingTheRangeEmptiesTheLine) {
    CommandHistory history;
    for (int n = 1; n <= CommandHistory::capacity; ++n)
        history.add(QString::number(n));

    // Up goes from newest to oldest, 250 down to 1. One more Up empties the line and resets the
    // cursor, and the Up after that starts again at the newest.
    for (int up = 1; up <= CommandHistory::capacity; ++up)
        ASSERT_EQ(history.up(), QString::number(CommandHistory::capacity + 1 - up)) << up;
    EXPECT_EQ(history.up(), QString());
    EXPECT_EQ(history.cursorPosition(), 0);
    // Back at the start, Up shows the newest again.
    EXPECT_EQ(history.up(), QStringLiteral("250"));

    history.resetCursor();
    // From a reset cursor nothing is newer, so Down gives an empty line and leaves the cursor at
    // 0.
    EXPECT_EQ(history.down(), QString());
    EXPECT_EQ(history.cursorPosition(), 0);

    history.up();
    history.up();
    // Two Ups reach 249. Down comes back to 250, and one more Down passes the newest, which
    // empties the line.
    EXPECT_EQ(history.down(), QStringLiteral("250"));
    EXPECT_EQ(history.down(), QString());
    EXPECT_EQ(history.cursorPosition(), 0);
}
