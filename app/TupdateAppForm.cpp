/*
 * Builds the updater window and runs one ProgramUpdate at a time on a QThread. Button1Click
 * creates the run and the worker, and the worker fetches the update and then counts down. Back on
 * the window's thread, runFinished frees both, hides the log window and enables the button again.
 * The log window's Cancel and the destructor both stop a run through cancel(), and quitRequested
 * is emitted only after the worker has ended.
 */
#include "app/TupdateAppForm.h"

#include "app/Tuwin.h"
#include "common/ProgramPaths.h"

#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

TupdateAppForm::TupdateAppForm(Tuwin& uwin, UpdatePaths paths)
    : QWidget(nullptr, Qt::Window), uwin(uwin), paths(std::move(paths)),
      Button1(new QPushButton(QStringLiteral("Button1"))), runLog(uwin), runPrompts(uwin) {
    setObjectName(QStringLiteral("updateAppForm"));
    setWindowTitle(QStringLiteral("updateAppForm"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAccessibleName(QStringLiteral("Sprawdź i pobierz nowszą wersję"));
    auto* about =
        new QLabel(QStringLiteral("Sprawdza na serwerze aktualizacji, czy jest nowsza wersja programu, "
                                  "i na życzenie pobiera ją w miejsce tej."));
    about->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(about);
    layout->addWidget(Button1);
    connect(Button1, &QPushButton::clicked, this, &TupdateAppForm::Button1Click);
    // run exists only between Button1Click and runFinished, so a Cancel outside a run does
    // nothing.
    connect(&uwin, &Tuwin::cancelRequested, this, [this] {
        if (run)
            run->cancel();
    });
}

TupdateAppForm::~TupdateAppForm() {
    if (!worker)
        return;
    // Cancel comes first so the run can end, then the wait keeps the thread from outliving run and
    // the windows it writes to.
    run->cancel();
    worker->wait();
}

void TupdateAppForm::Button1Click() {
    if (worker)
        return;
    // A second run cannot start while this one waits for the server or counts down.
    Button1->setEnabled(false);
    uwin.clearLines();
    uwin.showCentred();
    uwin.setRunning(true);
    quitAfterRun = false;
    run = std::make_unique<ProgramUpdate>(UpdateSettings::load(ProgramPaths::settingsFile()), paths, runLog,
                                          runPrompts);
    run->requestQuit = [this] { quitAfterRun = true; };
    worker = QThread::create([this] {
        run->ftpUpdate();
        // Cancel is withdrawn before the countdown, on the window's thread because the worker must
        // not touch widgets; the countdown then sleeps on the worker, not on the window's thread.
        QMetaObject::invokeMethod(
            &uwin, [this] { uwin.setRunning(false); }, Qt::QueuedConnection);
        run->closingCountdown([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); });
    });
    connect(worker, &QThread::finished, this, &TupdateAppForm::runFinished);
    worker->start();
}

void TupdateAppForm::runFinished() {
    worker->wait();
    delete worker;
    worker = nullptr;
    run.reset();
    uwin.hide();
    Button1->setEnabled(true);
    if (quitAfterRun)
        emit quitRequested();
}
