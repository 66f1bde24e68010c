// The updater as the installer meets it: the menu item opens its window, the button runs the update against
// a real FTP server on loopback on a worker thread, the lines appear in the auxiliary log window, the
// question opens over it, and the new program is started; Cancel in the log window ends a run at once.
#include "WindowHarness.h"

#include "app/TupdateAppForm.h"
#include "app/Tuwin.h"
#include "tests/support/FtpServer.h"
#include "tests/support/PublisherKey.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int runMilliseconds = 30000;

QWidget* topLevel(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name))
            return window;
    return nullptr;
}

void writeBytes(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(content);
    file.setPermissions(file.permissions() | QFile::ExeOwner);
}

QStringList runLines(const Tuwin& uwin) {
    QStringList lines = uwin.lines().split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("*** ")); });
    return lines;
}

// A server folder with a signed newer program that answers --version and writes "new" into marker when run,
// and a main window whose ZKPROG.INI points at the server; the program file the run replaces is a stand-in
// that writes "old".
struct UpdaterScene {
    explicit UpdaterScene(const FtpServer::Options& options = {}) {
        marker = server.filePath(QStringLiteral("started"));
        newProgram =
            "#!/bin/sh\nif [ \"$1\" = --version ]; then echo 'zkprog 2.0'; exit 0; fi\necho new > '" +
            marker.toUtf8() + "'\n";
        writeBytes(
            server.filePath(QStringLiteral("tnt/version.txt")),
            "[file]\r\ncount=3\r\nversion=2.0\r\ndate=2026-12-01\r\nmessage=Nowa konsola\r\nsignature=" +
                testSignature(newProgram) + "\r\n");
        writeBytes(server.filePath(QStringLiteral("tnt/ZK PROG 1.9")), newProgram);
        if (!ftp.start(server.path(), options))
            throw std::runtime_error("the FTP server did not start");
        harness = std::make_unique<WindowHarness>([&](const QString& dir) {
            writeFile(dir + QStringLiteral("ZKPROG.INI"),
                      QStringLiteral("[UPDATE]\r\nhost=127.0.0.1\r\nport=%1\r\npublickey=%2\r\n")
                          .arg(ftp.port())
                          .arg(testPublicKey()));
            writeBytes(dir + QStringLiteral("zkprog"), "#!/bin/sh\necho old > '" + marker.toUtf8() + "'\n");
        });
        programFile = harness->home.filePath(QStringLiteral("zkprog"));
        uwin = harness->window->findChild<Tuwin*>();
        updater =
            std::make_unique<TupdateAppForm>(*uwin, UpdatePaths{programFile, harness->home.path() + '/'});
    }

    void clickButton1() const {
        QTest::mouseClick(updater->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    }

    QTemporaryDir server;
    QString marker;
    QByteArray newProgram;
    FtpServer ftp;
    std::unique_ptr<WindowHarness> harness;
    QString programFile;
    Tuwin* uwin = nullptr;
    std::unique_ptr<TupdateAppForm> updater;
};

} // namespace

TEST(UpdaterWindow, TheMenuItemOpensIt) {
    WindowHarness h;
    QWidget* updater = topLevel("updateAppForm");
    ASSERT_NE(updater, nullptr);
    EXPECT_FALSE(updater->isVisible());
    h.find<QMenu>(QStringLiteral("PopupMenu1"))
        ->findChild<QAction*>(QStringLiteral("Aktualizacja1"))
        ->trigger();
    ASSERT_TRUE(updater->isVisible());
    EXPECT_EQ(updater->windowTitle(), QStringLiteral("updateAppForm"));
}

TEST(UpdaterWindow, QuestionOpensOverTheLogWindowAndTheNewProgramIsSwappedInAndStarted) {
    UpdaterScene scene;
    QSignalSpy quit(scene.updater.get(), &TupdateAppForm::quitRequested);
    // The question runs its own event loop: it is looked at and answered from a timer inside that loop.
    QWidget* questionParent = nullptr;
    bool questionActive = false;
    bool logWindowModal = false;
    int ticksShown = 0;
    QTimer answerer;
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || (QApplication::activeWindow() != box && ++ticksShown < 100))
            return;
        answerer.stop();
        questionParent = box->parentWidget();
        questionActive = QApplication::activeWindow() == box;
        logWindowModal = scene.uwin->isModal() && scene.uwin->isEnabled();
        QTest::keyClick(box, Qt::Key_Enter);
    });
    answerer.start(20);

    scene.clickButton1();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quit.count() == 1; }, runMilliseconds))
        << runLines(*scene.uwin).join('\n').toStdString();

    EXPECT_EQ(questionParent, scene.uwin);
    EXPECT_TRUE(questionActive);
    EXPECT_TRUE(logWindowModal);
    EXPECT_FALSE(scene.uwin->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    const QString size = QString::number(scene.newProgram.size());
    EXPECT_EQ(
        runLines(*scene.uwin),
        (QStringList{"Łączę...", "Połączony", "Pobieram informacje z serwera", "OK", "Lokalna wersja : 1.9",
                     "Wersja w internecie : 2.0", "Data : 2026-12-01", "Info : Nowa konsola",
                     "Możesz pobrać nowszą wersję programu", "Połączony", size + " z " + size + " [ 100% ]",
                     "Zakończono pobieranie", "KONIEC", "Okno zamknie się automatycznie za 0 sekund"}));
    EXPECT_EQ(readFile(scene.programFile).toUtf8(), scene.newProgram);
    EXPECT_TRUE(QFileInfo(scene.programFile).isExecutable());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(scene.marker); }, 5000));
    EXPECT_EQ(readFile(scene.marker), QStringLiteral("new\n"));
}

TEST(UpdaterWindow, CancelInTheLogWindowEndsTheRunAtOnce) {
    FtpServer::Options trickling;
    trickling.trickle = true;
    UpdaterScene scene(trickling);

    scene.clickButton1();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return scene.uwin->lines().contains(QStringLiteral("Pobieram informacje z serwera")); },
        runMilliseconds));
    auto* cancel = scene.uwin->findChild<QPushButton*>(QStringLiteral("CancelButton"));
    ASSERT_TRUE(cancel->isEnabled()) << scene.uwin->lines().toStdString();
    QTest::mouseClick(cancel, Qt::LeftButton);

    // The trickling version file would take a minute; the run ends with the countdown's three seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scene.uwin->isVisible(); }, 10000));
    const QStringList lines = runLines(*scene.uwin);
    EXPECT_EQ(lines.mid(lines.size() - 2),
              (QStringList{"Anulowano", "Okno zamknie się automatycznie za 0 sekund"}));
    EXPECT_EQ(readFile(scene.programFile), QStringLiteral("#!/bin/sh\necho old > '") + scene.marker + "'\n");
    EXPECT_FALSE(QFileInfo::exists(scene.harness->home.filePath(QStringLiteral("downloads/ZK PROG 1.9"))));
    EXPECT_TRUE(scene.updater->findChild<QPushButton*>(QStringLiteral("Button1"))->isEnabled());
}
