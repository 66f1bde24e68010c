// The module history through zkprog-cli against zkmodule-sim: every Read and Program kept with its outcome,
// shown as a file, restored into a module, written by two processes at once, and never in the way of an
// exchange when it cannot be written.
#include "history/HistoryStore.h"
#include "history/ModuleHistory.h"
#include "tests/support/ModuleSim.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <iostream>

#include <gtest/gtest.h>

namespace {

// Exit code is -1 when the process did not end normally. lines holds standard output split on
// newlines with empty lines dropped, and out keeps the raw bytes.
struct Result {
    int exitCode = -1;
    QStringList lines;
    QByteArray out;
    QString err;
};

const QString office = QStringLiteral(ZKPROG_EXAMPLES "/office.zkl");
// Boot text passed to every simulator this file starts.
const QStringList banner{QStringLiteral("--boot-text"), QStringLiteral("ZK GSM boot")};
// Start of the log line printed when the history could not be written. Tests check that it is
// absent after normal exchanges and last in the log for damaged histories.
const QString notWritten = QStringLiteral("Historia modułów nie została zapisana: ");

// Masks with 0777 so only permission bits are compared, not file-type bits. A failed stat fails
// the test and yields 0 from the zeroed struct.
unsigned modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 0777;
}

// Each test keeps the program's data folders, the history's among them, in a folder of its own.
class History : public ::testing::Test {
protected:
    // Matches the layout the CLI uses under XDG_DATA_HOME set below; the tests open this same file
    // directly through HistoryStore.
    QString historyFile() const { return home.filePath(QStringLiteral("data/zkprog/history.sqlite")); }

    // Copies the caller's environment and points the data, state and home folders into this test's
    // temporary folder, so a child process never touches the real user's history.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("ZKPROG_HOME"), home.path());
        return env;
    }

    // Does not wait. Callers hand the process to finish later, which lets the test do work while
    // the CLI runs.
    void start(QProcess& process, const QStringList& arguments) const {
        process.setProcessEnvironment(environment());
        process.start(QStringLiteral(ZKPROG_CLI), arguments);
    }

    // Waits up to 120 seconds. Output is read only after the process ended, and a crash or kill
    // reports exit code -1.
    static Result finish(QProcess& process) {
        EXPECT_TRUE(process.state() == QProcess::NotRunning || process.waitForFinished(120000))
            << "zkprog-cli did not end";
        Result r;
        r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        r.out = process.readAllStandardOutput();
        r.lines = QString::fromUtf8(r.out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        r.err = QString::fromUtf8(process.readAllStandardError());
        return r;
    }

    // Synchronous run: start, then finish.
    Result cli(const QStringList& arguments) const {
        QProcess process;
        start(process, arguments);
        return finish(process);
    }

    // Overwrites any file of the same name in the home folder, so editor.zkl is rewritten for each
    // case that needs it.
    QString file(const QString& name, const QByteArray& content) const {
        const QString path = home.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        return path;
    }

    // The example configuration with another object number, PIN and phone: what an installer sends wrongly.
    QString otherConfiguration() const {
        QFile example(office);
        EXPECT_TRUE(example.open(QIODevice::ReadOnly));
        QByteArray content = example.readAll();
        // Only OBJECT and PIN are replaced here. The new object number 0777 is what lets history
        // rows tell this configuration apart from the example's 0042.
        content.replace("OBJECT=0042", "OBJECT=0777").replace("PIN=1234", "PIN=9876");
        return file(QStringLiteral("other.zkl"), content);
    }

    // Compares configurations by their "image" output rather than by bytes, so files written
    // differently for the same module compare equal.
    QStringList imageOf(const QString& path) const {
        const Result r = cli({QStringLiteral("image"), path});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        return r.lines;
    }

    // The lines of "history", each split into its columns.
    std::vector<QStringList> listed(const QStringList& options = {}) const {
        const Result r = cli(QStringList{QStringLiteral("history")} + options);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        std::vector<QStringList> rows;
        // Columns are separated by tabs. The tests read them as id, time, command, outcome, port,
        // object and status line.
        for (const QString& line : r.lines)
            rows.push_back(line.split(QLatin1Char('\t')));
        return rows;
    }

    Result exchange(const QString& command, const QString& editorFile, const ModuleSim& module,
                    const QStringList& more = {}) const {
        // Builds "command file --port port", followed by any extra options such as --backup.
        return cli(QStringList{command, editorFile, QStringLiteral("--port"), module.port()} + more);
    }

    // A fresh temporary folder per test, so every test starts with an empty history.
    QTemporaryDir home;
};

