#pragma once

#include "app/UpdateThreadBridge.h"
#include "update/ProgramUpdate.h"

#include <QWidget>

#include <atomic>
#include <memory>

class QPushButton;
class QThread;
class Tuwin;

// The updater window "updateAppForm": its one button runs the update on a worker thread, whose lines appear
// in the auxiliary log window; the log window's Cancel ends the run. When the new program has been started,
// quitRequested asks the program to end once the run is over.
class TupdateAppForm : public QWidget {
    Q_OBJECT
public:
    // paths: the program file the run replaces (the executable's real path) and the program directory.
    TupdateAppForm(Tuwin& uwin, UpdatePaths paths);
    ~TupdateAppForm() override;

signals:
    void quitRequested();

private:
    void Button1Click();
    void runFinished();

    Tuwin& uwin;
    UpdatePaths paths;
    QPushButton* Button1;
    ThreadedUpdateLog runLog;
    ThreadedUpdatePrompts runPrompts;
    std::unique_ptr<ProgramUpdate> run;
    QThread* worker = nullptr;
    std::atomic<bool> quitAfterRun = false;
};
