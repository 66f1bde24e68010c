/*
 * Factories that create each editor widget under its parent, give it its object name and place,
 * and mark it for sizing to content when the width is zero. The name-only overloads take the
 * caption from Captions::text of the name, so one name serves both the binding and the on-screen
 * text.
 */
#include "app/form/Controls.h"

#include "app/binding/DerivedTexts.h"
#include "app/widgets/ActionCell.h"
#include "app/widgets/AutoSize.h"
#include "config/ControlCaptions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// Returns its argument's own type, so each factory hands back the concrete widget.
template <typename W> W* place(W* widget, const QString& name, QRect geometry) {
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    // Only the width decides; the given height is kept either way.
    if (geometry.width() == 0)
        AutoSize::mark(widget);
    return widget;
}

} // namespace

namespace Controls {

QLabel* label(QWidget* parent, const QString& name, const QString& caption, QRect geometry) {
    return place(new QLabel(caption, parent), name, geometry);
}

QLineEdit* edit(QWidget* parent, const QString& name, QRect geometry) {
    return place(new QLineEdit(parent), name, geometry);
}

QComboBox* list(QWidget* parent, const QString& name, QRect geometry) {
    return place(new QComboBox(parent), name, geometry);
}

QCheckBox* check(QWidget* parent, const QString& name, const QString& caption, QRect geometry) {
    return place(new QCheckBox(caption, parent), name, geometry);
}

QRadioButton* radio(QWidget* parent, const QString& name, const QString& caption, QRect geometry) {
    return place(new QRadioButton(caption, parent), name, geometry);
}

QGroupBox* group(QWidget* parent, const QString& name, const QString& title, QRect geometry) {
    return place(new QGroupBox(title, parent), name, geometry);
}

QWidget* groupPane(QGroupBox* box) {
    auto* pane = new QWidget(box);
    // The pane takes the box's size at this moment; a box resized later does not resize it.
    pane->setGeometry(box->rect());
    return pane;
}

void labelFor(QLabel* caption, QWidget* control) {
    // The check runs only in debug builds; a mismatched pair is otherwise not reported.
    Q_ASSERT(caption->parentWidget() == control->parentWidget());
    caption->setBuddy(control);
}

void hiddenLabelFor(QWidget* control, const QString& format, const QStringList& captions) {
    auto* caption = new QLabel(control->parentWidget());
    // The label's name is made from the control's, so it can be found from the control's name.
    caption->setObjectName(QStringLiteral("captionOf:") + control->objectName());
    // Hidden, it takes no room on screen but still serves as the control's buddy.
    caption->hide();
    caption->setBuddy(control);
    DerivedTexts::captionAfter(caption, format, captions);
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, QRect geometry) {
    return place(new QPushButton(caption, parent), name, geometry);
}

QToolButton* cell(QWidget* parent, const QString& name, QRect geometry) {
    // The action cell is handed back as a plain tool button; its own behaviour stays inside
    // ActionCell.
    return place(new ActionCell(parent), name, geometry);
}

QToolButton* imageButton(QWidget* parent, const QString& name, const QString& hint, QRect geometry) {
    auto* image = new QToolButton(parent);
    // Flat until hovered, and without focus, the picture is left out of the Tab order and is
    // reached by mouse only.
    image->setAutoRaise(true);
    image->setFocusPolicy(Qt::NoFocus);
    image->setToolTip(hint);
    image->setCursor(Qt::PointingHandCursor);
    return place(image, name, geometry);
}

QLabel* label(QWidget* parent, const QString& name, QRect geometry) {
    return label(parent, name, Captions::text(name), geometry);
}

QCheckBox* check(QWidget* parent, const QString& name, QRect geometry) {
    return check(parent, name, Captions::text(name), geometry);
}

QGroupBox* group(QWidget* parent, const QString& name, QRect geometry) {
    return group(parent, name, Captions::text(name), geometry);
}

QPushButton* button(QWidget* parent, const QString& name, QRect geometry) {
    return button(parent, name, Captions::text(name), geometry);
}

} // namespace Controls
