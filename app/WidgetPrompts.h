#pragma once

#include "common/Prompts.h"

#include <QPointer>
#include <QWidget>

// Questions and notices as modal message boxes, file choices as file dialogs, centred over the main window.
class WidgetPrompts : public Prompts {
public:
    void setWindow(QWidget* window) { owner = window; }

    bool ask(const QString& caption, const QString& text) override;
    void tell(const QString& caption, const QString& text, Icon icon) override;
    QString chooseSaveFile(const QString& filter, const QString& defaultSuffix) override;
    QString chooseOpenFile(const QString& filter) override;

private:
    QPointer<QWidget> owner;
};
