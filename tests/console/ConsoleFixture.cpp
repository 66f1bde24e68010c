/*
 * Builds the console fixture: the console keeps its history file in the temporary folder and
 * answers its prompts through RecordingPrompts. Two connections record every console line and each
 * new text of status panel index 1. runUntil polls the test's step on a 5 ms timer and stops the
 * console once the step is done or the deadline passes. That timer can only fire while start is
 * running, and an EComPort thrown by start is kept in the result.
 */
#include "ConsoleFixture.h"

#include <QDeadlineTimer>
#include <QTimer>

ConsoleFixture::ConsoleFixture() : console(image, historyPath(), prompts) {
    QObject::connect(&console, &ServiceConsole::consoleLine, [this](const QString& line) { lines << line; });
    QObject::connect(&console, &ServiceConsole::statusChanged, [this] {
        const QString state = console.panelText(1);
        if (!state.isEmpty() && (linkStates.isEmpty() || linkStates.constLast() != state))
            linkStates << state;
    });
}

ConsoleFixture::Run ConsoleFixture::runUntil(const QString& portName, const std::function<bool()>& step,
                                             int milliseconds) {
    Run run;
    const QDeadlineTimer deadline(milliseconds);
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Done is checked first, so the step is never called again after it has succeeded, even if
        // stop only takes effect on a later tick.
        if (run.done || deadline.hasExpired()) {
            console.stop();
            return;
        }
        run.done = step();
        if (run.done)
            console.stop();
    });
    watch.start(5);
    try {
        console.start(portName);
    } catch (const EComPort& error) {
        run.error = error;
    }
    return run;
}

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (const int value : values)
        out += static_cast<char>(value);
    return out;
}
