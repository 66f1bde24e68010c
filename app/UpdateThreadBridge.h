#pragma once

#include "common/Prompts.h"
#include "update/UpdateLog.h"

class Tuwin;

// An update run works on a worker thread; its lines and its question reach the log window on the window
// system's thread through these.

// Each line is handed to the log window's thread and the run goes on at once.
class ThreadedUpdateLog : public UpdateLog {
public:
    explicit ThreadedUpdateLog(Tuwin& uwin) : uwin(uwin) {}
    void addLine(const QString& text) override;
    void replaceLastLine(const QString& text) override;

private:
    Tuwin& uwin;
};

// The question opens above the log window, application-modal, with the keyboard; the run waits for the
// answer. The run asks nothing else.
class ThreadedUpdatePrompts : public Prompts {
public:
    explicit ThreadedUpdatePrompts(Tuwin& uwin) : uwin(uwin) {}
    bool ask(const QString& caption, const QString& text) override;
    void tell(const QString& caption, const QString& text, Icon icon) override;
    QString chooseSaveFile(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&) override { return {}; }

private:
    Tuwin& uwin;
};