// One exchange: the module's options, the command, the editor's file (empty: the example), and what the
// history says of it.
struct Case {
    const char* name;
    QStringList module;
    const char* command;
    QByteArray editorFile;
    // The word the history lists in the outcome column.
    const char* outcome;
    int byteCount; // -1: any from 1 to 509
};

TEST_F(History, ListsEveryExchangeWithItsOutcome) {
    // A stall at 200 keeps 201 bytes for a program and 200 for a read. The wrong-password editor
    // file holds only the password and object lines, and it is refused with 0 bytes.
    const std::vector<Case> cases{
        {"program", {}, "program", {}, "completed", 510},
        {"read", {}, "read", {}, "completed", 510},
        {"program that stalls mid-stream", {"--stall-at", "200"}, "program", {}, "partial", 201},
        {"read that stalls mid-stream", {"--stall-at", "200"}, "read", {}, "partial", 200},
        {"read with a wrong password",
         {},
         "read",
         "[CONFIG]\r\nPASSWORD=9999\r\nOBJECT=0042\r\n",
         "refused",
         0},
        {"read of a silent module", {"--silent"}, "read", {}, "no-answer", 0},
        {"program on a dropped line", {"--drop-at", "100"}, "program", {}, "port-error", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModuleSim module;
        // A fresh simulator for each case, so a stall or drop in one case does not carry into the
        // next. Each simulator holds the example, which is why the object is always 0042.
        ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--config"), office} + c.module));
        const QString editorFile =
            c.editorFile.isEmpty() ? office : file(QStringLiteral("editor.zkl"), c.editorFile);
        const Result r = exchange(QLatin1String(c.command), editorFile, module);
        // Each exchange must have written its record; the "not written" line must not appear.
        EXPECT_FALSE(r.lines.join('\n').contains(notWritten)) << r.lines.join('\n').toStdString();
        // With --limit 1, only the newest row is listed, which is the one this case just made.
        const std::vector<QStringList> rows = listed({QStringLiteral("--limit"), QStringLiteral("1")});
        ASSERT_EQ(rows.size(), 1u);
        const QStringList& row = rows.front();
        ASSERT_EQ(row.size(), 7) << row.join('|').toStdString();
        // The time column must read like 2024-01-31 12:00:00: date, space, time to the second.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                        .match(row[1])
                        .hasMatch())
            << row[1].toStdString();
        EXPECT_EQ(row[2], QLatin1String(c.command));
        EXPECT_EQ(row[3], QLatin1String(c.outcome));
        EXPECT_EQ(row[4], module.port());
        EXPECT_EQ(row[5], QStringLiteral("0042"));
        // The status line is the one the exchange logged (a dropped line may end before one).
        if (std::string(c.outcome) != "port-error") {
            EXPECT_TRUE(r.lines.contains(row[6])) << row[6].toStdString();
        }

        // Opens the database directly and looks up the record by the id in column 0, to check the
        // byte count and the stored bytes that the listing does not show.
        HistoryStore store(historyFile());
        QString error;
        const std::optional<HistoryRecord> record = store.find(row[0].toLongLong(), &error);
        ASSERT_TRUE(record) << error.toStdString();
        if (c.byteCount >= 0)
            EXPECT_EQ(record->byteCount, c.byteCount);
        else
            EXPECT_TRUE(record->byteCount > 0 && record->byteCount < 510) << record->byteCount;
        // A Program keeps what it was to send, a Read only what it received.
        EXPECT_EQ(record->bytes.size(), std::string(c.command) == "program" ? 510 : record->byteCount);
    }
    // Rows are listed newest first, so row k belongs to case size-1-k. For example, row 0 is the
    // dropped-line program and row 6 is the first program.
    const std::vector<QStringList> all = listed();
    ASSERT_EQ(all.size(), cases.size());
    for (std::size_t k = 0; k < all.size(); ++k)
        EXPECT_EQ(all[k][3], QLatin1String(cases[cases.size() - 1 - k].outcome)) << "newest first";
    // No case used object 0777, so filtering on it lists nothing.
    EXPECT_EQ(listed({QStringLiteral("--object"), QStringLiteral("0777")}).size(), 0u);

    // Passwords and PINs are in it: only its user may read it.
    EXPECT_EQ(modeOf(QFileInfo(historyFile()).absolutePath()), 0700);
    // The folder that holds the history must be 0700 and the file itself 0600.
    EXPECT_EQ(modeOf(historyFile()), 0600);
}

