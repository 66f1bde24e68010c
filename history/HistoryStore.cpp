/*
 * Keeps exchange records in an SQLite file under a Qt connection name unique to each store. open()
 * runs lazily from add, list and find: it prepares the folder and file with owner-only rights,
 * opens the database with a busy timeout and creates the table and its index. Rows are read
 * through recordOf, which turns them back into records and refuses any that fail
 * HistoryRecord::valid(). Every failure goes through fail(), which fills the caller's error text
 * and returns false.
 */
#include "history/HistoryStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

const QString driver = QStringLiteral("QSQLITE");

// Read, write and execute for the owner; a directory needs the execute bit to be entered.
constexpr QFileDevice::Permissions owner =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;

// Takes every right of group and others away; the owner's stay as they are (a file made read-only stays so).
// The "User" flags say what this process may do, not the file's mode, and are left out.
bool ownerOnlyAccess(const QString& path) {
    const QFileDevice::Permissions now = QFile::permissions(path);
    // Rights are set only when group or others hold some, so a path that is already private is not
    // touched; 0755 becomes 0700, 0644 becomes 0600.
    return (now & others) == 0 || QFile::setPermissions(path, now & owner);
}

// SQLite's own words ("database is locked", "file is not a database"), else Qt's.
QString reasonOf(const QSqlError& error) {
    const QString database = error.databaseText().trimmed();
    // Surrounding whitespace is trimmed first, so a blank database text also falls back to Qt's.
    return database.isEmpty() ? error.text() : database;
}

// The order fixes the indexes recordOf reads: 0 id, 1 time, 2 operation, 3 outcome, 4 port, 5
// object, 6 status, 7 byte_count, 8 bytes.
const QString columns =
    QStringLiteral("id, time, operation, outcome, port, object, status, byte_count, bytes");

std::optional<HistoryRecord> recordOf(const QSqlQuery& query) {
    const auto operation = operationNamed(query.value(2).toString());
    const auto outcome = outcomeNamed(query.value(3).toString());
    if (!operation || !outcome)
        return std::nullopt;
    HistoryRecord record;
    record.id = query.value(0).toLongLong();
    record.time = query.value(1).toString();
    record.operation = *operation;
    record.outcome = *outcome;
    record.port = query.value(4).toString();
    record.object = query.value(5).toString();
    record.status = query.value(6).toString();
    bool number = false;
    // The flag catches a byte_count that is not a whole number, which toInt would otherwise read
    // as 0.
    record.byteCount = query.value(7).toInt(&number);
    record.bytes = query.value(8).toByteArray();
    if (!number || !record.valid())
        return std::nullopt;
    return record;
}

} // namespace

// The UUID keeps two stores in one process from sharing a connection; nothing is registered with
// Qt until open().
HistoryStore::HistoryStore(QString path)
    : file(std::move(path)), connection(QStringLiteral("history-") + QUuid::createUuid().toString()) {}

HistoryStore::~HistoryStore() {
    // Passing false returns the connection without opening it, so closing and removing never opens
    // a database.
    if (QSqlDatabase::contains(connection)) {
        QSqlDatabase::database(connection, false).close();
        QSqlDatabase::removeDatabase(connection);
    }
}

bool HistoryStore::fail(const QString& what, const QString& reason, QString* error) {
    // A null error is allowed; an empty reason leaves just the first part, with no trailing colon.
    if (error)
        *error = reason.isEmpty() ? what : what + QStringLiteral(": ") + reason;
    return false;
}

