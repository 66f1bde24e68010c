/*
 * Keeps one window's widgets in step with the editor model. bindTree makes a binder for each named
 * widget the model knows. Each change report from the model then refreshes the binder of that
 * name, if there is one, and passes the name to the derived texts in every case.
 */
#include "app/binding/EditorBinding.h"

#include "app/binding/Binders.h"

EditorBinding::EditorBinding(EditorModel& model, QObject* parent) : QObject(parent), model(model) {
    connect(&model, &EditorModel::changed, this, [this](const QString& name) {
        if (const auto it = binders.constFind(name); it != binders.constEnd())
            (*it)->refresh();
        derived.captionChanged(name);
    });
}

void EditorBinding::bindTree(QWidget* root) {
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* widget : widgets) {
        const QString name = widget->objectName();
        // A name that is already bound keeps its first binder, so binding an overlapping tree a
        // second time adds nothing. Unnamed widgets are never bound.
        if (name.isEmpty() || !model.has(name) || binders.contains(name))
            continue;
        std::shared_ptr<WidgetBinder> binder = makeBinder(model, widget);
        // The new widget shows the model's state at once, before any change report arrives.
        binder->refresh();
        binders.insert(name, std::move(binder));
    }
    derived.collect(root);
}
