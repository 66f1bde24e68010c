// Writes PNG pictures of the main window into a folder: each page in both languages, the log view after
// CFG->SMS, the control unit switched on and blinking, the save dialog, the port settings window with its
// list open, an action cell with the keyboard's focus, the service-mode variant with the service console and
// the updater window, the module history window after a Read. With --small-screen instead: the window in
// English at scale factor 2 on a screen of 1280 x 900 pixels, with a long network port, as it opens and
// scrolled to its far corner. Runs on the offscreen platform unless another one is named; on a real X server
// (QT_QPA_PLATFORM=xcb, for example under Xvfb) the pictures are captures of the screen, as the user sees it.
// Settings and log live in temporary folders.

#include "app/ProgramState.h"
#include "app/TComForm.h"
#include "app/TForm1.h"
#include "app/TsettingsWindow.h"
#include "app/WidgetPrompts.h"
#include "app/form/Form.h"
#include "common/ProgramPaths.h"
#include "common/Prompts.h"
#include "link/TComPort.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPixmap>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Answers every question with OK and chooses no files; the pictures need no dialogs.
class SilentPrompts : public Prompts {
public:
    bool ask(const QString&, const QString&) override { return true; }
    void tell(const QString&, const QString&, Icon) override {}
    QString chooseSaveFile(const QString&, const QString&) override { return {}; }
    QString chooseOpenFile(const QString&) override { return {}; }
};

class Session {
public:
    // port: the port ZKPROG.INI names, if any.
    explicit Session(bool serviceMode, const QString& port = {}) {
        qputenv("ZKPROG_HOME", home.path().toUtf8());
        qputenv("XDG_STATE_HOME", home.path().toUtf8());
        qputenv("XDG_DATA_HOME", home.path().toUtf8());
        if (serviceMode) {
            QFile marker(home.filePath(QStringLiteral("svcmode.txt")));
            marker.open(QIODevice::WriteOnly);
        }
        if (!port.isEmpty()) {
            QFile settings(home.filePath(QStringLiteral("ZKPROG.INI")));
            settings.open(QIODevice::WriteOnly);
            settings.write("[SETTINGS]\r\nport=" + port.toUtf8() + "\r\n");
        }
        state = std::make_unique<ProgramState>(ProgramPaths::logFile(), ProgramPaths::programDirectory());
        window = std::make_unique<TForm1>(*state, prompts);
        window->show();
        // Keep the pointer off the toolbar, so no button is drawn as hovered.
        QCursor::setPos(window->mapToGlobal(QPoint(Form::clientWidth - 2, Form::clientHeight - 2)));
        QApplication::processEvents();
    }

    void click(const char* name) { window->findChild<QAbstractButton*>(QLatin1String(name))->click(); }
    void page(int index) {
        window->findChild<QTabWidget*>(QStringLiteral("PageControl"))->setCurrentIndex(index);
    }

    bool save(const QDir& folder, const QString& name) { return saveShown(folder, name, window.get()); }

