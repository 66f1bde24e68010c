// The module history's database on its own: any exchange comes back as its record, rows that hold no
// record are left out, and the file is its user's alone.
#include "history/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <random>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// Keeps only the permission bits of the mode, so 0700 or 0600 compare directly; if stat fails, the
// zeroed struct yields 0 and the expectation names the path.
unsigned modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 0777;
}

// Text of any length up to max, control characters, tabs and line ends included.
QString randomText(std::mt19937& random, int max) {
    QString text;
    // Length runs from 0 to max inclusive. About one character in four is a control character
    // below 0x20; the rest fall between 0x20 and 0x17FF, so a draw of 0x60 gives 0x80.
    for (int n = static_cast<int>(random() % static_cast<unsigned>(max + 1)); n > 0; --n)
        text += QChar(static_cast<char16_t>(random() % 4 == 0 ? random() % 0x20 : 0x20 + random() % 0x17E0));
    return text;
}

// A Program exchange carries 510 bytes whatever its byteCount, which runs from 0 to 510; a Read
// exchange carries exactly byteCount bytes. The outcome takes any of the first five values.
FinishedExchange randomExchange(std::mt19937& random) {
    FinishedExchange exchange;
    exchange.operation =
        random() % 2 ? FinishedExchange::Operation::Read : FinishedExchange::Operation::Program;
    exchange.outcome = static_cast<FinishedExchange::Outcome>(random() % 5);
    exchange.port = randomText(random, 600);
    exchange.object = randomText(random, 80);
    exchange.status = randomText(random, 600);
    if (exchange.operation == FinishedExchange::Operation::Program) {
        exchange.byteCount = static_cast<int>(random() % 511);
        exchange.bytes.resize(510);
    } else {
        exchange.byteCount = static_cast<int>(random() % 511);
        exchange.bytes.resize(exchange.byteCount);
    }
    for (char& byte : exchange.bytes)
        byte = static_cast<char>(random());
    return exchange;
}

// The fixed seed makes the 300 exchanges the same on every run. Each record must read back field
// for field under the id that add returned. Its list line must have seven tab-separated columns
// and no line break, even though the texts hold tabs, CR and LF.
TEST(HistoryStore, AnyExchangeComesBackAsItsRecordOnOneLineOfSevenColumns) {
    QTemporaryDir dir;
    HistoryStore store(dir.filePath(QStringLiteral("zkprog/history.sqlite")));
    std::mt19937 random(18);
    for (int n = 0; n < 300; ++n) {
        const HistoryRecord written = HistoryRecord::of(randomExchange(random));
        ASSERT_TRUE(written.valid());
        QString error;
        qint64 id = 0;
        ASSERT_TRUE(store.add(written, &error, &id)) << error.toStdString();
        const std::optional<HistoryRecord> read = store.find(id, &error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(read->id, id);
        EXPECT_EQ(read->time, written.time);
        EXPECT_EQ(read->operation, written.operation);
        EXPECT_EQ(read->outcome, written.outcome);
        EXPECT_EQ(read->port, written.port);
        EXPECT_EQ(read->object, written.object);
        EXPECT_EQ(read->status, written.status);
        EXPECT_EQ(read->byteCount, written.byteCount);
        EXPECT_EQ(read->bytes, written.bytes);
        const QString line = read->listLine();
        EXPECT_EQ(line.split(QLatin1Char('\t')).size(), 7) << n;
        EXPECT_FALSE(line.contains(QLatin1Char('\n')) || line.contains(QLatin1Char('\r'))) << n;
    }
    std::vector<HistoryRecord> records;
    QString error;
    // An empty object filter with a limit of 1000 returns all 300 records, highest id first.
    ASSERT_TRUE(store.list(&records, QString(), 1000, &error)) << error.toStdString();
    ASSERT_EQ(records.size(), 300u);
    EXPECT_GT(records.front().id, records.back().id) << "newest first";
}

// One good record goes in through the store. Seven damaged rows then go straight into the table
// over a second connection: an unknown operation, an unknown outcome, a read of 600 bytes, a byte
// count above the 2 bytes stored, a program of 509 bytes instead of 510, a byte count that is not
// a number, and a time with extra text.
TEST(HistoryStore, RowsThatHoldNoRecordAreLeftOut) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    HistoryStore store(path);
    FinishedExchange good;
    good.object = QStringLiteral("0042");
    QString error;
    ASSERT_TRUE(store.add(HistoryRecord::of(good), &error)) << error.toStdString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        const QString insert =
            QStringLiteral("INSERT INTO exchanges (time, operation, outcome, port, object, "
                           "status, byte_count, bytes) VALUES ");
        for (const char* values :
             {"('2026-01-01 00:00:00', 'erase', 'completed', 'p', '0042', 's', 0, x'')",
              "('2026-01-01 00:00:00', 'read', 'fine', 'p', '0042', 's', 0, x'')",
              "('2026-01-01 00:00:00', 'read', 'completed', 'p', '0042', 's', 600, zeroblob(600))",
              "('2026-01-01 00:00:00', 'read', 'partial', 'p', '0042', 's', 3, x'0102')",
              "('2026-01-01 00:00:00', 'program', 'completed', 'p', '0042', 's', 510, zeroblob(509))",
              "('2026-01-01 00:00:00', 'read', 'completed', 'p', '0042', 's', 'many', x'')",
              "('2026-01-01 00:00:00 and more', 'read', 'refused', 'p', '0042', 's', 0, x'')"})
            ASSERT_TRUE(query.exec(insert + QLatin1String(values))) << values;
    }
    // The block has already destroyed the connection handle and its query, which Qt needs before a
    // connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));

    std::vector<HistoryRecord> records;
    // Listing for object 0042 keeps only the good record, id 1.
    ASSERT_TRUE(store.list(&records, QStringLiteral("0042"), 100, &error)) << error.toStdString();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].id, 1);
    // A damaged row makes find fail with a message, while a missing id fails with the error left
    // empty.
    EXPECT_FALSE(store.find(2, &error));
    EXPECT_EQ(error, QStringLiteral("zapis nr 2 jest uszkodzony"));
    EXPECT_FALSE(store.find(99, &error));
    EXPECT_TRUE(error.isEmpty());
}

// Opening the store tightens the folder to 0700 and the file to 0600.
TEST(HistoryStore, OnlyItsUserMayReadIt) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("zkprog"));
    // A folder and a file that others may read are closed to them; a file its owner made read-only stays so.
    ASSERT_TRUE(QDir().mkdir(folder));
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7755));
    const QString path = folder + QStringLiteral("/history.sqlite");
    {
        // The block closes this store before the file's mode is changed and the file is opened
        // again.
        HistoryStore store(path);
        QString error;
        ASSERT_TRUE(store.open(&error)) << error.toStdString();
    }
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);
    // A file readable by all and writable by none comes out 0400: opening removes the group and
    // other bits without adding write.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    HistoryStore store(path);
    QString error;
    store.open(&error);
    EXPECT_EQ(modeOf(path), 0400u);
}

} // namespace
