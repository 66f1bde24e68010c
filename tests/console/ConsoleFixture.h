#pragma once

#include "common/Prompts.h"
#include "config/ConfigImage.h"
#include "console/ServiceConsole.h"
#include "link/EComPort.h"

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <optional>

// Prompts answered in code: every notice is kept.
class RecordingPrompts : public Prompts {
public:
    struct Notice {
        QString caption;
        QString text;
        Icon icon;
    };

    bool ask(const QString&, const QString&) override { return true; }
    void tell(const QString& caption, const QString& text, Icon icon) override {
        notices.push_back({caption, text, icon});
    }
    QString chooseSaveFile(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&) override { return {}; }

    std::vector<Notice> notices;
};

// A service console with its history file in a temporary folder; the console lines it writes are kept.
struct ConsoleFixture {
    ConsoleFixture();

    QString historyPath() const { return home.filePath(QStringLiteral("temp.txt")); }

    // How a run of the link ended.
    struct Run {
        bool done = false; // the condition held before the time-out
        std::optional<EComPort> error;
    };
    // Runs start(portName) until step() says it is done (it is called every few milliseconds while the link
    // runs, and may act on the console) or the time-out passes; then stops the link.
    Run runUntil(const QString& portName, const std::function<bool()>& step, int milliseconds = 30000);

    QTemporaryDir home;
    ConfigImage image;
    RecordingPrompts prompts;
    ServiceConsole console;
    QStringList lines;
    // Each text that status panel 2 showed, in order, repeats left out.
    QStringList linkStates;
};

QByteArray bytes(std::initializer_list<int> values);
