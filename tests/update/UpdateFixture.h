#pragma once

#include "common/Prompts.h"
#include "tests/support/FtpServer.h"
#include "tests/support/PublisherKey.h"
#include "update/ProgramUpdate.h"
#include "update/UpdateLog.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

// The log window as a list of lines; written keeps every text in the order it was added or put in place.
class RecordingLog : public UpdateLog {
public:
    void addLine(const QString& text) override;
    void replaceLastLine(const QString& text) override;
    // The lines without the FTP client's status lines ("*** ...").
    QStringList runLines() const;

    QStringList lines;
    QStringList written;
    std::function<void(const QString&)> onLine;
};

// Answers the update question in code and remembers it.
class AnsweringPrompts : public Prompts {
public:
    bool ask(const QString& caption, const QString& text) override;
    void tell(const QString& caption, const QString& text, Icon icon) override;
    QString chooseSaveFile(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&) override { return {}; }

    bool answer = true;
    QStringList questions; // "caption | text"
};

// A program directory whose program file is a stand-in (a shell script that writes "old" into a marker file
// when run), and an update server root with tnt/ in it; the new program writes "new" into the marker and
// answers --version with "zkprog 2.0".
class UpdateFixture : public ::testing::Test {
protected:
    void SetUp() override;

    QString programDirectory() const { return dir.filePath(QStringLiteral("home/")); }
    QString programFile() const { return dir.filePath(QStringLiteral("home/zkprog")); }
    QString backupFile() const { return dir.filePath(QStringLiteral("home/zkprog.old")); }
    QString downloadedProgram() const { return dir.filePath(QStringLiteral("home/downloads/ZK PROG 1.9")); }
    QString markerFile() const { return dir.filePath(QStringLiteral("home/marker")); }
    QString serverFile(const QString& name) const {
        return dir.filePath(QStringLiteral("server/tnt/") + name);
    }

    // A program stand-in that writes word into the marker file and answers --version with "zkprog
    // version", padded with a comment to size bytes.
    QByteArray programScript(const QByteArray& word, const QByteArray& version, int size = 0) const;
    void putVersionFile(const QByteArray& content);
    // A version file offering program as version 2.0 with the publisher's signature, and extra lines.
    void putSignedVersionFile(const QByteArray& program, const QByteArray& extra = {});
    void putServerProgram(const QByteArray& content);
    bool startServer(const FtpServer::Options& options = {});
    // The server's settings, with the tests' publisher key and bounds short enough for a test.
    UpdateSettings serverSettings() const;

    // Runs ftpUpdate with these settings (the server's when none are given); onLine sees each line added.
    UpdateOutcome runUpdate(const UpdateSettings& settings,
                            const std::function<void(ProgramUpdate&, const QString&)>& onLine = {});
    UpdateOutcome runUpdate() { return runUpdate(serverSettings()); }
    // What the marker file holds once a started program wrote it; empty when nothing wrote it in time.
    QString waitForMarker() const;
    // Runs the program file as it is now and returns what it wrote into the marker.
    QString runProgramFile() const;

    static QByteArray fileContent(const QString& path);

    QTemporaryDir dir;
    QByteArray oldProgram;
    QByteArray newProgram;
    FtpServer server;
    RecordingLog log;
    AnsweringPrompts prompts;
    int quitRequests = 0;
};
