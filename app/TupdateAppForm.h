#pragma once

#include <QWidget>

class Prompts;
class QPushButton;
class Tuwin;

// The updater window "updateAppForm": its one button runs the update, whose lines appear in the auxiliary log
// window. When the new program has been started, quitRequested asks the program to end.
class TupdateAppForm : public QWidget {
    Q_OBJECT
public:
    // mainWindow: repainted before the closing countdown.
    TupdateAppForm(Tuwin& uwin, Prompts& prompts, QWidget* mainWindow);

signals:
    void quitRequested();

private:
    void Button1Click();

    Tuwin& uwin;
    Prompts& prompts;
    QWidget* mainWindow;
    QPushButton* Button1;
};