TEST_F(History, ShowOfAReadIsTheConfigurationProgrammed) {
    ModuleSim module;
    ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--config"), office}));
    const QString other = otherConfiguration();
    // After programming the other configuration, the module holds object 0777. The read that
    // follows therefore records 0777 even though the editor's file says 0042.
    ASSERT_EQ(exchange(QStringLiteral("program"), other, module).exitCode, 0);
    ASSERT_EQ(exchange(QStringLiteral("read"), office, module).exitCode, 0);
    const std::vector<QStringList> rows = listed();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][5], QStringLiteral("0777"));
    // Both the program and the read are filed under 0777.
    EXPECT_EQ(listed({QStringLiteral("--object"), QStringLiteral("0777")}).size(), 2u);

    const QString shown = home.filePath(QStringLiteral("shown.zkl"));
    const Result show =
        cli({QStringLiteral("history"), QStringLiteral("show"), rows[0][0], QStringLiteral("-o"), shown});
    ASSERT_EQ(show.exitCode, 0) << show.err.toStdString();
    EXPECT_EQ(imageOf(shown), imageOf(other));
    // Without -o the same file goes to standard output.
    const Result printed = cli({QStringLiteral("history"), QStringLiteral("show"), rows[0][0]});
    ASSERT_EQ(printed.exitCode, 0);
    // The printed bytes are saved to a file so they can be imaged and compared.
    EXPECT_EQ(imageOf(file(QStringLiteral("printed.zkl"), printed.out)), imageOf(other));

    // diff reads the module as read does, and that read is kept too.
    EXPECT_EQ(cli({QStringLiteral("diff"), office, QStringLiteral("--port"), module.port()}).exitCode, 1);
    const std::vector<QStringList> after = listed();
    ASSERT_EQ(after.size(), 3u);
    // The columns from 2 to 5 are command, outcome, port and object.
    EXPECT_EQ(after[0].mid(2, 4), QStringList({QStringLiteral("read"), QStringLiteral("completed"),
                                               module.port(), QStringLiteral("0777")}));
}

TEST_F(History, CommandLineErrors) {
    ModuleSim module;
    ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--config"), office,
                                                  QStringLiteral("--stall-at"), QStringLiteral("50")}));
    // A read that stopped after 50 bytes holds no configuration to show or restore.
    ASSERT_EQ(exchange(QStringLiteral("read"), office, module).exitCode, 1);
    const struct {
        QStringList arguments;
        int exitCode;
    } cases[]{
        {{QStringLiteral("show"), QStringLiteral("1")}, 1},
        {{QStringLiteral("restore"), QStringLiteral("1"), QStringLiteral("--port"), module.port()}, 1},
        {{QStringLiteral("show"), QStringLiteral("2")}, 2},
        {{QStringLiteral("show"), QStringLiteral("x")}, 2},
        {{QStringLiteral("show")}, 2},
        {{QStringLiteral("restore"), QStringLiteral("1")}, 2},
        {{QStringLiteral("--limit"), QStringLiteral("0")}, 2},
        {{QStringLiteral("--port"), module.port()}, 2},
        {{QStringLiteral("delete"), QStringLiteral("1")}, 2},
    };
    for (const auto& c : cases) {
        const Result r = cli(QStringList{QStringLiteral("history")} + c.arguments);
        EXPECT_EQ(r.exitCode, c.exitCode)
            << c.arguments.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << c.arguments.join(' ').toStdString();
    }
    // A history in a place that cannot hold one.
    QFile::remove(historyFile());
    // A folder now stands at the database's path, so even listing must fail with exit 2.
    QDir().mkpath(historyFile());
    EXPECT_EQ(cli({QStringLiteral("history")}).exitCode, 2);
}

