/*
 * Runs the update command in one of two forms. --check asks checkForUpdate for the offer.
 * --dry-run runs a ProgramUpdate in DryRun mode over the running executable and the program
 * directory. Both forms read the update settings from the program directory's settings file and
 * print their progress through ConsoleUpdateLog. Each outcome is then mapped to an exit status.
 */
#include "cli/UpdateCli.h"

#include "common/ConsoleLine.h"
#include "common/ProgramPaths.h"
#include "common/Prompts.h"
#include "update/ProgramUpdate.h"
#include "update/UpdateLog.h"

namespace Cli {
namespace {

// The same numbers serve both forms, and a wrong command line shares status 2 with a failure.
constexpr int upToDateStatus = 0;
constexpr int refusedStatus = 1;
constexpr int failedStatus = 2;
constexpr int offeredStatus = 3;

// The run's lines on the terminal, one after another (a terminal line is not taken back).
class ConsoleUpdateLog : public UpdateLog {
public:
    explicit ConsoleUpdateLog(std::FILE* out) : out(out) {}
    void addLine(const QString& text) override { printLine(out, text); }
    // A terminal line cannot be rewritten, so a replacement is printed as a new line.
    void replaceLastLine(const QString& text) override { printLine(out, text); }

private:
    std::FILE* out;
};

// The dry run answers no question: it goes on as if the user said yes.
class NoQuestions : public Prompts {
public:
    // Every question is answered yes and every notice dropped, so the dry run goes on as far as
    // the mode allows.
    bool ask(const QString&, const QString&) override { return true; }
    void tell(const QString&, const QString&, Icon) override {}
    QString chooseSaveFile(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&) override { return {}; }
};

// Declined, Installed, Failed and Cancelled all fall through to status 2, the same as a failed
// transfer.
int dryRunStatus(UpdateOutcome outcome) {
    switch (outcome) {
    case UpdateOutcome::UpToDate:
        return upToDateStatus;
    case UpdateOutcome::WouldInstall:
        return offeredStatus;
    case UpdateOutcome::Refused:
        return refusedStatus;
    case UpdateOutcome::Declined:
    case UpdateOutcome::Installed:
    case UpdateOutcome::Failed:
    case UpdateOutcome::Cancelled:
        break;
    }
    return failedStatus;
}

int checkStatus(UpdateCheck::Outcome outcome) {
    switch (outcome) {
    case UpdateCheck::Outcome::UpToDate:
        return upToDateStatus;
    case UpdateCheck::Outcome::Offered:
        return offeredStatus;
    case UpdateCheck::Outcome::Failed:
        break;
    }
    return failedStatus;
}

} // namespace

bool isUpdateCommand(const QString& command) {
    return command == QLatin1String("update");
}

int runUpdateCommand(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    // Exactly one argument after the command word is accepted; "update" alone or with two options
    // leaves the option empty and prints the message.
    const QString option = arguments.size() == 2 ? arguments[1] : QString();
    if (option != QLatin1String("--check") && option != QLatin1String("--dry-run")) {
        printLine(err, QStringLiteral("zkprog-cli: update needs --check or --dry-run (the command line never "
                                      "replaces the program; the desktop program's updater does)"));
        return failedStatus;
    }
    ConsoleUpdateLog log(out);
    const UpdateSettings settings = UpdateSettings::load(ProgramPaths::settingsFile());
    if (option == QLatin1String("--check"))
        return checkStatus(checkForUpdate(settings, log).outcome);
    NoQuestions noQuestions;
    ProgramUpdate dryRun(settings, {ProgramPaths::executableFile(), ProgramPaths::programDirectory()}, log,
                         noQuestions, ProgramUpdate::Mode::DryRun);
    return dryRunStatus(dryRun.ftpUpdate());
}

} // namespace Cli
