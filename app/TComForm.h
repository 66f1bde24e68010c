#pragma once

#include "console/ServiceConsole.h"

#include <QWidget>

#include <array>
#include <functional>

class LogView;
class Prompts;
class QLabel;
class QLineEdit;
class QPushButton;

// The service console "ComForm": the input line with its history, the console of the module's answers, the
// service buttons and the status bar, bound to the headless ServiceConsole. Closing it only hides it, stops
// the clocked link and keeps the history.
class TComForm : public QWidget {
    Q_OBJECT
public:
    // portName: the port the clocked link opens on Start (the main window's port).
    TComForm(ConfigImage& image, Prompts& prompts, std::function<QString()> portName);
    ~TComForm() override;

    ServiceConsole& console() { return engine; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void connectButtons();
    void showInput();
    void showStatus();
    void ButtonStartClick();
    void saveConsole();
    // Ends the link and keeps the history: when the window closes, or when the program ends with it open.
    void endSession();

    ServiceConsole engine;
    Prompts& prompts;
    std::function<QString()> portName;
    QLineEdit* InputString = nullptr;
    LogView* Memo1 = nullptr;
    QPushButton* ButtonStart = nullptr;
    std::array<QLabel*, ServiceConsole::statusPanels> panels{};
};