TEST_F(History, RestoreGivesTheModuleBackAsItWasRead) {
    ModuleSim module;
    ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--config"), office}));
    // This dump is the module's state before anything else; the restore below must bring it back.
    const QStringList before = module.dump();
    ASSERT_EQ(exchange(QStringLiteral("read"), office, module).exitCode, 0);
    ASSERT_EQ(exchange(QStringLiteral("program"), otherConfiguration(), module).exitCode, 0);
    ASSERT_NE(module.dump(), before);

    // The oldest row is last in the newest-first list, and here it is the read of the untouched
    // module.
    const QString readId = listed().back()[0];
    const Result restore = cli({QStringLiteral("history"), QStringLiteral("restore"), readId,
                                QStringLiteral("--port"), module.port()});
    ASSERT_EQ(restore.exitCode, 0) << restore.lines.join('\n').toStdString() << restore.err.toStdString();
    EXPECT_EQ(module.dump(), before);
    // The restore is a Program like any other.
    const std::vector<QStringList> rows = listed();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][2], QStringLiteral("program"));
    EXPECT_EQ(rows[0][3], QStringLiteral("completed"));
    // The object is 0042 because the bytes sent back are those the read received.
    EXPECT_EQ(rows[0][5], QStringLiteral("0042"));
}

TEST_F(History, BackupKeepsWhatTheModuleHeldBeforeTheProgram) {
    ModuleSim module;
    ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--config"), office}));
    const QString other = otherConfiguration();
    // --backup reads the module before programming it. The history gains a read of the old
    // contents and then the program.
    const Result r = exchange(QStringLiteral("program"), other, module, {QStringLiteral("--backup")});
    ASSERT_EQ(r.exitCode, 0) << r.lines.join('\n').toStdString();
    EXPECT_EQ(module.dump(), imageOf(other));

    const std::vector<QStringList> rows = listed();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].mid(2, 2), QStringList({QStringLiteral("program"), QStringLiteral("completed")}));
    EXPECT_EQ(rows[0][5], QStringLiteral("0777"));
    // rows[1] is the older row: the backup read, holding the example with object 0042.
    EXPECT_EQ(rows[1].mid(2, 2), QStringList({QStringLiteral("read"), QStringLiteral("completed")}));
    EXPECT_EQ(rows[1][5], QStringLiteral("0042"));
    const QString backup = home.filePath(QStringLiteral("backup.zkl"));
    ASSERT_EQ(
        cli({QStringLiteral("history"), QStringLiteral("show"), rows[1][0], QStringLiteral("-o"), backup})
            .exitCode,
        0);
    EXPECT_EQ(imageOf(backup), imageOf(office));
}

