/*
 * Builds the main window on the shared ProgramState. It holds the editor canvas in a scroll area,
 * the log view over it, the link to the module, and secondary windows that are made on first
 * request. The constructor chooses the port on a background thread while the window is built, then
 * waits for it before setting and logging the port. Buttons are found by object name and connected
 * to editor, document and link commands. Conversions that can throw DigitFieldError run through
 * converting, which shows the error and reports failure. A language change reaches every part that
 * holds texts and is saved to the settings file.
 */
#include "app/TForm1.h"

#include "app/ProgramSettings.h"
#include "app/ProgramState.h"
#include "app/QtTranslations.h"
#include "app/SheetPrint.h"
#include "app/TComForm.h"
#include "app/THistoryWindow.h"
#include "app/TsettingsWindow.h"
#include "app/TupdateAppForm.h"
#include "app/Tuwin.h"
#include "app/WindowLink.h"
#include "app/WindowPlacement.h"
#include "app/binding/EditorBinding.h"
#include "app/form/Form.h"
#include "app/widgets/ElidedLabel.h"
#include "app/widgets/GradientToolBar.h"
#include "app/widgets/HoverFilter.h"
#include "app/widgets/LogView.h"
#include "app/widgets/ResizeFilter.h"
#include "common/ProgramPaths.h"
#include "common/Prompts.h"
#include "config/ConfigBase.h"
#include "config/Conversions.h"
#include "files/ConfigDocument.h"
#include "files/KeptFieldNotices.h"
#include "history/ModuleHistory.h"
#include "report/ConfigCompare.h"
#include "sms/SmsListing.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

#include <future>

