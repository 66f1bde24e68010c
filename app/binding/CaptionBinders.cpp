/*
 * Holds CaptionBinder, which puts a control's caption on a label, group box or button, or on the
 * tab of a page. It also holds makeBinder, which picks a binder by the widget's Qt class and, for
 * buttons, by the kind the model gives the control of that name.
 */
#include "app/binding/Binders.h"

#include "app/widgets/AutoSize.h"
#include "app/widgets/UpDownButtons.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

namespace {

// The page control that holds a page, or nothing for any other widget.
QTabWidget* pageControlOf(QWidget* widget) {
    // A page of a QTabWidget sits in the tab widget's internal stack, so the tab widget is the
    // page's grandparent.
    QWidget* stack = widget->parentWidget();
    return stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
}

} // namespace

CaptionBinder::CaptionBinder(EditorModel& model, QWidget* widget) : WidgetBinder(model, widget) {}

bool CaptionBinder::ownsVisibility() const {
    // False for a window and for a page, whose presence show sets through its tab.
    return !widget->isWindow() && !pageControlOf(widget);
}

void CaptionBinder::show(const Control& control) {
    if (QTabWidget* pages = pageControlOf(widget)) {
        const int tab = pages->indexOf(widget);
        pages->setTabVisible(tab, control.visible);
        if (!control.text.isNull())
            pages->setTabText(tab, control.text);
        return;
    }
    // An empty but non-null text still replaces the caption.
    if (control.text.isNull())
        return;
    if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(control.text);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        group->setTitle(control.text);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(control.text);
    AutoSize::fit(widget);
}

std::unique_ptr<WidgetBinder> makeBinder(EditorModel& model, QWidget* widget) {
    const ControlKind kind = model.control(widget->objectName()).kind;
    if (auto* edit = qobject_cast<QLineEdit*>(widget))
        return std::make_unique<EditBinder>(model, edit);
    if (auto* list = qobject_cast<QComboBox*>(widget))
        return std::make_unique<ListBinder>(model, list);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(widget))
        return std::make_unique<MemoBinder>(model, memo);
    if (auto* buttons = qobject_cast<UpDownButtons*>(widget))
        return std::make_unique<UpDownBinder>(model, buttons);
    // A button whose control is neither a cell, a check nor a radio, a push button say, falls
    // through to CaptionBinder.
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        if (kind == ControlKind::Cell)
            return std::make_unique<CellBinder>(model, button);
        if (kind == ControlKind::Check || kind == ControlKind::Radio)
            return std::make_unique<CheckBinder>(model, button);
    }
    return std::make_unique<CaptionBinder>(model, widget);
}
