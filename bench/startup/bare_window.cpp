// The floor of the start-up benchmark: a plain Qt window of the main window's size holding the same count of
// each kind of widget, spread over five stacked pages, with no binding, no style pictures and no chosen font.
// The counts come on the command line as ShownProbe prints them: labels=N edits=N texts=N checks=N lists=N
// items=N buttons=N groups=N.

#include "app/ShownProbe.h"
#include "app/form/Form.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include <functional>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QMap<QString, int> counts;
    for (const QString& argument : QApplication::arguments().mid(1))
        if (const QStringList pair = argument.split(QLatin1Char('=')); pair.size() == 2)
            counts[pair[0]] = pair[1].toInt();

    QWidget window;
    window.resize(Form::clientWidth, Form::clientHeight);
    auto* pages = new QTabWidget(&window);
    pages->setGeometry(window.rect());
    QList<QWidget*> page;
    for (int k = 1; k <= 5; ++k) {
        page << new QWidget;
        pages->addTab(page.last(), QStringLiteral("Page %1").arg(k));
    }
    // Widgets go round the pages, each in the next place of a grid of cells 100 x 20.
    int placed = 0;
    const auto add = [&](const char* kind, const std::function<QWidget*(QWidget*, int)>& make) {
        for (int i = 0; i < counts.value(QLatin1String(kind)); ++i, ++placed) {
            const int slot = placed / 5;
            make(page[placed % 5], i)->setGeometry(4 + 100 * (slot % 7), 4 + 20 * (slot / 7 % 20), 96, 19);
        }
    };
    const int itemsPerList =
        counts.value(QStringLiteral("lists")) > 0
            ? counts.value(QStringLiteral("items")) / counts.value(QStringLiteral("lists"))
            : 0;
    add("labels", [](QWidget* p, int i) { return new QLabel(QStringLiteral("Label %1").arg(i), p); });
    add("edits", [](QWidget* p, int) { return new QLineEdit(p); });
    add("texts", [](QWidget* p, int) { return new QPlainTextEdit(p); });
    add("checks", [](QWidget* p, int i) { return new QCheckBox(QStringLiteral("Check %1").arg(i), p); });
    add("lists", [&](QWidget* p, int) {
        auto* list = new QComboBox(p);
        for (int k = 0; k < itemsPerList; ++k)
            list->addItem(QString::number(k));
        return list;
    });
    add("buttons", [](QWidget* p, int i) { return new QPushButton(QStringLiteral("Button %1").arg(i), p); });
    add("groups", [](QWidget* p, int i) { return new QGroupBox(QStringLiteral("Group %1").arg(i), p); });
    window.show();
    new ShownProbe(&window);
    return QApplication::exec();
}