    // The picture of a window as it is shown: a capture of the screen where there is one, else the widget's
    // own rendering.
    static bool saveShown(const QDir& folder, const QString& name, QWidget* shown) {
        const QString path = folder.filePath(name + QStringLiteral(".png"));
        const bool onScreen = QGuiApplication::platformName() == QLatin1String("xcb");
        // A window just shown needs a moment before the X server has it on the screen.
        QEventLoop settle;
        QTimer::singleShot(onScreen ? 300 : 0, &settle, &QEventLoop::quit);
        settle.exec();
        const QRect frame = shown->frameGeometry();
        const QPixmap picture =
            onScreen ? shown->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height())
                     : shown->grab();
        const bool saved = picture.save(path);
        std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(path));
        return saved;
    }

    // The control unit's blink, caught in a red phase.
    bool saveBlink(const QDir& folder) {
        page(3);
        bool saved = false;
        QTimer::singleShot(50, window.get(),
                           [&] { saved = save(folder, QStringLiteral("control-unit-blink")); });
        click("CENTRALKA_ON");
        return saved;
    }

    // The save dialog as the Save command opens it.
    bool saveDialog(const QDir& folder, const QString& name) {
        WidgetPrompts dialogs;
        dialogs.setWindow(window.get());
        bool saved = false;
        QTimer::singleShot(500, window.get(), [&] {
            if (QWidget* dialog = QApplication::activeModalWidget()) {
                saved = saveShown(folder, name, dialog);
                dialog->close();
            }
        });
        dialogs.chooseSaveFile(ConfigDocument::fileFilter, QStringLiteral("zkl"));
        return saved;
    }

    // The port settings window over a sample of ports, then its list opened.
    bool saveSettingsWindow(const QDir& folder) {
        TComPort port;
        port.setPort(QStringLiteral("/dev/ttyUSB0"));
        TsettingsWindow settings(port, ProgramPaths::settingsFile(), prompts, window.get(), [] {
            return QList<PortInfo>{
                {QStringLiteral("/dev/ttyACM0"), QStringLiteral("USB Serial (Microchip)")},
                {QStringLiteral("/dev/ttyS0"), QString()},
                {QStringLiteral("/dev/ttyUSB0"), QStringLiteral("FT232R USB UART (FTDI)")}};
        });
        settings.show();
        bool saved = saveShown(folder, QStringLiteral("settings-window"), &settings);
        auto* list = settings.findChild<QComboBox*>(QStringLiteral("ComComboBox1"));
        list->showPopup();
        saved &= saveShown(folder, QStringLiteral("settings-window-list"), list->view()->window());
        list->hidePopup();
        return saved;
    }

    // Odczytaj against a simulated module that answers slowly enough to be caught half-way, then the log.
    bool saveRead(const QDir& folder) {
        bool caught = false;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, window.get(), [&] {
            auto* bar = window->findChild<QProgressBar*>(QStringLiteral("ProgressBar1"));
            if (!caught && bar->isVisible() && bar->value() >= 200) {
                caught = save(folder, QStringLiteral("read-in-progress"));
                probe.stop();
            }
        });
        probe.start(20);
        click("ToolButton8");
        return caught && save(folder, QStringLiteral("log-after-read"));
    }

    // The module history window as its menu item opens it (after a Read, which it lists).
    bool saveHistoryWindow(const QDir& folder) {
        window->findChild<QAction*>(QStringLiteral("HistoriaModulow1"))->trigger();
        QWidget* history = window->findChild<QWidget*>(QStringLiteral("historyWindow"));
        return history && saveShown(folder, QStringLiteral("history-window"), history);
    }

    // The service console with a typed line waiting to go out, and the updater window.
    bool saveServiceWindows(const QDir& folder) {
        // The console is built when its menu item first opens it.
        window->findChild<QAction*>(QStringLiteral("KonsolaSerwisowa1"))->trigger();
        bool saved = true;
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->objectName() == QLatin1String("ComForm")) {
                shown->show();
                auto* console = static_cast<TComForm*>(shown);
                console->console().setInputText(QStringLiteral("AT+CSQ"));
                console->console().enterLine();
                saved &= saveShown(folder, QStringLiteral("service-console"), shown);
                shown->close();
            } else if (shown->objectName() == QLatin1String("updateAppForm")) {
                shown->show();
                saved &= saveShown(folder, QStringLiteral("updater-window"), shown);
                shown->close();
            }
        }
        return saved;
    }

    // An action cell of the private page with the keyboard's focus, as Tab leaves it.
    bool saveCellFocus(const QDir& folder) {
        page(1);
        window->activateWindow();
        QApplication::processEvents();
        window->findChild<QWidget*>(QStringLiteral("alarmCell[6][3]"))->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        return save(folder, QStringLiteral("focus-on-action-cell"));
    }

    // The window as it opens on the screen, then scrolled to its far corner.
    bool saveOpenedAndScrolled(const QDir& folder, const QString& name) {
        bool saved = save(folder, name);
        auto* scroll = window->findChild<QScrollArea*>(QStringLiteral("editorScroll"));
        scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        return saved && save(folder, name + QStringLiteral("-scrolled"));
    }

    QTemporaryDir home;
    SilentPrompts prompts;
    std::unique_ptr<ProgramState> state;
    std::unique_ptr<TForm1> window;
};

} // namespace

