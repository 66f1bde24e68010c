#pragma once

#include "app/ProgramState.h"
#include "app/TForm1.h"
#include "common/Prompts.h"

#include <QColor>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

// Answers the window's questions and file choices as a test sets them, and records what was shown.
class ScriptedPrompts : public Prompts {
public:
    struct Shown {
        QString caption;
        QString text;
        Icon icon;
    };

    bool ask(const QString& caption, const QString& text) override;
    void tell(const QString& caption, const QString& text, Icon icon) override;
    QString chooseSaveFile(const QString&, const QString&) override { return saveFile; }
    QString chooseOpenFile(const QString&) override { return openFile; }

    bool answer = true;
    QString saveFile;
    QString openFile;
    std::vector<Shown> asked;
    std::vector<Shown> told;
};

// A started main window, shown on the offscreen platform, with its program directory and log folder in
// temporary folders. prepare runs on the program directory before the window starts; ports, when given,
// stands for the machine's serial ports.
class WindowHarness {
public:
    explicit WindowHarness(const std::function<void(const QString& programDirectory)>& prepare = {},
                           const PortSource& ports = {});
    ~WindowHarness();

    template <typename W = QWidget> W* find(const QString& name) const {
        W* widget = window->findChild<W*>(name);
        if (!widget)
            throw std::runtime_error("no widget " + name.toStdString());
        return widget;
    }
    void click(const QString& name) const;
    void showPage(const QString& pageName) const;
    // The lines of the log view.
    QStringList logLines() const;
    QColor fontColour(const QString& name) const;
    QColor background(const QString& name) const;
    QString settingsFile() const;

    QTemporaryDir home;
    QTemporaryDir stateHome;
    ScriptedPrompts prompts;
    std::unique_ptr<ProgramState> program;
    std::unique_ptr<TForm1> window;
};

// The captions below root that do not show whole, each as its widget's name and its text: labels, check
// boxes, radio buttons, buttons and cells, and group titles, whose text is wider than their room, and
// captioned widgets shown (on whichever page) that stick out of the widget they are in.
QStringList clippedCaptions(QWidget* root);

// Makes the main window the active one, as a user's click would; throws when the platform does not.
void activate(WindowHarness& h);
// True for an action cell of the per-input grid.
bool isCell(const QWidget* widget);

// Writes a text file (Windows-1250 is not needed: the tests use ASCII).
void writeFile(const QString& path, const QString& content);
QString readFile(const QString& path);
