/*
 * Entry point: prints the version without touching any display, refuses to start when no display
 * is available, then creates the program state, the prompts and both forms, shows the main form
 * and runs the event loop.
 */
#include "app/DisplayCheck.h"
#include "app/ProgramState.h"
#include "app/ShownProbe.h"
#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/WidgetPrompts.h"
#include "common/ProgramPaths.h"
#include "common/ProgramVersion.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char* argv[]) {
    // Answered before any window system is touched: the updater asks a downloaded program this.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        // Only when the version flag is the sole argument.
        std::printf("zkprog %s\n", programVersion().toUtf8().constData());
        return 0;
    }
    if (const std::optional<std::string> message = missingDisplayMessage()) {
        std::fprintf(stderr, "%s\n", message->c_str());
        // Exit code 2, with the reason printed on stderr.
        return 2;
    }
    QApplication application(argc, argv);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("zkprog")));

    ProgramState state(ProgramPaths::logFile(), ProgramPaths::programDirectory());
    WidgetPrompts prompts;
    TForm1 form1(state, prompts);
    // The prompts get their window only after form1 exists, because form1 takes the prompts in its
    // constructor.
    prompts.setWindow(&form1);
    TForm2 form2;
    form1.show();

    // With this variable set, a ShownProbe watches form1 and no file is opened. Otherwise the
    // first argument is opened through a zero-delay timer, which fires once the event loop runs,
    // after the window is shown.
    if (qEnvironmentVariableIsSet("ZKPROG_EXIT_WHEN_SHOWN"))
        new ShownProbe(&form1);
    else if (const QStringList arguments = QApplication::arguments(); arguments.size() > 1)
        QTimer::singleShot(0, &form1, [&form1, path = arguments.at(1)] { form1.openFile(path); });
    return QApplication::exec();
}
