/*
 * Binders for combo boxes, check and radio buttons, action cells, plain-text memos and up-down
 * buttons. Each constructor routes the widget's own change signal to a model setter through
 * write(), which then refreshes the widget. Each show() copies the control's items, index, text or
 * check state back into the widget. While show() runs, the signals it causes are dropped by
 * write().
 */
#include "app/binding/Binders.h"

#include "app/widgets/UpDownButtons.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QPlainTextEdit>

#include <algorithm>

ListBinder::ListBinder(EditorModel& model, QComboBox* list) : WidgetBinder(model, list), list(list) {
    listen(QObject::connect(list, &QComboBox::currentIndexChanged, list,
                            [this](int index) { write([&] { this->model.setIndex(name, index); }); }));
}

void ListBinder::show(const Control& control) {
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->itemText(i);
    // Items are rebuilt only when they differ, because clear() resets the current index. The
    // reports that this and addItems cause are ignored, since refresh() is running.
    if (shown != control.items) {
        list->clear();
        list->addItems(control.items);
    }
    // The index is set every time, so after a user's pick the box shows the index the model
    // actually kept.
    list->setCurrentIndex(control.index);
}

CheckBinder::CheckBinder(EditorModel& model, QAbstractButton* button)
    : WidgetBinder(model, button), button(button) {
    // The model keeps radio groups apart from the widgets' own grouping: a file can leave both of a pair off.
    button->setAutoExclusive(false);
    listen(QObject::connect(button, &QAbstractButton::toggled, button, [this](bool checked) {
        write([&] {
            // A radio button passes only its turning on; a check box passes both states. With
            // auto-exclusion off, clicking a radio that is already on unchecks it. The model is
            // not told, and the refresh after write() turns it back on.
            if (checked || this->model.control(name).kind == ControlKind::Check)
                this->model.setChecked(name, checked);
        });
    }));
}

void CheckBinder::show(const Control& control) {
    // A null text keeps the designed caption; an empty but non-null text clears it.
    if (!control.text.isNull())
        button->setText(control.text);
    button->setChecked(control.checked);
}

CellBinder::CellBinder(EditorModel& model, QAbstractButton* cell) : WidgetBinder(model, cell), cell(cell) {
    listen(QObject::connect(cell, &QAbstractButton::clicked, cell,
                            [this] { write([&] { this->model.cycleCell(name); }); }));
}

void CellBinder::show(const Control& control) {
    cell->setText(control.text);
}

MemoBinder::MemoBinder(EditorModel& model, QPlainTextEdit* memo) : WidgetBinder(model, memo), memo(memo) {
    listen(QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [this] {
        write([&] {
            const QString text = this->memo->toPlainText();
            // An empty memo gives no lines, not one empty line. Otherwise each newline starts a
            // line, so "a\nb" gives two.
            this->model.setLines(name, text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n')));
        });
    }));
}

void MemoBinder::show(const Control& control) {
    const QString text = control.items.join(QLatin1Char('\n'));
    // Setting equal text again would reset the cursor and selection while the user types, so only
    // a differing text is set.
    if (memo->toPlainText() != text)
        memo->setPlainText(text);
}

UpDownBinder::UpDownBinder(EditorModel& model, UpDownButtons* buttons) : WidgetBinder(model, buttons) {
    listen(QObject::connect(buttons, &UpDownButtons::stepped, buttons, [this](int delta) {
        // A step goes from what the control shows and stays within its range, so it also ends a kept number.
        write([&] {
            const Control& c = this->model.control(name);
            // Example: position 9 in the range 0..9 stepped by +1 stays at 9, and the setter is
            // still called.
            this->model.setPosition(name, std::clamp(c.position + delta, c.minimum, c.maximum));
        });
    }));
}
