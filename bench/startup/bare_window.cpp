// One empty window, shown the way zkprog shows its main window, as the floor of the start-up benchmark.

#include "app/ShownProbe.h"
#include "app/form/Form.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setFixedSize(Form::clientWidth, Form::clientHeight);
    window.show();
    new ShownProbe(&window);
    return QApplication::exec();
}
