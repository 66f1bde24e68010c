#pragma once

#include "update/UpdateSettings.h"

#include <QString>

#include <atomic>
#include <functional>

class FtpClient;
class Prompts;
class UpdateLog;
struct VersionFile;

// The program files an update works on.
struct UpdatePaths {
    // The running program's file, replaced by the new one: the executable's real path.
    QString programFile;
    // The program directory with a trailing separator; downloads/ is made in it.
    QString programDirectory;
};

// How a run ended.
enum class UpdateOutcome {
    UpToDate,     // nothing newer offered
    Declined,     // the user answered the question with Cancel
    Installed,    // the new program took the old one's place and was started
    WouldInstall, // a dry run found a newer program that would be installed
    Refused,   // a newer program that is not installed: unsigned, a bad signature, a failed probe, too large,
               // or a program that cannot replace its own file
    Failed,    // the server could not be asked, or a transfer or the swap failed
    Cancelled, // the run was cancelled
};

// The updater's run: checks the update server's version file, offers a newer program, downloads it and
// installs it only when the publisher's signature verifies and it starts as the version offered; then the
// running program file is swapped for it and it is started anew. Every step is a line of the log; the
// question is put through prompts. A run blocks its thread; cancel() may be called from any thread.
class ProgramUpdate {
public:
    enum class Mode { Install, DryRun };

    ProgramUpdate(UpdateSettings settings, UpdatePaths paths, UpdateLog& log, Prompts& prompts,
                  Mode mode = Mode::Install);

    // Asked when the new program was started: the running one should end once the run has returned.
    std::function<void()> requestQuit;

    // The whole run up to its closing countdown: connect, fetch and show the version file, check the
    // signature's presence, ask (not in a dry run), download, verify, probe, swap (not in a dry run).
    // Whatever fails is a line of the log; nothing is thrown.
    UpdateOutcome ftpUpdate();
    // Ends the run at its next step or within the current transfer, with "Anulowano".
    void cancel() { cancelRequest = true; }
    // The closing countdown: "Okno zamknie się automatycznie za N sekundy" from 3 down to 0, one second apart
    // (wait is called with 1000 between the lines).
    void closingCountdown(const std::function<void(int ms)>& wait);

    // Replaces the program file by the downloaded one and starts it; true when the new program was started.
    // The old file is kept as ".old" and comes back when the new one cannot be started.
    bool exchangeFiles(QString* error = nullptr);

private:
    class Failure;
    struct Verifier;

    void say(const QString& line);
    QString downloadsDirectory() const;
    UpdateOutcome offerNewer(FtpClient& ftp, const VersionFile& version);
    // Sizes, downloads, verifies and (unless a dry run) swaps in the program file.
    UpdateOutcome downloadAndExchange(FtpClient& ftp, const VersionFile& version, const Verifier& verifier);
    void download(FtpClient& ftp, const QString& file);
    void verify(const QString& file, const VersionFile& version, const Verifier& verifier);
    void throwIfCancelled() const;
    // The progress line in place of the last line: "BYTES z TOTAL [ PERCENT% ]".
    void showProgress(qint64 bytes);

    UpdateSettings settings;
    UpdatePaths paths;
    UpdateLog& log;
    Prompts& prompts;
    Mode mode;
    QString downloads;
    std::atomic<bool> cancelRequest = false;
    qint64 totalSize = 0;
};

// What the command line's "update --check" reports: the version lines and whether a newer program is offered.
struct UpdateCheck {
    enum class Outcome { UpToDate, Offered, Failed };
    Outcome outcome = Outcome::Failed;
};
// Fetches the version file (into memory) and writes the same lines as the run: "Lokalna wersja : ",
// "Wersja w internecie : ", "Data : ", "Info : ", then "Masz najnowszą wersję oprogramowania" or "Możesz
// pobrać nowszą wersję programu"; a failure writes "Błąd połączenia z serwerem".
UpdateCheck checkForUpdate(const UpdateSettings& settings, UpdateLog& log);
