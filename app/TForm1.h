#pragma once

#include "common/StringTable.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <memory>

class EditorBinding;
class LogView;
class TComForm;
class THistoryWindow;
class TsettingsWindow;
class TupdateAppForm;
class Tuwin;
class WindowLink;
class Prompts;
class QAbstractButton;
struct ProgramState;

// The main window: the editor of one configuration, the log view over it, and the toolbar whose buttons
// start the user's commands. It binds its controls to the editor model and hands the commands to the core.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    // The start-up sequence runs here; the window is shown by the caller.
    TForm1(ProgramState& state, Prompts& prompts, QWidget* parent = nullptr);
    ~TForm1() override;

    bool serviceMode() const { return service; }
    QString portName() const;
    Language language() const { return lang; }

    // Opens a configuration file named outside the Open dialog (the command line), as Open would.
    void openFile(const QString& path);
    // The interface language: captions from the string table follow, and the choice is remembered.
    void setLanguage(Language language);

protected:
    void closeEvent(QCloseEvent* event) override;
    // The first showing opens the window wholly on the screen.
    void showEvent(QShowEvent* event) override;

private:
    void buildWindow();
    void connectCommands();
    void addServiceItems();
    // The log view's menu also opens the service console (in service mode) and the updater, compares the
    // editor with a file, and opens the module history.
    void addWindowItems();
    // Opens a window of its own over this one, wholly on the screen.
    void showWindow(QWidget* window);
    // The windows that a command opens are built when it first opens them.
    TsettingsWindow& settingsWindow();
    TComForm& consoleWindow();
    THistoryWindow& historyWindow();
    // The texts outside the editor follow the language: messages, the link's log lines, Qt's own dialogs.
    void applyLanguage();
    void onClick(const char* name, const std::function<void()>& command);
    QAbstractButton* button(const char* name) const;

    // Runs work that converts the editor into the image; a digit field that is not a number is shown to the
    // user, and the result is false.
    bool converting(const std::function<void()>& work);

    void ToolButton14Click();
    void showLog();
    void ToolButton12Click();
    void form2tabClick();
    void tab2formClick();
    void EEPjakoHEX2Click();
    void Button1Click();
    void Image1Click();
    // The values in which the editor differs from a chosen file, listed in the log view.
    void compareWithFileClick();
    // The configuration sheet in a print preview, from which it is printed or saved as a PDF; the customer's
    // copy unless "Pokaż hasła na wydruku" is on.
    void printSheetClick();

    ProgramState& state;
    Prompts& prompts;
    EditorBinding* binding = nullptr;
    LogView* memo = nullptr;
    WindowLink* link = nullptr;
    Tuwin* uwin = nullptr;
    TsettingsWindow* settings = nullptr;
    THistoryWindow* history = nullptr;
    // Windows of their own, not children of this one: their controls' names repeat the main window's.
    std::unique_ptr<TComForm> comForm;
    std::unique_ptr<TupdateAppForm> updateAppForm;
    QTimer timer3;
    Language lang = Language::Polish;
    bool service = false;
    bool placed = false;
};
