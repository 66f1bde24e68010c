// The swap of the program file for the downloaded one, and where a program may swap itself at all.
#include "update/FileExchange.h"
#include "common/ProgramPaths.h"
#include "tests/update/UpdateFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// A failed ASSERT here returns from this helper only; the calling test carries on.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

// Only the extension of the last path part is swapped for .old. Dots in folder names are ignored,
// a name with no extension gets .old appended, and in zkprog.tar.gz only .gz is replaced.
TEST(FileExchange, BackupNameChangesTheExtensionOfTheFileName) {
    const struct {
        const char* path;
        const char* backup;
    } cases[] = {
        {"/opt/zk/ZK PROG 1.9", "/opt/zk/ZK PROG 1.old"},
        {"/opt/zk/zkprog", "/opt/zk/zkprog.old"},
        {"/opt/zk.1/zkprog", "/opt/zk.1/zkprog.old"},
        {"/opt/zk/zkprog.tar.gz", "/opt/zk/zkprog.tar.old"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(backupFileOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.backup)) << c.path;
}

// The temporary folder is writable, so replacing a file there is allowed. System folders, a folder
// that does not exist and a missing subfolder of the writable one are all refused.
TEST(FileExchange, WhereAProgramMayReplaceItself) {
    QTemporaryDir own;
    EXPECT_TRUE(ProgramPaths::canReplaceProgramFile(own.filePath(QStringLiteral("zkprog"))));
    EXPECT_FALSE(ProgramPaths::canReplaceProgramFile(QStringLiteral("/usr/bin/zkprog")));
    EXPECT_FALSE(ProgramPaths::canReplaceProgramFile(QStringLiteral("/usr/lib/zkprog/zkprog")));
    EXPECT_FALSE(ProgramPaths::canReplaceProgramFile(QStringLiteral("/nonexistent-zkprog-dir/zkprog")));
    EXPECT_FALSE(ProgramPaths::canReplaceProgramFile(own.filePath(QStringLiteral("missing/zkprog"))));
}

// The rule on a folder that stands for the file system's root, every folder in it writable: what a package
// manager put under usr is left alone even where the user may write; a copy under usr/local is the user's.
TEST(FileExchange, WhereAProgramMayReplaceItselfUnderAGivenRoot) {
    // usrlocal is replaceable, which shows that usr is matched as a whole path part, not as a text
    // prefix. usr itself and every folder under it except usr/local are refused.
    QTemporaryDir root;
    const struct {
        const char* folder;
        bool replaceable;
    } cases[] = {
        {"usr/bin", false}, {"usr/lib/zkprog", false}, {"usr/local/bin", true}, {"usr/local", true},
        {"usr", false},     {"usrlocal", true},        {"opt/zk", true},        {"home/installer/zk", true},
    };
    for (const auto& c : cases) {
        // Each folder is created first. The last check shows that a missing folder is refused even
        // under usr/local.
        ASSERT_TRUE(QDir(root.path()).mkpath(QLatin1String(c.folder)));
        const QString file = root.filePath(QLatin1String(c.folder) + QStringLiteral("/zkprog"));
        EXPECT_EQ(ProgramPaths::canReplaceProgramFile(file, root.path()), c.replaceable) << c.folder;
    }
    EXPECT_FALSE(ProgramPaths::canReplaceProgramFile(
        root.filePath(QStringLiteral("usr/local/missing/zkprog")), root.path()));
}

// A program a package manager put under usr keeps its settings in the user's own folder, made when missing;
// anywhere else the program directory is the executable's.
TEST(FileExchange, WhereAProgramKeepsItsSettingsUnderAGivenRoot) {
    QTemporaryDir root;
    QTemporaryDir config;
    // XDG_CONFIG_HOME is saved and then pointed at a temporary folder, so the settings folder made
    // here lands there. At the end the old value is put back, or the variable is removed if it was
    // unset.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The expected settings folder ends with a slash, as does every expected program directory
    // below.
    const QString own = config.filePath(QStringLiteral("zkprog/"));
    const struct {
        const char* folder;
        bool packaged;
    } cases[] = {
        {"usr/bin", true}, {"usr/lib/zkprog", true}, {"usr/local/bin", false},
        {"opt/zk", false}, {"usrlocal", false},
    };
    for (const auto& c : cases) {
        const QString folder = root.filePath(QLatin1String(c.folder));
        EXPECT_EQ(ProgramPaths::programDirectoryOf(folder, root.path()),
                  c.packaged ? own : folder + QLatin1Char('/'))
            << c.folder;
    }
    // This is checked after the loop: the folder was created by the first packaged case.
    EXPECT_TRUE(QFileInfo(own).isDir());
    if (wasSet)
        qputenv("XDG_CONFIG_HOME", before);
    else
        qunsetenv("XDG_CONFIG_HOME");
}

TEST(FileExchange, TheProgramFileIsTheExecutableWhereverTheProgramDirectoryPoints) {
    QTemporaryDir home;
    // ZKPROG_HOME moves the program directory into the temporary folder, yet executableFile still
    // reports the canonical path of the running test binary. The variable is unset before any
    // check, so a failed expectation cannot leave it set for later tests.
    qputenv("ZKPROG_HOME", home.path().toUtf8());
    const QString executable = ProgramPaths::executableFile();
    const QString programFile = ProgramPaths::programFile();
    qunsetenv("ZKPROG_HOME");

    EXPECT_EQ(executable, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_TRUE(programFile.startsWith(home.path()));
}

using ExchangeFilesTest = UpdateFixture;

// A backup left from before is overwritten with the current program, the download takes the
// program's place, the program started afterwards is the new one, and the updater asks to quit
// exactly once.
TEST_F(ExchangeFilesTest, OlderBackupIsReplacedByTheCurrentProgram) {
    writeFile(backupFile(), "ancient");
    ASSERT_TRUE(QDir().mkpath(programDirectory() + QStringLiteral("downloads")));
    writeFile(downloadedProgram(), newProgram);
    ProgramUpdate update({}, {programFile(), programDirectory()}, log, prompts);
    // requestQuit only counts calls here, so quitRequests shows how often the update asked to
    // quit.
    update.requestQuit = [this] { ++quitRequests; };

    EXPECT_TRUE(update.exchangeFiles());

    EXPECT_EQ(fileContent(backupFile()), oldProgram);
    EXPECT_EQ(fileContent(programFile()), newProgram);
    EXPECT_EQ(waitForMarker(), QStringLiteral("new"));
    EXPECT_EQ(quitRequests, 1);
}

TEST_F(ExchangeFilesTest, ProgramStaysRunnableWhenTheNewOneCannotTakeItsPlace) {
    ASSERT_TRUE(QDir().mkpath(programDirectory() + QStringLiteral("downloads")));
    const struct {
        const char* name;
        bool downloadIsFolder;
        QByteArray download;
    } cases[] = {
        {"download cannot be copied", true, {}},
        {"download does not start", false, "not a program\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both a folder and a file left at the download path by the previous case are removed, so
        // each case starts with nothing there.
        QDir(downloadedProgram()).removeRecursively();
        QFile::remove(downloadedProgram());
        // A folder at the download path cannot be copied over the program; a text file can be
        // copied but does not run.
        if (c.downloadIsFolder)
            ASSERT_TRUE(QDir().mkpath(downloadedProgram()));
        else
            writeFile(downloadedProgram(), c.download);
        ProgramUpdate update({}, {programFile(), programDirectory()}, log, prompts);
        update.requestQuit = [this] { ++quitRequests; };

        EXPECT_FALSE(update.exchangeFiles());

        // In both cases the old program is still in place and runs, no backup remains, and no quit
        // is requested.
        EXPECT_EQ(fileContent(programFile()), oldProgram);
        EXPECT_FALSE(QFileInfo::exists(backupFile()));
        EXPECT_EQ(runProgramFile(), QStringLiteral("old"));
        EXPECT_EQ(quitRequests, 0);
    }
}

// With no downloads folder at all, the exchange reports failure and touches neither the program
// nor any backup.
TEST_F(ExchangeFilesTest, NothingDownloadedChangesNothing) {
    ProgramUpdate update({}, {programFile(), programDirectory()}, log, prompts);
    update.requestQuit = [this] { ++quitRequests; };

    EXPECT_FALSE(update.exchangeFiles());

    EXPECT_EQ(fileContent(programFile()), oldProgram);
    EXPECT_FALSE(QFileInfo::exists(backupFile()));
    EXPECT_EQ(quitRequests, 0);
}