// The pictures of a small screen at scale factor 2, in English: the main window as it opens, and scrolled.
int smallScreen(int argc, char* argv[], const QDir& folder) {
    // Offscreen, the screen is one of 1280 x 900 pixels; on a real display it is the display's own.
    QTemporaryDir config;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        QFile screens(config.filePath(QStringLiteral("screens.json")));
        if (!screens.open(QIODevice::WriteOnly) ||
            screens.write(R"({"windowFrameMargins": true, "screens": [{"width": 1280, "height": 900}]})") < 0)
            return 1;
        screens.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    Session english(false, QStringLiteral("rfc2217://serial-gateway.warehouse-north.example.org:40001"));
    english.window->setLanguage(Language::English);
    english.page(0);
    // The port's label shows the port once its clock has ticked.
    QEventLoop tick;
    QTimer::singleShot(1100, &tick, &QEventLoop::quit);
    tick.exec();
    return english.saveOpenedAndScrolled(folder, QStringLiteral("small-screen-scale-2-english")) ? 0 : 1;
}

int main(int argc, char* argv[]) {
    const bool small = argc == 3 && std::strcmp(argv[2], "--small-screen") == 0;
    if (argc != 2 && !small) {
        std::fprintf(stderr, "usage: zkprog-screenshots DIR [--small-screen]\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    if (small)
        return smallScreen(argc, argv, folder);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    bool ok = true;
    {
        Session normal(false);
        const char* const pages[] = {"1-base", "2-private", "3-gprs", "4-control-unit", "5-description"};
        for (int i = 0; i < 5; ++i) {
            normal.page(i);
            ok &= normal.save(folder, QStringLiteral("page-%1").arg(QLatin1String(pages[i])));
        }
        ok &= normal.saveCellFocus(folder);
        normal.state->editor.setChecked(QStringLiteral("fUSE_ZONE"), true);
        normal.state->editor.setChecked(QStringLiteral("fKRN40Q"), true);
        normal.page(3);
        ok &= normal.save(folder, QStringLiteral("control-unit-on"));
        normal.state->editor.setChecked(QStringLiteral("fUSE_SMS_PHONE"), true);
        normal.state->editor.setChecked(QStringLiteral("cbReturnPhones"), true);
        normal.page(0);
        ok &= normal.save(folder, QStringLiteral("return-phones-on"));
        ok &= normal.saveBlink(folder);
        ok &= normal.saveDialog(folder, QStringLiteral("save-dialog-polish"));
        ok &= normal.saveSettingsWindow(folder);
        // Every page in English, the private page with the longest caption a private cell can hold.
        normal.state->editor.setChecked(QStringLiteral("fKRN40Q"), false);
        normal.state->editor.setChecked(QStringLiteral("cbReturnPhones"), false);
        normal.state->editor.setCell(ControlName::alarmCell(5, 2), QStringLiteral("C/S"), std::nullopt);
        normal.state->editor.setCell(ControlName::returnCell(5, 4), QStringLiteral("C/S"), std::nullopt);
        normal.window->setLanguage(Language::English);
        for (int i = 0; i < 5; ++i) {
            normal.page(i);
            ok &= normal.save(folder, QStringLiteral("english-page-%1").arg(QLatin1String(pages[i])));
        }
        normal.click("ToolButton12");
        ok &= normal.save(folder, QStringLiteral("log-after-cfg-sms"));
    }
    {
        Session service(true);
        ok &= service.save(folder, QStringLiteral("service-mode"));
        ok &= service.saveServiceWindows(folder);
    }
    {
        QProcess module;
        module.start(QStringLiteral(ZKMODULE_SIM), {QStringLiteral("--boot-text"), QStringLiteral("ZK GSM"),
                                                    QStringLiteral("--reply-delay"), QStringLiteral("8")});
        const bool started = module.waitForReadyRead(10000);
        ok &= started;
        if (started) {
            Session reading(false, QString::fromUtf8(module.readLine()).trimmed());
            ok &= reading.saveRead(folder);
            ok &= reading.saveHistoryWindow(folder);
        }
        module.terminate();
        module.waitForFinished(3000);
    }
    return ok ? 0 : 1;
}
