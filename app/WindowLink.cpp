/*
 * Ties the main window's port, protocol, commands and module history to the window. The commands
 * report through this object's LinkUser methods, and each finished exchange goes into the history
 * and raises exchangeRecorded. A port lost while idle is closed and reported. setBusy blocks input
 * and shows the progress bar while a command runs.
 */
#include "app/WindowLink.h"

#include "app/ProgramState.h"
#include "app/widgets/InputBlocker.h"
#include "common/ProgramPaths.h"
#include "common/Prompts.h"

#include <QApplication>
#include <QProgressBar>

// Members are built in declared order, so ComPort1 exists before protocol and deviceCommands,
// which take it.
WindowLink::WindowLink(ProgramState& state, Prompts& prompts, QWidget* window, QProgressBar* progress,
                       std::function<void()> showLog)
    : QObject(window), state(state), prompts(prompts), blocker(new InputBlocker(window)), bar(progress),
      bringUpLog(std::move(showLog)), protocol(ComPort1, *this),
      deviceCommands(ComPort1, protocol, state.editor, state.image, *this, prompts),
      history(ProgramPaths::historyFile(), [this](const QString& line) { log(line); }) {
    DeviceProtocol::configurePort(ComPort1);
    deviceCommands.setExchangeListener([this](const FinishedExchange& exchange) {
        history.recordExchange(exchange);
        emit exchangeRecorded();
    });
    bar->hide();
    // A line lost while listening (no command runs to report it) is closed and said so; a command that runs
    // reports its own loss.
    connect(&ComPort1, &TComPort::lost, this, [this] {
        if (deviceCommands.busy())
            return;
        // A lost port with no recorded failure is reported as a failed read.
        const QString reason = ComPort1.failure().value_or(EComPort(EComPort::ReadFailed)).message();
        ComPort1.Close();
        this->prompts.tell(QString(), reason, Prompts::Icon::Stop);
    });
}

void WindowLink::log(const QString& text) {
    state.log.Log(text);
}

void WindowLink::setBusy(bool busy) {
    // Repeated calls with the same state return here, so each override cursor pushed is restored
    // exactly once.
    if (busy == blocker->blocking())
        return;
    blocker->setBlocking(busy);
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // A busy indicator without a count until bytes are streamed: Delete password streams none.
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->show();
        bar->raise();
    } else {
        QApplication::restoreOverrideCursor();
        bar->hide();
    }
}

void WindowLink::progress(int done, int total) {
    // With done 50 of total 200 the bar shows 25%.
    bar->setRange(0, total);
    bar->setTextVisible(true);
    bar->setValue(done);
}

void WindowLink::portFailed(const EComPort& error) {
    if (error.code() != EComPort::OpenFailed)
        log(error.message());
}

void WindowLink::service(const std::function<void()>& function) {
    try {
        function();
    } catch (const EComPort& error) {
        prompts.tell(QString(), error.message(), Prompts::Icon::Stop);
    }
}

void WindowLink::setTrace(bool on, const QString& path) {
    // The port lets go of the old trace before it is destroyed, and a trace that fails to open is
    // dropped so tracing() reports false.
    ComPort1.setTrace(nullptr);
    trace.reset();
    if (!on) {
        state.log.Log(QStringLiteral("Zapis przebiegu linii wyłączony."));
        return;
    }
    QString error;
    trace.emplace();
    if (!trace->open(path, &error)) {
        trace.reset();
        state.log.Log(QStringLiteral("Nie można zapisać przebiegu linii w %1: %2").arg(path, error));
        return;
    }
    ComPort1.setTrace(&*trace);
    state.log.Log(QStringLiteral("Zapis przebiegu linii: ") + path);
}
