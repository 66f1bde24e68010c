#pragma once

#include <QRect>
#include <QString>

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
QPushButton* button(QWidget* parent, const QString& name, const QString& caption, QRect geometry);
// A flat cell with a bold caption that takes no focus.
QToolButton* cell(QWidget* parent, const QString& name, QRect geometry);
// A small picture button with a hint.
QToolButton* imageButton(QWidget* parent, const QString& name, const QString& hint, QRect geometry);

// The same controls with the editor's caption of their name, in Polish.
QLabel* label(QWidget* parent, const QString& name, QRect geometry);
QCheckBox* check(QWidget* parent, const QString& name, QRect geometry);
QGroupBox* group(QWidget* parent, const QString& name, QRect geometry);
QPushButton* button(QWidget* parent, const QString& name, QRect geometry);

} // namespace Controls
