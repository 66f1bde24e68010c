#pragma once

#include "app/binding/DerivedTexts.h"
#include "app/binding/WidgetBinder.h"

#include <QHash>
#include <QObject>

#include <memory>

// The bindings of one window to the editor model: every widget whose object name names a control of the
// model shows that control and writes the user's changes back to it. Accessible names and hints that repeat
// a caption follow it when the model changes the caption.
class EditorBinding : public QObject {
public:
    EditorBinding(EditorModel& model, QObject* parent);

    // Binds root and every widget below it that the model knows, and shows the model's state in them.
    void bindTree(QWidget* root);

private:
    EditorModel& model;
    QHash<QString, std::shared_ptr<WidgetBinder>> binders;
    DerivedTexts derived;
};
