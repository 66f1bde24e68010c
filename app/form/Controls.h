#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

// Small factories for the editor's controls: each makes a named widget at a place. A geometry with zero
// width sizes the widget to its caption.
namespace Controls {

QLabel* label(QWidget* parent, const QString& name, const QString& caption, QRect geometry);
QLineEdit* edit(QWidget* parent, const QString& name, QRect geometry);
QComboBox* list(QWidget* parent, const QString& name, QRect geometry);
QCheckBox* check(QWidget* parent, const QString& name, const QString& caption, QRect geometry);
QRadioButton* radio(QWidget* parent, const QString& name, const QString& caption, QRect geometry);
QGroupBox* group(QWidget* parent, const QString& name, const QString& title, QRect geometry);
// The pane that holds a group box's controls, filling the box. A screen reader then takes a control's label
// from the label whose buddy it is, not from the box's title, which names the whole group.
QWidget* groupPane(QGroupBox* box);
// Makes caption the label a screen reader reads for control (its buddy); both must have the same parent.
void labelFor(QLabel* caption, QWidget* control);
// A list with no caption of its own on screen (a column of a grid, say) is labelled by a hidden label whose
// text DerivedTexts composes from format and captions, as for an accessible name.
void hiddenLabelFor(QWidget* control, const QString& format, const QStringList& captions);
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, QRect geometry);
// A cell of the action grid, reached by Tab and clicked by Space or Enter as by the mouse.
QToolButton* cell(QWidget* parent, const QString& name, QRect geometry);
// A small picture button with a hint.
QToolButton* imageButton(QWidget* parent, const QString& name, const QString& hint, QRect geometry);

// The same controls with the editor's caption of their name, in Polish.
QLabel* label(QWidget* parent, const QString& name, QRect geometry);
QCheckBox* check(QWidget* parent, const QString& name, QRect geometry);
QGroupBox* group(QWidget* parent, const QString& name, QRect geometry);
QPushButton* button(QWidget* parent, const QString& name, QRect geometry);

} // namespace Controls
