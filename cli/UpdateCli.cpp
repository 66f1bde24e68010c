#include "cli/UpdateCli.h"

#include "common/ConsoleLine.h"
#include "common/ProgramPaths.h"
#include "update/ProgramUpdate.h"
#include "update/UpdateLog.h"

namespace Cli {
namespace {

constexpr int upToDateStatus = 0;
constexpr int failedStatus = 2;
constexpr int offeredStatus = 3;

// The run's lines on the terminal, one after another (a terminal line is not taken back).
class ConsoleUpdateLog : public UpdateLog {
public:
    explicit ConsoleUpdateLog(std::FILE* out) : out(out) {}
    void addLine(const QString& text) override { printLine(out, text); }
    void replaceLastLine(const QString& text) override { printLine(out, text); }

private:
    std::FILE* out;
};

} // namespace

bool isUpdateCommand(const QString& command) {
    return command == QLatin1String("update");
}

int runUpdateCommand(const QStringList& arguments, std::FILE* out, std::FILE* err) {
    if (arguments != QStringList{QStringLiteral("update"), QStringLiteral("--check")}) {
        printLine(err, QStringLiteral("zkprog-cli: update needs --check (the command line never replaces the "
                                      "program; the desktop program's updater does)"));
        return failedStatus;
    }
    ConsoleUpdateLog log(out);
    switch (checkForUpdate(UpdateSettings::load(ProgramPaths::settingsFile()), log).outcome) {
    case UpdateCheck::Outcome::UpToDate:
        return upToDateStatus;
    case UpdateCheck::Outcome::Offered:
        return offeredStatus;
    case UpdateCheck::Outcome::Failed:
        break;
    }
    return failedStatus;
}

} // namespace Cli
