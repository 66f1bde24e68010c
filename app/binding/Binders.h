#pragma once

#include "app/binding/EditBinder.h"
#include "app/binding/WidgetBinder.h"

#include <memory>

class QAbstractButton;
class QComboBox;
class QPlainTextEdit;
class UpDownButtons;

// Drop-down list: its entries from the model, the selection both ways.
class ListBinder : public WidgetBinder {
public:
    ListBinder(EditorModel& model, QComboBox* list);

private:
    void show(const Control& control) override;
    QComboBox* list;
};

// Check box or radio button: the state both ways, the caption from the model once it has one. A radio button
// that the user clicks while it is checked stays checked.
class CheckBinder : public WidgetBinder {
public:
    CheckBinder(EditorModel& model, QAbstractButton* button);

private:
    void show(const Control& control) override;
    QAbstractButton* button;
};

// Action cell: caption and font colour from the model; a click cycles it.
class CellBinder : public WidgetBinder {
public:
    CellBinder(EditorModel& model, QAbstractButton* cell);

private:
    void show(const Control& control) override;
    QAbstractButton* cell;
};

// Description memo: its lines both ways.
class MemoBinder : public WidgetBinder {
public:
    MemoBinder(EditorModel& model, QPlainTextEdit* memo);

private:
    void show(const Control& control) override;
    QPlainTextEdit* memo;
};

// Up-down buttons: a step moves the model's position.
class UpDownBinder : public WidgetBinder {
public:
    UpDownBinder(EditorModel& model, UpDownButtons* buttons);

private:
    void show(const Control&) override {}
};

// Label, group box, button or panel: the caption once the model has one (a null text keeps the designed
// caption), and for a page of a page control its tab's caption and presence.
class CaptionBinder : public WidgetBinder {
public:
    CaptionBinder(EditorModel& model, QWidget* widget);

private:
    void show(const Control& control) override;
    bool ownsVisibility() const override;
};

// Picks the binder that suits the widget and the control it shows.
std::unique_ptr<WidgetBinder> makeBinder(EditorModel& model, QWidget* widget);
