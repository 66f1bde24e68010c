#pragma once

#include "config/EditorModel.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <vector>

class InputBlocker;

// Ties one widget to the editor control of the same name. refresh() copies the control into the widget with
// the widget's own change reports ignored; a change the user makes goes to the model through write(), after
// which the widget shows what the model kept.
class WidgetBinder {
public:
    WidgetBinder(EditorModel& model, QWidget* widget);
    virtual ~WidgetBinder();
    WidgetBinder(const WidgetBinder&) = delete;
    WidgetBinder& operator=(const WidgetBinder&) = delete;

    void refresh();

protected:
    // The kind-specific part of refresh(); the base has already applied visibility and enabled state.
    virtual void show(const Control& control) = 0;

    // Runs a model setter for a change made by the user; ignored while refresh() itself changes the widget.
    template <typename Setter> void write(Setter&& setter) {
        if (updating || !widget)
            return;
        setter();
        refresh();
    }

    // Keeps a connection from the widget so that it ends with the binder.
    void listen(QMetaObject::Connection connection) { connections.push_back(connection); }

    // Text colour and background colour; the designed palette stands for the normal colours.
    void applyColours(const Control& control);

    EditorModel& model;
    const QString name;
    QPointer<QWidget> widget;

private:
    // Visibility is the model's only for widgets that are not windows and not pages of a page control.
    virtual bool ownsVisibility() const { return true; }

    std::vector<QMetaObject::Connection> connections;
    bool updating = false;
    // What the widget last took from the model; the window's own choices stand until the model changes.
    bool shownVisible = true;
    bool shownEnabled = true;
    QPalette designed;
    // For a window: how its disabled state is shown (owned by the window).
    QPointer<InputBlocker> blocker;
    Rgb shownFont = ActionLists::black;
    Rgb shownBackground = 0;
};