TEST_F(History, ABackupThatCannotBeReadStopsTheProgram) {
    ModuleSim module;
    ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--config"), office}));
    const QStringList before = module.dump();
    // The editor's password is not the module's: the copy is refused, and nothing is programmed.
    const QString wrong = file(QStringLiteral("wrong.zkl"), "[CONFIG]\r\nPASSWORD=9999\r\n");
    const Result r = exchange(QStringLiteral("program"), wrong, module, {QStringLiteral("--backup")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.lines.last(), QStringLiteral("Nie odczytano kopii modułu: programowanie przerwane."));
    // The programming heading never appears, because programming is stopped before it starts.
    EXPECT_FALSE(r.lines.contains(QStringLiteral("[ Programowanie urządzenia ]")));
    EXPECT_EQ(module.dump(), before);
    const std::vector<QStringList> rows = listed();
    ASSERT_EQ(rows.size(), 1u);
    // Only the refused backup read was recorded; no program row follows it.
    EXPECT_EQ(rows[0].mid(2, 2), QStringList({QStringLiteral("read"), QStringLiteral("refused")}));
}

// The window's core writes records without pause while a command line process reads and programs.
TEST_F(History, TwoProcessesWritingAtOnceLoseNothing) {
    ModuleSim module;
    ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--config"), office}));
    // Any log line from this writer fails the test, so every one of its writes must succeed while
    // the CLI writes the same file.
    ModuleHistory window(historyFile(), [](const QString& line) { ADD_FAILURE() << line.toStdString(); });
    FinishedExchange exchange;
    exchange.port = QStringLiteral("/dev/ttyUSB0");
    exchange.object = QStringLiteral("0001");
    exchange.operation = FinishedExchange::Operation::Program;
    // Object 0001 sets these rows apart from the CLI's 0042 rows, so each writer's count can be
    // checked on its own.
    exchange.bytes = QByteArray(510, '\x5A');
    exchange.byteCount = 510;
    // The first write comes before any process starts, which is why the count begins at 1.
    window.recordExchange(exchange);

    int written = 1;
    for (const char* command : {"read", "program"}) {
        QProcess process;
        start(process, {QLatin1String(command), office, QStringLiteral("--port"), module.port()});
        // Polls every millisecond. Between polls this process writes another record, so its writes
        // interleave with the child's; written counts all of them.
        while (!process.waitForFinished(1)) {
            window.recordExchange(exchange);
            ++written;
        }
        const Result r = finish(process);
        EXPECT_EQ(r.exitCode, 0) << r.lines.join('\n').toStdString();
        EXPECT_FALSE(r.lines.join('\n').contains(notWritten)) << r.lines.join('\n').toStdString();
    }
    // Nothing may be lost: one row per write from this process, and two rows from the CLI, its
    // read and its program.
    EXPECT_EQ(listed({QStringLiteral("--object"), QStringLiteral("0001")}).size(),
              static_cast<std::size_t>(written));
    EXPECT_EQ(listed({QStringLiteral("--object"), QStringLiteral("0042")}).size(), 2u);
}

// A history that cannot be written costs one log line; the Read and the Program go on as ever.
TEST_F(History, AHistoryThatCannotBeWrittenNeverStopsAnExchange) {
    // apply breaks the history at the given path before the commands run; reason is text the "not
    // written" log line must contain.
    struct Damage {
        const char* name;
        std::function<void(const QString& path)> apply;
        const char* reason;
    };
    // Held open by the test while the commands run.
    QSqlDatabase holder;
    const std::vector<Damage> damages{
        {"corrupt",
         [this](const QString& path) {
             QDir().mkpath(QFileInfo(path).absolutePath());
             QFile f(path);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.write(QByteArray(8192, 'x'));
         },
         "file is not a database"},
        {"locked by another process",
         [&holder](const QString& path) {
             // The database is created through HistoryStore first. A second connection then holds
             // an exclusive transaction, so the CLI cannot write to it.
             HistoryStore store(path);
             QString error;
             ASSERT_TRUE(store.open(&error)) << error.toStdString();
             holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
             holder.setDatabaseName(path);
             ASSERT_TRUE(holder.open());
             ASSERT_TRUE(QSqlQuery(holder).exec(QStringLiteral("BEGIN EXCLUSIVE")));
         },
         "database is locked"},
        {"in the way of a folder", [](const QString& path) { QDir().mkpath(path); }, "nie jest plikiem"},
        {"read-only",
         [](const QString& path) {
             // The database is created first, then left readable only by its owner.
             HistoryStore store(path);
             QString error;
             ASSERT_TRUE(store.open(&error)) << error.toStdString();
             QFile::setPermissions(path, QFileDevice::ReadOwner);
         },
         "readonly"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // The root user can write a read-only file, so this case could not fail and is skipped,
        // with a note in the test runner's style.
        if (std::string(damage.name) == "read-only" && geteuid() == 0) {
            std::cout << "[ SKIPPED  ] read-only: the root user writes read-only files\n";
            continue;
        }
        // Each damage gets its own data folder. Setting XDG_DATA_HOME to it makes the CLI use the
        // very path damaged just before.
        const QString data = home.filePath(QLatin1String(damage.name));
        damage.apply(data + QStringLiteral("/zkprog/history.sqlite"));
        QProcessEnvironment env = environment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), data);
        ModuleSim module;
        // A fresh simulator for each damage, holding the example.
        ASSERT_TRUE(module.start(banner + QStringList{QStringLiteral("--config"), office}));
        for (const char* command : {"program", "read"}) {
            QProcess process;
            process.setProcessEnvironment(env);
            process.start(QStringLiteral(ZKPROG_CLI),
                          {QLatin1String(command), office, QStringLiteral("--port"), module.port()});
            const Result r = finish(process);
            // The exchange still succeeds: exit 0, the success status second to last, and the "not
            // written" line with its reason last.
            EXPECT_EQ(r.exitCode, 0) << command << ": " << r.lines.join('\n').toStdString();
            ASSERT_GE(r.lines.size(), 2);
            EXPECT_EQ(r.lines[r.lines.size() - 2], QStringLiteral("Transmisja zakończona pomyślnie."))
                << command;
            EXPECT_TRUE(r.lines.last().startsWith(notWritten)) << r.lines.last().toStdString();
            EXPECT_TRUE(r.lines.last().contains(QLatin1String(damage.reason)))
                << r.lines.last().toStdString();
        }
        // The lock is released after both commands, so the next damage and the test's own cleanup
        // are not blocked.
        if (holder.isOpen()) {
            QSqlQuery(holder).exec(QStringLiteral("ROLLBACK"));
            holder.close();
        }
    }
    // The handle is dropped before removeDatabase, because Qt warns when a connection is removed
    // while a QSqlDatabase still refers to it.
    holder = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
}

} // namespace
