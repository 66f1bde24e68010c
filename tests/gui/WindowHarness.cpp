#include "WindowHarness.h"

#include "common/ProgramPaths.h"

#include <QAbstractButton>
#include <QFile>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>

bool ScriptedPrompts::ask(const QString& caption, const QString& text) {
    asked.push_back({caption, text, Icon::Question});
    return answer;
}

void ScriptedPrompts::tell(const QString& caption, const QString& text, Icon icon) {
    told.push_back({caption, text, icon});
}

WindowHarness::WindowHarness(const std::function<void(const QString&)>& prepare) {
    qputenv("ZKPROG_HOME", home.path().toUtf8());
    qputenv("XDG_STATE_HOME", stateHome.path().toUtf8());
    if (prepare)
        prepare(ProgramPaths::programDirectory());
    program = std::make_unique<ProgramState>(ProgramPaths::logFile(), ProgramPaths::programDirectory());
    window = std::make_unique<TForm1>(*program, prompts);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        throw std::runtime_error("main window not exposed");
}

WindowHarness::~WindowHarness() {
    window.reset();
    program.reset();
    qunsetenv("ZKPROG_HOME");
    qunsetenv("XDG_STATE_HOME");
}

void WindowHarness::click(const QString& name) const {
    QAbstractButton* button = find<QAbstractButton>(name);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void WindowHarness::showPage(const QString& pageName) const {
    auto* pages = find<QTabWidget>(QStringLiteral("PageControl"));
    pages->setCurrentWidget(find(pageName));
}

QStringList WindowHarness::logLines() const {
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

void writeFile(const QString& path, const QString& content) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(content.toLatin1());
}

QString readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(file.readAll());
}
