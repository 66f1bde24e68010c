/*
 * Serves the device link and its prompts on a terminal: log lines go to out, notices and questions
 * to err, and a progress counter is shown only when err is a terminal.
 */
#include "cli/TerminalUser.h"

#include <QTextStream>

#include <unistd.h>

TerminalUser::TerminalUser(std::FILE* out, std::FILE* err, bool assumeYes)
    : out(out), err(err), assumeYes(assumeYes), showProgress(isatty(fileno(err)) == 1) {}

void TerminalUser::log(const QString& text) {
    // Carriage return and erase-to-end-of-line wipe the progress counter, so the log line does not
    // run on after it.
    if (showProgress)
        std::fputs("\r\033[K", err);
    printLine(out, text);
}

void TerminalUser::progress(int done, int total) {
    if (!showProgress)
        return;
    std::fprintf(err, "\r%d/%d", done, total);
    // At done == total the counter is erased, leaving no "5/5" behind.
    if (done == total)
        std::fputs("\r\033[K", err);
    std::fflush(err);
}

bool TerminalUser::canAsk() {
    return isatty(STDIN_FILENO) == 1;
}

bool TerminalUser::ask(const QString& caption, const QString& text) {
    if (assumeYes)
        return true;
    if (!canAsk())
        return false;
    // The default is No: only t, tak, y or yes count as OK, in any case and with surrounding
    // blanks; an empty line or end of input answers No.
    const QByteArray question = (caption + QStringLiteral(": ") + text + QStringLiteral(" [t/N] ")).toUtf8();
    std::fwrite(question.constData(), 1, static_cast<std::size_t>(question.size()), err);
    std::fflush(err);
    QTextStream input(stdin);
    const QString answer = input.readLine().trimmed().toLower();
    return answer == QLatin1String("t") || answer == QLatin1String("tak") || answer == QLatin1String("y") ||
           answer == QLatin1String("yes");
}

// The icon is ignored; with an empty caption only the text follows the program name.
void TerminalUser::tell(const QString& caption, const QString& text, Icon) {
    printLine(err, QStringLiteral("zkprog-cli: ") +
                       (caption.isEmpty() ? text : caption + QStringLiteral(": ") + text));
}
