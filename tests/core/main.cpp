#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// The core and link tests run with a Qt event loop available and with the event log file, the module history
// and the program directory in a temporary folder, never in the user's own.
int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
    qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
    qputenv("ZKPROG_HOME", home.path().toUtf8());
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