bool HistoryStore::open(QString* error) {
    // opened is set only at the very end, so a failed open is tried again in full on the next
    // call.
    if (opened)
        return true;
    if (!QSqlDatabase::isDriverAvailable(driver))
        return fail(QStringLiteral("brak sterownika SQLite (QSQLITE) Qt SQL"), QString(), error);

    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    if (!QFileInfo::exists(folder)) {
        // Parent folders are made with default rights; only the history's own folder is created
        // owner-only.
        QDir().mkpath(QFileInfo(folder).absolutePath());
        QDir().mkdir(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Covers a failed mkdir as well as a file standing where the folder should be.
    if (!QFileInfo(folder).isDir())
        return fail(QStringLiteral("nie można utworzyć folderu ") + folder, QString(), error);
    if (!ownerOnlyAccess(folder))
        return fail(QStringLiteral("nie można ograniczyć praw folderu ") + folder, QString(), error);
    if (!info.exists()) {
        QFile created(file);
        // NewOnly fails if the file already exists; when another process created it meanwhile, the
        // exists check accepts that file.
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
            !QFileInfo::exists(file))
            return fail(QStringLiteral("nie można utworzyć pliku ") + file, created.errorString(), error);
    }
    // Rejects a folder or other non-file at the database path before SQLite sees it.
    if (!QFileInfo(file).isFile())
        return fail(file + QStringLiteral(" nie jest plikiem"), QString(), error);
    if (!ownerOnlyAccess(file))
        return fail(QStringLiteral("nie można ograniczyć praw pliku ") + file, QString(), error);

    // An earlier failed open leaves the connection registered, so it is reused rather than added
    // twice.
    QSqlDatabase db = QSqlDatabase::contains(connection) ? QSqlDatabase::database(connection, false)
                                                         : QSqlDatabase::addDatabase(driver, connection);
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(busyMilliseconds));
    if (!db.open())
        return fail(QStringLiteral("nie można otworzyć ") + file, reasonOf(db.lastError()), error);
    QSqlQuery query(db);
    // The journal mode is kept in the file; a file that cannot take it (read-only) still lists.
    query.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // AUTOINCREMENT keeps ids from being reused after deletions; the index serves the object
    // filter in list().
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS exchanges ("
                                   "id INTEGER PRIMARY KEY AUTOINCREMENT, time TEXT NOT NULL, "
                                   "operation TEXT NOT NULL, outcome TEXT NOT NULL, port TEXT NOT NULL, "
                                   "object TEXT NOT NULL, status TEXT NOT NULL, "
                                   "byte_count INTEGER NOT NULL, bytes BLOB NOT NULL)")) ||
        !query.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS exchanges_object ON exchanges (object)")))
        return fail(QStringLiteral("nie można użyć ") + file, reasonOf(query.lastError()), error);
    opened = true;
    return true;
}

bool HistoryStore::add(const HistoryRecord& record, QString* error, qint64* id) {
    if (!open(error))
        return false;
    // The connection was opened by open() above, so false only avoids reopening it.
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.prepare(QStringLiteral("INSERT INTO exchanges (time, operation, outcome, port, object, status, "
                                 "byte_count, bytes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
    query.addBindValue(record.time);
    query.addBindValue(operationName(record.operation));
    query.addBindValue(outcomeName(record.outcome));
    query.addBindValue(record.port);
    query.addBindValue(record.object);
    query.addBindValue(record.status);
    query.addBindValue(record.byteCount);
    // An empty blob, not NULL, for a read that received nothing.
    query.addBindValue(record.bytes.isNull() ? QByteArray("") : record.bytes);
    if (!query.exec())
        return fail(QStringLiteral("nie można zapisać do ") + file, reasonOf(query.lastError()), error);
    if (id)
        *id = query.lastInsertId().toLongLong();
    return true;
}

bool HistoryStore::list(std::vector<HistoryRecord>* records, const QString& object, int limit,
                        QString* error) {
    // Cleared first, so on any failure the caller sees an empty list.
    records->clear();
    if (!open(error))
        return false;
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.setForwardOnly(true);
    // The placeholders are positional: the object is bound before the limit because it comes first
    // in the text.
    query.prepare(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM exchanges") +
                  (object.isEmpty() ? QString() : QStringLiteral(" WHERE object = ?")) +
                  QStringLiteral(" ORDER BY id DESC LIMIT ?"));
    if (!object.isEmpty())
        query.addBindValue(object);
    // A negative limit becomes 0 and lists nothing; one above maxListed lists at most 10000.
    query.addBindValue(std::clamp(limit, 0, maxListed));
    if (!query.exec())
        return fail(QStringLiteral("nie można czytać z ") + file, reasonOf(query.lastError()), error);
    // Rows refused by recordOf are skipped silently, so fewer than limit records may come back.
    while (query.next())
        if (auto record = recordOf(query))
            records->push_back(std::move(*record));
    // Catches an error raised while stepping through rows, after exec itself succeeded.
    if (query.lastError().isValid())
        return fail(QStringLiteral("nie można czytać z ") + file, reasonOf(query.lastError()), error);
    return true;
}

std::optional<HistoryRecord> HistoryStore::find(qint64 id, QString* error) {
    // Unlike add and list, find dereferences error, so a pointer is required here.
    error->clear();
    if (!open(error))
        return std::nullopt;
    QSqlQuery query(QSqlDatabase::database(connection, false));
    query.prepare(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM exchanges WHERE id = ?"));
    query.addBindValue(id);
    if (!query.exec()) {
        fail(QStringLiteral("nie można czytać z ") + file, reasonOf(query.lastError()), error);
        return std::nullopt;
    }
    // An empty error with nullopt means no such id; a refused row returns nullopt with error set
    // below.
    if (!query.next())
        return std::nullopt;
    auto record = recordOf(query);
    if (!record)
        *error = QStringLiteral("zapis nr %1 jest uszkodzony").arg(id);
    return record;
}
