/*
 * Builds the ComForm window and binds its widgets to a ServiceConsole engine. The buttons call
 * engine slots, and text the user types goes to the engine. The engine's signals redraw the input
 * line, the status panels and the console text. The engine holds the state; showInput and
 * showStatus only copy it into the widgets. Closing the window, or destroying it while it is
 * visible, ends the session: the link stops and the command history is saved, with a message if
 * saving fails.
 */
#include "app/TComForm.h"

#include "app/widgets/LogView.h"
#include "common/ProgramPaths.h"
#include "common/Prompts.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

QPushButton* makeButton(const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption));
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

} // namespace

TComForm::TComForm(ConfigImage& image, Prompts& prompts, std::function<QString()> portName)
    : QWidget(nullptr, Qt::Window),
      engine(image, ProgramPaths::programDirectory() + QStringLiteral("temp.txt"), prompts), prompts(prompts),
      portName(std::move(portName)) {
    setObjectName(QStringLiteral("ComForm"));
    setWindowTitle(QStringLiteral("ComForm"));
    // The widgets must exist before connectButtons looks them up by object name, and before the
    // show functions read them.
    buildWindow();
    connectButtons();
    // Copies the engine's input text, its enabled state and its panel texts, so the window starts
    // in step with the engine.
    showInput();
    showStatus();
}

// A hidden window already ended its session in closeEvent, so only a visible one ends it here.
// This keeps the history from being saved twice.
TComForm::~TComForm() {
    // A console still open when the program ends keeps its history too.
    if (isVisible())
        endSession();
}

void TComForm::endSession() {
    engine.stop();
    // The link is stopped even when saving fails. The engine's reason is then shown with a Stop
    // icon.
    if (QString reason; !engine.saveHistory(&reason))
        prompts.tell(QString(), QStringLiteral("Nie można zapisać historii poleceń: ") + reason,
                     Prompts::Icon::Stop);
}

