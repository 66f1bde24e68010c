#pragma once

#include "common/ConsoleLine.h"
#include "common/Prompts.h"
#include "link/LinkUser.h"

#include <cstdio>

// The device link's user on a terminal: log lines on standard output without time stamps, messages on
// standard error, progress on standard error when it is a terminal, and the question asked there.
class TerminalUser : public LinkUser, public Prompts {
public:
    // assumeYes: every question is answered OK without asking.
    TerminalUser(std::FILE* out, std::FILE* err, bool assumeYes);

    void log(const QString& text) override;
    void showLog() override {}
    void setBusy(bool) override {}
    void progress(int done, int total) override;

    bool ask(const QString& caption, const QString& text) override;
    void tell(const QString& caption, const QString& text, Icon icon) override;
    QString chooseSaveFile(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&) override { return {}; }

    // Whether questions can be asked: standard input is a terminal.
    static bool canAsk();

private:
    std::FILE* out;
    std::FILE* err;
    bool assumeYes;
    bool showProgress;
};
