// The updater as the installer meets it: the menu item opens its window, the button runs the update against
// a real FTP server on loopback, the lines appear in the auxiliary log window, and the new program is
// started.
#include "WindowHarness.h"

#include "app/Tuwin.h"
#include "tests/support/FtpServer.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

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
}

} // namespace

TEST(UpdaterWindow, TheMenuItemOpensItAndItsButtonSwapsInANewerProgramAndStartsIt) {
    QTemporaryDir server;
    const QString marker = server.filePath(QStringLiteral("started"));
    writeBytes(server.filePath(QStringLiteral("tnt/version.txt")),
               "[file]\r\ncount=3\r\nversion=1.7\r\ndate=2026-12-01\r\nmessage=Nowa konsola\r\n");
    const QByteArray newProgram = "#!/bin/sh\necho new > '" + marker.toUtf8() + "'\n";
    writeBytes(server.filePath(QStringLiteral("tnt/ZK PROG 1.9")), newProgram);
    FtpServer ftp;
    ASSERT_TRUE(ftp.start(server.path(), {}));

    // The running program's file is a stand-in in the program directory, under the test program's own name.
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    WindowHarness h([&](const QString& dir) {
        writeFile(dir + QStringLiteral("ZKPROG.INI"),
                  QStringLiteral("[UPDATE]\r\nhost=127.0.0.1\r\nport=%1\r\n").arg(ftp.port()));
        writeBytes(dir + programName, "#!/bin/sh\necho old > '" + marker.toUtf8() + "'\n");
    });
    const QString programFile = h.home.filePath(programName);

    QWidget* updater = topLevel("updateAppForm");
    ASSERT_NE(updater, nullptr);
    EXPECT_FALSE(updater->isVisible());
    h.find<QMenu>(QStringLiteral("PopupMenu1"))
        ->findChild<QAction*>(QStringLiteral("Aktualizacja1"))
        ->trigger();
    ASSERT_TRUE(updater->isVisible());
    EXPECT_EQ(updater->windowTitle(), QStringLiteral("updateAppForm"));

    QSignalSpy quit(updater, SIGNAL(quitRequested()));
    auto* uwin = h.window->findChild<Tuwin*>();
    bool shownDuringRun = false;
    QTimer::singleShot(0, [&] { shownDuringRun = uwin->isVisible() && !h.window->isEnabled(); });
    QTest::mouseClick(updater->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);

    EXPECT_TRUE(shownDuringRun);
    EXPECT_FALSE(uwin->isVisible());
    EXPECT_TRUE(h.window->isEnabled());
    QStringList lines = uwin->lines().split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("*** ")); });
    const QString size = QString::number(newProgram.size());
    EXPECT_EQ(lines, (QStringList{"Łączę...", "Połączony", "Pobieram informacje z serwera", "OK",
                                  "Lokalna wersja : 1.6", "Wersja w internecie : 1.7", "Data : 2026-12-01",
                                  "Info : Nowa konsola", "Możesz pobrać nowszą wersję programu", "Połączony",
                                  size + " z " + size + " [ 100% ]", "Zakończono pobieranie", "KONIEC",
                                  "Okno zamknie się automatycznie za 0 sekund"}));
    ASSERT_EQ(h.prompts.asked.size(), 1u);
    EXPECT_EQ(h.prompts.asked[0].text, QStringLiteral("Czy pobrać nowszą wersję z internetu ?"));

    QFile swapped(programFile);
    ASSERT_TRUE(swapped.open(QIODevice::ReadOnly));
    EXPECT_EQ(swapped.readAll(), newProgram);
    EXPECT_TRUE(QFileInfo(programFile).isExecutable());
    EXPECT_TRUE(QFileInfo::exists(h.home.filePath(programName + QStringLiteral(".old"))));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 5000));
    EXPECT_EQ(readFile(marker), QStringLiteral("new\n"));
    EXPECT_EQ(quit.count(), 1);
}
