/*
 * The common part of every binder. refresh() reads the control of the widget's name and applies
 * visibility, enabled state and colours, each only when it differs from what was last applied. It
 * then calls the kind's show(). The updating flag, held across refresh(), makes write() drop the
 * signals that refresh() itself causes. A user change therefore reaches the model once, and the
 * widget is then redrawn from the model.
 */
#include "app/binding/WidgetBinder.h"

#include "app/widgets/InputBlocker.h"

#include <QSignalBlocker>

WidgetBinder::WidgetBinder(EditorModel& model, QWidget* widget)
    : model(model), name(widget->objectName()), widget(widget), designed(widget->palette()) {}

WidgetBinder::~WidgetBinder() {
    for (const QMetaObject::Connection& connection : connections)
        QObject::disconnect(connection);
}

void WidgetBinder::refresh() {
    // The widget may already be destroyed, since it is held by a QPointer; there is then nothing
    // to show.
    if (!widget)
        return;
    const Control& control = model.control(name);
    updating = true;
    // Comparison is with the last applied value, not with the widget. A widget that the window
    // itself hides or shows keeps that state until the model's value changes.
    if (ownsVisibility() && control.visible != shownVisible)
        widget->setVisible(shownVisible = control.visible);
    if (control.enabled != shownEnabled) {
        shownEnabled = control.enabled;
        // A window is disabled as a desktop window is: no input, every control drawn as it is.
        if (widget->isWindow()) {
            // The blocker is made on the first change of enabled state and parented to the window.
            if (!blocker)
                blocker = new InputBlocker(widget);
            blocker->setBlocking(!shownEnabled);
        } else {
            widget->setEnabled(shownEnabled);
        }
    }
    applyColours(control);
    show(control);
    updating = false;
}

void WidgetBinder::applyColours(const Control& control) {
    if (control.fontColor == shownFont && control.background == shownBackground)
        return;
    // Starting each time from the designed palette makes a colour the model drops fall back to the
    // design, not to the previous override.
    QPalette colours = designed;
    // Black means no override. Only the active and inactive groups are set, so disabled text keeps
    // the designed colour.
    if (control.fontColor != ActionLists::black) {
        const QColor font = QColor::fromRgba(control.fontColor);
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            for (const QPalette::ColorRole role :
                 {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
                colours.setColor(group, role, font);
    }
    // A background of 0 means none. Base colours edit fields; Button colours button faces.
    if (control.background != 0) {
        // Also when disabled: the disabled return texts of input 1 show the button face.
        colours.setColor(QPalette::Base, QColor::fromRgba(control.background));
        colours.setColor(QPalette::Button, QColor::fromRgba(control.background));
    }
    widget->setPalette(colours);
    shownFont = control.fontColor;
    shownBackground = control.background;
}
