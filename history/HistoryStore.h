#pragma once

#include "history/HistoryRecord.h"

#include <QString>

#include <optional>
#include <vector>

// The module history's database: an SQLite file (Qt SQL's QSQLITE driver) that only its user may read or
// write, since it holds passwords and PINs. Its folder is made 0700 and the file created 0600 before SQLite
// opens it. Several processes may write at once: the file is in WAL mode and a busy database is waited for
// up to busyMilliseconds. Every failure is a value: false, and the reason in error.
class HistoryStore {
public:
    static constexpr int busyMilliseconds = 3000;
    // The most records one list returns.
    static constexpr int maxListed = 10000;

    explicit HistoryStore(QString path);
    ~HistoryStore();
    HistoryStore(const HistoryStore&) = delete;
    HistoryStore& operator=(const HistoryStore&) = delete;

    const QString& path() const { return file; }

    // Opens the database, creating the folder, the file and the table when they are missing.
    bool open(QString* error);
    // Adds the record (its id is given by the database and returned in id).
    bool add(const HistoryRecord& record, QString* error, qint64* id = nullptr);
    // Records newest first, of one object number or (object empty) of all, at most limit of them. A row that
    // does not hold a record is left out.
    bool list(std::vector<HistoryRecord>* records, const QString& object, int limit, QString* error);
    // The record of this id: nullopt with an empty error when there is none.
    std::optional<HistoryRecord> find(qint64 id, QString* error);

private:
    bool fail(const QString& what, const QString& reason, QString* error);

    QString file;
    QString connection;
    bool opened = false;
};
