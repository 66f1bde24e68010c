#pragma once

#include "update/UpdateSettings.h"

#include <QString>

#include <functional>

class FtpClient;
class Prompts;
class UpdateLog;

// The program files an update works on.
struct UpdatePaths {
    // The running program's file, replaced by the new one.
    QString programFile;
    // The program directory with a trailing separator; downloads/ is made in it.
    QString programDirectory;
};

// True when the program lives where a package manager put it (under /usr, except /usr/local) or where it
// cannot replace its own file; such a program is updated by its package manager, not by this updater.
bool installedBySystem(const QString& programFile);

// The updater's run: checks the update server's version file, offers a newer program, downloads it into
// downloads/ and swaps it in place of the running program file, which is then started anew. Every step is a
// line of the log; the question is put through prompts.
class ProgramUpdate {
public:
    ProgramUpdate(UpdateSettings settings, UpdatePaths paths, UpdateLog& log, Prompts& prompts);

    // Asked when the new program was started: the running one should end once the run has returned.
    std::function<void()> requestQuit;

    // The whole run up to its closing countdown: connect, fetch and show the version file, ask, download,
    // swap. Whatever fails is a line of the log; nothing is thrown.
    void ftpUpdate();
    // The closing countdown: "Okno zamknie się automatycznie za N sekundy" from 3 down to 0, one second apart
    // (wait is called with 1000 between the lines).
    void closingCountdown(const std::function<void(int ms)>& wait);

    // Replaces the program file by the downloaded one and starts it; true when the new program was started.
    // The old file is kept as ".old" and comes back when the new one cannot be put in its place.
    bool exchangeFiles();

private:
    QString downloadsDirectory() const;
    // Sizes, downloads, checks and swaps in the program file; a failure is a line of the log.
    void downloadAndExchange(FtpClient& ftp, const QString& sha256);
    // The progress line in place of the last line: "BYTES z TOTAL [ PERCENT% ]".
    void showProgress(qint64 bytes);

    UpdateSettings settings;
    UpdatePaths paths;
    UpdateLog& log;
    Prompts& prompts;
    qint64 totalSize = 0;
};

// What the command line's "update --check" reports: the version lines and whether a newer program is offered.
struct UpdateCheck {
    enum class Outcome { UpToDate, Offered, Failed };
    Outcome outcome = Outcome::Failed;
};
// Fetches the version file (into memory) and writes the same lines as the run: "Lokalna wersja : 1.6",
// "Wersja w internecie : ", "Data : ", "Info : ", then "Masz najnowszą wersję oprogramowania" or "Możesz
// pobrać nowszą wersję programu"; a failure writes "Błąd połączenia z serwerem".
UpdateCheck checkForUpdate(const UpdateSettings& settings, UpdateLog& log);