TForm1::TForm1(ProgramState& state, Prompts& prompts, QWidget* parent)
    : QWidget(parent), state(state), prompts(prompts) {
    setObjectName(QStringLiteral("TForm1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    QFont font(QStringLiteral("DejaVu Sans Condensed"));
    // The size is set in pixels, so the designed layout's text does not grow with the screen's
    // resolution.
    font.setPixelSize(11);
    setFont(font);

    // The port is chosen (on a first run, from the machine's serial ports, which takes a while to list) on a
    // thread of its own while the window is built.
    std::future<QString> chosenPort =
        std::async(std::launch::async, [settingsFile = ProgramPaths::settingsFile(), ports = state.ports] {
            // The lambda holds copies of the settings path and the port source, so the thread does
            // not touch state while the window is being built.
            return ProgramSettings::portName(settingsFile, ports);
        });
    const QString programDirectory = ProgramPaths::programDirectory();
    // Service mode is on when svcmode.txt exists in the program directory. It decides which
    // service buttons and menu items appear.
    service = QFileInfo::exists(programDirectory + QStringLiteral("svcmode.txt"));
    lang = ProgramSettings::language(ProgramPaths::settingsFile());
    // The language is set before the caption is read, so the first title is already in the chosen
    // language. Later caption changes retitle the window through the signal.
    state.document.setLanguage(lang);
    setWindowTitle(state.document.caption());
    connect(&state.document, &ConfigDocument::captionChanged, this, &QWidget::setWindowTitle);

    // buildWindow must run first, because connectCommands and applyLanguage use the buttons, memo
    // and link it creates.
    buildWindow();
    connectCommands();
    applyLanguage();
    // The editor starts with the Polish texts.
    if (lang == Language::English)
        state.editor.btnLanguageClick(lang);

    state.log.Log(StringTable::text(Pair::StartOfApplication, lang));
    // get() waits for the background choice if it is still running. The link receives its port
    // only here.
    link->port().setPort(chosenPort.get());
    link->commands().setBackupBeforeProgram(
        ProgramSettings::backupBeforeProgram(ProgramPaths::settingsFile()));
    state.log.Log(portName());

    // Once a second, the port label shows the link's current port, so a change made through the
    // link's port appears without a signal.
    timer3.setInterval(1000);
    auto* portLabel = findChild<ElidedLabel*>(QStringLiteral("LabelPort"));
    connect(&timer3, &QTimer::timeout, this, [this, portLabel] { portLabel->setFullText(portName()); });
    timer3.start();
}

TForm1::~TForm1() = default;

void TForm1::buildWindow() {
    // The editor keeps its designed layout on a canvas of at least the designed size; a smaller window
    // scrolls it, a larger one gives the log view and the toolbar the room.
    // Built inside the window, so that the controls size themselves with the window's font.
    auto* canvas = new QWidget(this);
    canvas->setObjectName(QStringLiteral("canvas"));
    // The minimum size makes the scroll area scroll the canvas instead of squeezing the designed
    // layout.
    canvas->setMinimumSize(Form::clientWidth, Form::clientHeight);
    GradientToolBar* toolBar = Form::buildToolBar(canvas);
    Form::buildInputsGroup(canvas);
    Form::buildPages(canvas);
    Form::buildSystemParameters(canvas);
    Form::buildServiceButtons(canvas);

    memo = new LogView(canvas);
    memo->hide();
    // Every line the log sends for viewing is appended to memo, whether or not memo is shown.
    connect(&state.log, &EventLog::viewLine, memo,
            [this](const QString& line) { memo->appendPlainText(line); });

    // The bytes of a Read or Program, at the foot of the log view that the exchange brings up.
    auto* progress = new QProgressBar(canvas);
    progress->setObjectName(QStringLiteral("ProgressBar1"));
    progress->setFormat(QStringLiteral("%v / %m"));
    // Each canvas resize places the overlays. The toolbar spans the top, the log view fills the
    // rest, and the progress bar sits 8 px in from each side near the bottom. Example: a 900×600
    // canvas puts the bar at (8, 574), 884 px wide and 18 px high.
    connect(new ResizeFilter(canvas), &ResizeFilter::resized, this, [=, this](QSize size) {
        toolBar->resize(size.width(), Form::toolBarHeight);
        memo->setGeometry(0, Form::toolBarHeight, size.width(), size.height() - Form::toolBarHeight);
        progress->setGeometry(8, size.height() - 26, size.width() - 16, 18);
    });

    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("editorScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // widgetResizable lets the canvas grow with the window beyond its minimum; below the minimum,
    // the area scrolls.
    scroll->setWidgetResizable(true);
    scroll->setWidget(canvas);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(scroll);
    resize(Form::clientWidth, Form::clientHeight);

    // The link gets the progress bar and a callback that brings the log view up.
    link = new WindowLink(state, prompts, this, progress, [this] { showLog(); });
    uwin = new Tuwin(this);
    // Owned here through unique_ptr rather than by a parent. It works on uwin, with the
    // executable's path and the program directory.
    updateAppForm = std::make_unique<TupdateAppForm>(
        *uwin, UpdatePaths{ProgramPaths::executableFile(), ProgramPaths::programDirectory()});
    // The new program has been started: this one ends once the update has returned.
    connect(updateAppForm.get(), &TupdateAppForm::quitRequested, this,
            [] { QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection); });

    // bindTree is applied to this window here, and to the settings window when that window is
    // first made.
    binding = new EditorBinding(state.editor, this);
    binding->bindTree(this);
}

TsettingsWindow& TForm1::settingsWindow() {
    // Made on the first request as a child of this window; every later call returns the same one.
    if (!settings) {
        settings =
            new TsettingsWindow(link->port(), ProgramPaths::settingsFile(), prompts, this, state.ports);
        binding->bindTree(settings);
        // The settings window starts from the link's current backup choice, and each choice made
        // there goes straight back to the link.
        settings->setBackupBeforeProgram(link->commands().backupBeforeProgram());
        connect(settings, &TsettingsWindow::backupChosen, this,
                [this](bool on) { link->commands().setBackupBeforeProgram(on); });
    }
    return *settings;
}

TComForm& TForm1::consoleWindow() {
    // Made on the first request, owned through unique_ptr. The console asks for the port at each
    // Start, so it follows the main window's port.
    if (!comForm)
        comForm = std::make_unique<TComForm>(state.image, prompts, [this] { return portName(); });
    return *comForm;
}

THistoryWindow& TForm1::historyWindow() {
    if (!history) {
        // Opening a record shows the log, logs the record's name in the current language, loads
        // the record into image and editor, then logs each kept-field notice.
        const auto open = [this](const HistoryRecord& record) {
            showLog();
            state.log.Log(
                (lang == Language::Polish ? QStringLiteral("Otwarto ") : QStringLiteral("Opened ")) +
                recordName(record, lang));
            // As a Read loads a module: Programuj then gives the module these bytes back.
            loadRecord(record, state.image, state.editor);
            for (const QString& line : keptFieldNotices(state.editor, KeptSource::Module, lang))
                state.log.Log(line);
        };
        history = new THistoryWindow(
            link->historyFile(), prompts, open, [this](const QString& line) { state.log.Log(line); }, this);
        history->setLanguage(lang);
        // After an exchange is recorded, only a visible history window is refreshed.
        connect(link, &WindowLink::exchangeRecorded, history, [this] {
            if (history->isVisible())
                history->refresh();
        });
    }
    return *history;
}

QAbstractButton* TForm1::button(const char* name) const {
    // Returns null when no button has that name.
    return findChild<QAbstractButton*>(QLatin1String(name));
}

void TForm1::onClick(const char* name, const std::function<void()>& command) {
    connect(button(name), &QAbstractButton::clicked, this, command);
}

void TForm1::connectCommands() {
    onClick("ToolButton1", [this] { state.document.open(prompts); });
    onClick("ToolButton2", [this] { state.document.save(prompts); });
    // ToolButton14 is made checkable so that its checked state can follow memo's visibility.
    button("ToolButton14")->setCheckable(true);
    onClick("ToolButton14", [this] { ToolButton14Click(); });
    onClick("ToolButton12", [this] { ToolButton12Click(); });
    onClick("form2tab", [this] { form2tabClick(); });
    onClick("tab2form", [this] { tab2formClick(); });
    onClick("Button1", [this] { Button1Click(); });
    onClick("Image1", [this] { Image1Click(); });
    onClick("CENTRALKA_ON", [this] { state.editor.activateControlUnit(); });
    onClick("Image2", [this] { state.editor.copyFirstPhone(); });
    onClick("Image3", [this] { state.editor.clearPhones(); });
    onClick("Image4", [this] { state.editor.copyFirstReturnPhone(); });
    onClick("Image5", [this] { state.editor.clearReturnPhones(); });
    onClick("ToolButton4", [this] { settingsWindow().exec(); });
    onClick("ToolButton8", [this] { link->commands().read(); });
    onClick("ToolButton9", [this] { link->commands().program(); });
    onClick("ToolButton11", [this] { link->commands().deletePassword(); });
    onClick("ToolButton6", [this] { link->commands().reset(); });
    // The reset pulse, echo and listen commands run through link->service rather than being called
    // directly.
    onClick("reset", [this] { link->service([this] { link->commands().resetPulse(); }); });
    onClick("echo", [this] { link->service([this] { link->commands().echo(); }); });
    onClick("podsluch", [this] { link->service([this] { link->commands().listen(); }); });
    onClick("Button2", [this] { link->commands().stopListeningAndClose(); });

    // Only alarm and return cells whose column, taken from the object name, is 2 or more get a
    // hover filter. Hovering over one highlights that column's private phone.
    for (QAbstractButton* cell : findChildren<QAbstractButton*>()) {
        const QString name = cell->objectName();
        if (!name.startsWith(QLatin1String("alarmCell")) && !name.startsWith(QLatin1String("returnCell")))
            continue;
        if (const int column = ControlName::cellColumn(name); column >= 2)
            connect(new HoverFilter(cell), &HoverFilter::moved, this,
                    [this, column] { state.editor.highlightPrivatePhone(column); });
    }
    // Moving over the object field turns its highlight on, and leaving it turns the highlight off.
    auto* object = new HoverFilter(findChild<QWidget*>(QStringLiteral("fGPRS_OBJECT")));
    connect(object, &HoverFilter::moved, this, [this] { state.editor.setObjectHighlight(true); });
    connect(object, &HoverFilter::left, this, [this] { state.editor.setObjectHighlight(false); });

    connect(&state.editor, &EditorModel::notice, this, [this](const QString& caption, const QString& text) {
        prompts.tell(caption, text, Prompts::Icon::Information);
    });

    auto* language = findChild<QComboBox*>(QStringLiteral("cbLanguage"));
    // Index 0 is Polish and 1 is English, here and in the handler. activated fires only on the
    // user's choice, so setting the index here does not call setLanguage.
    language->setCurrentIndex(lang == Language::English ? 1 : 0);
    connect(language, &QComboBox::activated, this,
            [this](int index) { setLanguage(index == 1 ? Language::English : Language::Polish); });

    if (service) {
        addServiceItems();
    } else {
        // Outside service mode, the service buttons stay in the tree but are hidden.
        for (const char* name : {"reset", "form2tab", "tab2form", "echo", "podsluch"})
            button(name)->hide();
    }
    // Added after any service items, behind a separator of their own.
    addWindowItems();
}

void TForm1::addServiceItems() {
    // The service functions follow the log view's own items.
    memo->contextMenu()->addSeparator();
    // Each item is given an object name, a Polish text and an English text.
    connect(memo->addItem("Podsuch1", "Podsłuch", "Listen"), &QAction::triggered, this,
            [this] { link->service([this] { link->commands().listen(); }); });
    connect(memo->addItem("EEPjakoHEX2", "EEP jako HEX", "EEP as HEX"), &QAction::triggered, this,
            [this] { EEPjakoHEX2Click(); });
    connect(memo->addItem("Stanywej1", "Stany wejść", "Input states"), &QAction::triggered, this,
            [this] { link->commands().inputStates(); });
    connect(memo->addItem("Wyczpoduchiwanie1", "Wyłącz podsłuchiwanie", "Stop listening"),
            &QAction::triggered, this, [this] { link->commands().stopListening(); });
    // For support: every byte and line change of the module's port into a file beside the log.
    QAction* trace = memo->addItem("LineTrace1", "Zapis przebiegu linii", "Line trace");
    trace->setCheckable(true);
    connect(trace, &QAction::toggled, this, [this](bool on) {
        // The trace file is line-trace.txt, in the directory of the log file.
        link->setTrace(on,
                       QFileInfo(ProgramPaths::logFile()).absolutePath() + QStringLiteral("/line-trace.txt"));
    });
}

void TForm1::addWindowItems() {
    memo->contextMenu()->addSeparator();
    // The service console can be reached only in service mode.
    if (service) {
        QAction* console = memo->addItem("KonsolaSerwisowa1", "Konsola serwisowa...", "Service console...");
        console->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        console->setShortcutContext(Qt::WindowShortcut);
        // The key opens the console from anywhere in the main window, not only from the open menu.
        addAction(console);
        connect(console, &QAction::triggered, this, [this] { showWindow(&consoleWindow()); });
    }
    QAction* updater = memo->addItem("Aktualizacja1", "Aktualizacja programu...", "Program update...");
    connect(updater, &QAction::triggered, this, [this] { showWindow(updateAppForm.get()); });
    QAction* compare = memo->addItem("PorownajZPlikiem1", "Porównaj z plikiem…", "Compare with file…");
    connect(compare, &QAction::triggered, this, [this] { compareWithFileClick(); });
    QAction* historyItem = memo->addItem("HistoriaModulow1", "Historia modułów…", "Module history…");
    historyItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    historyItem->setShortcutContext(Qt::WindowShortcut);
    // The action is added to the window so that Ctrl+H works from anywhere in it, not only while
    // the menu is open.
    addAction(historyItem);
    connect(historyItem, &QAction::triggered, this, [this] { showWindow(&historyWindow()); });
    connect(memo->addItem("Drukuj1", "Drukuj…", "Print…"), &QAction::triggered, this,
            [this] { printSheetClick(); });
    // The installer's copy: the passwords and every SMS command with its QR code.
    memo->addItem("PokazHasla1", "Pokaż hasła na wydruku", "Show passwords when printing")
        ->setCheckable(true);
}

void TForm1::showWindow(QWidget* window) {
    // Only a window that is not yet visible is placed, so one already on screen keeps its
    // position.
    if (!window->isVisible())
        WindowPlacement::place(window, this);
    window->show();
    window->raise();
    window->activateWindow();
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The console's clocked link must not outlive the program's window.
    if (comForm)
        comForm->close();
    QWidget::closeEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
    // The main window is placed only once, on its first show; later shows keep its position.
    if (!placed) {
        placed = true;
        WindowPlacement::place(this, nullptr);
    }
    QWidget::showEvent(event);
}

void TForm1::applyLanguage() {
    state.document.setLanguage(lang);
    memo->setLanguage(lang);
    link->setLanguage(lang);
    // A history window made later receives the language in historyWindow.
    if (history)
        history->setLanguage(lang);
    // Qt's own dialog texts follow after the program's parts.
    QtTranslations::apply(lang);
}

void TForm1::setLanguage(Language language) {
    lang = language;
    findChild<QComboBox*>(QStringLiteral("cbLanguage"))->setCurrentIndex(lang == Language::English ? 1 : 0);
    applyLanguage();
    // The editor's texts change after the window's parts.
    state.editor.btnLanguageClick(lang);
    // The choice holds for this run even when it cannot be remembered; the log says so.
    if (!ProgramSettings::saveLanguage(ProgramPaths::settingsFile(), lang))
        state.log.Log(QStringLiteral("Nie można zapisać ustawień w ") + ProgramPaths::settingsFile());
}

QString TForm1::portName() const {
    // The link's port is the one source of the port name, for the label, the log and the console.
    return link->port().Port();
}

void TForm1::openFile(const QString& path) {
    state.document.openPath(path, prompts);
}

void TForm1::ToolButton14Click() {
    // raise keeps the shown log above the canvas controls, and the button's checked state then
    // follows the log's visibility.
    memo->setVisible(!memo->isVisible());
    memo->raise();
    button("ToolButton14")->setChecked(memo->isVisible());
}

void TForm1::showLog() {
    memo->show();
    memo->raise();
    button("ToolButton14")->setChecked(true);
}

// Only DigitFieldError is caught: it is shown without an icon and false is returned. Any other
// exception propagates to the caller.
bool TForm1::converting(const std::function<void()>& work) {
    try {
        work();
        return true;
    } catch (const DigitFieldError& error) {
        prompts.tell(QString(), error.message(), Prompts::Icon::None);
        return false;
    }
}

void TForm1::ToolButton12Click() {
    std::vector<ListingLine> lines;
    // The listing is built before the log is shown, so a conversion error leaves the log as it
    // was.
    if (!converting([&] { lines = smsListing(state.editor, state.image); }))
        return;
    showLog();
    writeListing(lines, state.log);
}

void TForm1::form2tabClick() {
    // The image is updated from the editor; a failure is only reported.
    converting([this] { form2tab(state.editor, state.image); });
}

// The image goes into the editor as a read configuration does, so that it also becomes the editor's base.
void TForm1::tab2formClick() {
    loadReceived(state.image, state.editor);
}

void TForm1::EEPjakoHEX2Click() {
    // The image is first rebuilt from the editor, so the hex lines show the current form. Nothing
    // is logged if the conversion fails.
    if (!converting([this] { form2tab(state.editor, state.image); }))
        return;
    for (const QString& line : state.image.tab2hex())
        state.log.Log(line);
}

void TForm1::Button1Click() {
    QString command;
    if (converting([&] { command = tab2sms(state.editor, state.image, 7, 4); }))
        prompts.tell(QString(), command, Prompts::Icon::None);
}

void TForm1::compareWithFileClick() {
    const QString path = prompts.chooseOpenFile(ConfigDocument::fileFilter);
    if (path.isEmpty())
        return;
    QStringList lines;
    if (!converting([&] { lines = compareWithFile(state.editor, path, lang); }))
        return;
    showLog();
    for (const QString& line : lines)
        state.log.Log(line);
}

void TForm1::printSheetClick() {
    SheetOptions options;
    // The checked state of the "show passwords" menu item decides whether the installer's copy is
    // printed.
    options.installerCopy = findChild<QAction*>(QStringLiteral("PokazHasla1"))->isChecked();
    options.date = QDate::currentDate();
    options.source = state.document.fileName();
    options.language = lang;
    // preview throws DigitFieldError before the dialog opens, and converting reports it.
    converting([&] { SheetPrint::preview(state.editor, options, this); });
}

void TForm1::Image1Click() {
    // The button's tool tip holds the address that is opened.
    QDesktopServices::openUrl(QUrl(button("Image1")->toolTip()));
}
