/*
 * Drives a started main window for GUI tests. The constructor points the program's home and XDG
 * state and data variables at temporary folders, lets the test prepare the program directory, then
 * builds ProgramState and TForm1 with scripted prompts and waits until the window is exposed.
 * Helpers find widgets by object name, click them, switch pages and read the log view and colours.
 * clippedCaptions measures each captioned widget's text against its room and, with each tab page
 * brought to the front in turn, checks which visible widgets stick out of their parents.
 */
#include "WindowHarness.h"

#include "common/ProgramPaths.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>

#include <stdexcept>

// Records the question with the Question icon and returns whatever the test set in answer, true by
// default.
bool ScriptedPrompts::ask(const QString& caption, const QString& text) {
    asked.push_back({caption, text, Icon::Question});
    return answer;
}

void ScriptedPrompts::tell(const QString& caption, const QString& text, Icon icon) {
    told.push_back({caption, text, icon});
}

WindowHarness::WindowHarness(const std::function<void(const QString&)>& prepare, const PortSource& ports) {
    // The variables are set before ProgramPaths is asked for any path, so every path it gives lies
    // in the temporary folders; both XDG variables share stateHome.
    qputenv("ZKPROG_HOME", home.path().toUtf8());
    qputenv("XDG_STATE_HOME", stateHome.path().toUtf8());
    qputenv("XDG_DATA_HOME", stateHome.path().toUtf8());
    // prepare runs before ProgramState is built, so files it writes are there when the program
    // starts.
    if (prepare)
        prepare(ProgramPaths::programDirectory());
    program = std::make_unique<ProgramState>(ProgramPaths::logFile(), ProgramPaths::programDirectory());
    if (ports)
        program->ports = ports;
    window = std::make_unique<TForm1>(*program, prompts);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        throw std::runtime_error("main window not exposed");
}

WindowHarness::~WindowHarness() {
    // The window goes first because it was built from program and prompts.
    window.reset();
    program.reset();
    qunsetenv("ZKPROG_HOME");
    qunsetenv("XDG_STATE_HOME");
    qunsetenv("XDG_DATA_HOME");
}

void WindowHarness::click(const QString& name) const {
    QAbstractButton* button = find<QAbstractButton>(name);
    // A real mouse event at the centre goes through the button's event handling, so a disabled or
    // hidden button does not react.
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void WindowHarness::showPage(const QString& pageName) const {
    auto* pages = find<QTabWidget>(QStringLiteral("PageControl"));
    pages->setCurrentWidget(find(pageName));
}

QStringList WindowHarness::logLines() const {
    // Qt keeps empty parts, so text ending in a newline gives a trailing empty line.
    return find<QPlainTextEdit>(QStringLiteral("Memo1"))->toPlainText().split(QLatin1Char('\n'));
}

QColor WindowHarness::fontColour(const QString& name) const {
    return find(name)->palette().color(QPalette::Active, QPalette::ButtonText);
}

QColor WindowHarness::background(const QString& name) const {
    return find(name)->palette().color(QPalette::Active, QPalette::Base);
}

QString WindowHarness::settingsFile() const {
    return ProgramPaths::settingsFile();
}

namespace {

// The caption of a widget that shows one, and the width it has for it.
std::pair<QString, int> captionAndRoom(QWidget* widget) {
    QString text;
    int room = 0;
    const QFontMetrics metrics(widget->font());
    // Word-wrapped and pixmap labels fall through with empty text, which the callers skip.
    if (auto* label = qobject_cast<QLabel*>(widget);
        label && !label->wordWrap() && label->pixmap().isNull()) {
        text = label->text();
        room = label->contentsRect().width();
    } else if (auto* box = qobject_cast<QCheckBox*>(widget); box || qobject_cast<QRadioButton*>(widget)) {
        auto* button = static_cast<QAbstractButton*>(widget);
        text = button->text();
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const QSize textSize(metrics.horizontalAdvance(text), metrics.height());
        const QSize needed = button->style()->sizeFromContents(
            box ? QStyle::CT_CheckBox : QStyle::CT_RadioButton, &option, textSize, button);
        // The style's size for the text minus the text's width is what the indicator and spacing
        // take; for example, 120 for a 100-wide text leaves a 110-wide box 90 of room.
        room = button->width() - (needed.width() - textSize.width());
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = button->text();
        room = button->contentsRect().width() - 2;
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        text = group->title();
        room = group->width() - 16;
    }
    // Mnemonic ampersands are not drawn, so they are not measured.
    text.remove(QLatin1Char('&'));
    return {text, room};
}

// Whether a part of the widget lies outside the widget it is in, up to root or up to the canvas a scroll area
// moves (that one is cut on purpose).
bool cutByItsParent(const QWidget* widget, const QWidget* root) {
    // Walks up the ancestors, stopping at root, at a widget with no parent, or where the parent is
    // a scroll area's viewport.
    for (const QWidget* w = widget;
         w != root && w->parentWidget() &&
         !qobject_cast<const QAbstractScrollArea*>(w->parentWidget()->parentWidget());
         w = w->parentWidget()) {
        // The widget's own rectangle is mapped into each ancestor, so a widget that fits its
        // parent but leaves a grandparent is still caught.
        const QRect inParent(widget->mapTo(w->parentWidget(), QPoint()), widget->size());
        if (!w->parentWidget()->rect().contains(inParent))
            return true;
    }
    return false;
}

} // namespace

void activate(WindowHarness& h) {
    h.window->activateWindow();
    if (!QTest::qWaitForWindowActive(h.window.get()))
        throw std::runtime_error("main window not active");
}

bool isCell(const QWidget* widget) {
    return widget->objectName().startsWith(QLatin1String("alarmCell")) ||
           widget->objectName().startsWith(QLatin1String("returnCell"));
}

QStringList clippedCaptions(QWidget* root) {
    QStringList clipped;
    const auto note = [&](const QWidget* widget, const QString& text) {
        const QString entry = widget->objectName() + QStringLiteral(" \"") + text + QStringLiteral("\"");
        // noteCut runs once per page, so the same entry would otherwise be added many times.
        if (!clipped.contains(entry))
            clipped << entry;
    };
    const QList<QWidget*> widgets = root->findChildren<QWidget*>();
    for (QWidget* widget : widgets)
        if (const auto [text, room] = captionAndRoom(widget);
            !text.isEmpty() && !text.contains(QLatin1Char('\n')) &&
            QFontMetrics(widget->font()).horizontalAdvance(text) > room)
            note(widget, text);
    // What sticks out shows on the page in front, so each page comes to the front in turn.
    const auto noteCut = [&] {
        // Pending layout requests are handled first so geometry matches the page just brought to
        // the front.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        for (QWidget* widget : widgets)
            if (const QString text = captionAndRoom(widget).first;
                !text.isEmpty() && widget->isVisibleTo(root) && cutByItsParent(widget, root))
                note(widget, text);
    };
    noteCut();
    for (QTabWidget* pages : root->findChildren<QTabWidget*>()) {
        const int front = pages->currentIndex();
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            noteCut();
        }
        // The page that was in front before is restored.
        pages->setCurrentIndex(front);
    }
    return clipped;
}

void writeFile(const QString& path, const QString& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    // Each character becomes one Latin-1 byte.
    file.write(content.toLatin1());
}

QString readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll());
}
