#include "app/TupdateAppForm.h"

#include "app/Tuwin.h"
#include "common/ProgramPaths.h"
#include "link/EventLoopWait.h"
#include "update/ProgramUpdate.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TupdateAppForm::TupdateAppForm(Tuwin& uwin, Prompts& prompts, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Window), uwin(uwin), prompts(prompts), mainWindow(mainWindow),
      Button1(new QPushButton(QStringLiteral("Button1"))) {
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
}

void TupdateAppForm::Button1Click() {
    // A second run cannot start while this one waits for the server or counts down.
    Button1->setEnabled(false);
    uwin.showCentred();
    uwin.clearLines();
    ProgramUpdate run(UpdateSettings::load(ProgramPaths::settingsFile()),
                      {ProgramPaths::programFile(), ProgramPaths::programDirectory()}, uwin, prompts);
    bool quit = false;
    run.requestQuit = [&quit] { quit = true; };
    run.ftpUpdate();
    mainWindow->repaint();
    uwin.repaint();
    // The countdown keeps the windows painted while it waits.
    run.closingCountdown([](int ms) { waitUntil([] { return false; }, ms); });
    uwin.hide();
    Button1->setEnabled(true);
    if (quit)
        emit quitRequested();
}