void TComForm::buildWindow() {
    auto* Label1 = new QLabel(QStringLiteral("Command"));
    Label1->setObjectName(QStringLiteral("Label1"));
    InputString = new QLineEdit;
    InputString->setObjectName(QStringLiteral("InputString"));
    // This form filters the line's key presses, so that Return, Enter, Up and Down go to the
    // engine instead of the line edit.
    InputString->installEventFilter(this);
    Label1->setBuddy(InputString);

    // LogView brings its own context menu. The clear and save items are added after a separator.
    Memo1 = new LogView(this);
    Memo1->setToolTip(QString());
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QMenu* menu = Memo1->contextMenu();
    menu->addSeparator();
    QAction* clearItem = menu->addAction(QStringLiteral("&Wyczyść zawartość"), Memo1, &QPlainTextEdit::clear);
    clearItem->setObjectName(QStringLiteral("Wyczyzawarto1"));
    QAction* saveItem =
        menu->addAction(QStringLiteral("&Zapisz zawartość okna do pliku"), this, &TComForm::saveConsole);
    saveItem->setObjectName(QStringLiteral("Zapiszzawartooknadopliku1"));

    // Only ButtonStart is kept as a member. The other buttons are found again by object name in
    // connectButtons, so the names here and there must match.
    ButtonStart = makeButton("ButtonStart", "Start");
    auto* buttons = new QGridLayout;
    buttons->addWidget(ButtonStart, 0, 0);
    buttons->addWidget(makeButton("ButtonStop", "Stop"), 0, 1);
    buttons->addWidget(makeButton("Button1", "Czytaj stany"), 1, 0);
    buttons->addWidget(makeButton("Button3", "Set LEDS"), 1, 1);
    buttons->addWidget(makeButton("Button4", "CTRL+Z"), 2, 0);
    buttons->addWidget(makeButton("Button6", "Włącz podsłuch"), 3, 0);
    buttons->addWidget(makeButton("Button7", "Wyłącz podsłuch"), 3, 1);
    buttons->addWidget(makeButton("Button8", "Tryb serwisowy"), 4, 0);
    buttons->addWidget(makeButton("Button9", "Reset EEP PTR"), 5, 0);
    buttons->addWidget(makeButton("Button10", "Zapisz EEP"), 5, 1);
    // Scripts never existed behind this button; it stays greyed so that nobody waits for it.
    QPushButton* Button2 = makeButton("Button2", "Uruchom skrypt");
    Button2->setEnabled(false);
    buttons->addWidget(Button2, 6, 0);
    // The empty row below the buttons takes the spare height, which keeps the buttons at the top.
    buttons->setRowStretch(7, 1);

    auto* StatusBar1 = new QStatusBar;
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    // One minimum width for each status panel. The array is sized by ServiceConsole::statusPanels,
    // like panels.
    const std::array<int, ServiceConsole::statusPanels> widths{60, 60, 50, 50, 50};
    for (std::size_t i = 0; i < panels.size(); ++i) {
        panels[i] = new QLabel;
        // Names run from one: Panel1, Panel2 and so on.
        panels[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels[i]->setMinimumWidth(widths[i]);
        StatusBar1->addWidget(panels[i]);
    }

    auto* commandRow = new QHBoxLayout;
    commandRow->addWidget(Label1);
    commandRow->addWidget(InputString, 1);
    auto* middle = new QHBoxLayout;
    middle->addWidget(Memo1, 1);
    middle->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // There is no bottom margin, so the status bar sits on the window's lower edge.
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(commandRow);
    layout->addLayout(middle, 1);
    layout->addWidget(StatusBar1);
    resize(640, 420);
}

void TComForm::connectButtons() {
    const auto onClick = [this](const char* name, void (ServiceConsole::*command)()) {
        // If no button has the name, findChild returns null, Qt's connect only warns at run time,
        // and the click does nothing.
        connect(findChild<QPushButton*>(QLatin1String(name)), &QPushButton::clicked, &engine, command);
    };
    onClick("ButtonStop", &ServiceConsole::stop);
    onClick("Button1", &ServiceConsole::readStates);
    onClick("Button3", &ServiceConsole::setLeds);
    onClick("Button4", &ServiceConsole::ctrlZ);
    onClick("Button6", &ServiceConsole::listeningOn);
    onClick("Button7", &ServiceConsole::listeningOff);
    onClick("Button8", &ServiceConsole::serviceMode);
    onClick("Button9", &ServiceConsole::resetEepPointer);
    onClick("Button10", &ServiceConsole::writeEeprom);
    // Start goes through the form, which supplies the port name and reports a port error. The
    // other buttons call the engine directly.
    connect(ButtonStart, &QPushButton::clicked, this, &TComForm::ButtonStartClick);

    // textEdited fires only for the user's edits, not for setText in showInput, so the engine's
    // own updates are not sent back to it.
    connect(InputString, &QLineEdit::textEdited, &engine, &ServiceConsole::setInputText);
    connect(&engine, &ServiceConsole::inputChanged, this, &TComForm::showInput);
    // On inputReturned, the input line takes the keyboard focus again.
    connect(&engine, &ServiceConsole::inputReturned, InputString, [this] { InputString->setFocus(); });
    connect(&engine, &ServiceConsole::statusChanged, this, &TComForm::showStatus);
    // Each console line from the engine is appended as a paragraph of its own.
    connect(&engine, &ServiceConsole::consoleLine, Memo1, &QPlainTextEdit::appendPlainText);
}

void TComForm::showInput() {
    // The comparison avoids a setText, which would move the cursor, when the line already shows
    // the engine's text.
    if (InputString->text() != engine.inputText())
        InputString->setText(engine.inputText());
    InputString->setEnabled(engine.inputEnabled());
}

void TComForm::showStatus() {
    for (std::size_t i = 0; i < panels.size(); ++i)
        panels[i]->setText(engine.panelText(static_cast<int>(i)));
    // Start is disabled while the engine runs, so a running link cannot be started again.
    ButtonStart->setEnabled(!engine.running());
}

void TComForm::ButtonStartClick() {
    // Focus moves to the input line before starting, but only when the line takes input.
    if (InputString->isEnabled())
        InputString->setFocus();
    try {
        engine.start(portName());
    } catch (const EComPort& error) {
        prompts.tell(QString(), error.message(), Prompts::Icon::Stop);
    }
}

void TComForm::saveConsole() {
    // An empty path means the choice was cancelled.
    const QString path = prompts.chooseSaveFile(QStringLiteral("Pliki TXT (*.txt)"), QStringLiteral("txt"));
    if (path.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text) ||
        file.write(Memo1->toPlainText().toUtf8() + '\n') < 0 || !file.commit())
        prompts.tell(QString(),
                     QStringLiteral("Nie można zapisać pliku ") + path + QStringLiteral(": ") +
                         file.errorString(),
                     Prompts::Icon::Stop);
}

void TComForm::closeEvent(QCloseEvent* event) {
    // Every close ends the session. The top-level widget is only hidden, not deleted, so it can be
    // shown again later.
    endSession();
    QWidget::closeEvent(event);
}

bool TComForm::eventFilter(QObject* watched, QEvent* event) {
    // A disabled input line (a command still going out) takes no keys, its filter included.
    if (watched == InputString && event->type() == QEvent::KeyPress && InputString->isEnabled()) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            engine.enterLine();
            // Returning true consumes the key, so the line edit never sees it. Other keys, and
            // every key while the line is disabled, go on to normal handling.
            return true;
        case Qt::Key_Up:
            engine.historyUp();
            return true;
        case Qt::Key_Down:
            engine.historyDown();
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}
