#pragma once

#include "app/binding/WidgetBinder.h"

class QLineEdit;

// Edit box: its text both ways. An edit that only shows a value (the subsystem number) is not written back.
// A text that comes from the model (a file, tab2form, a rule) is shown whole, even when it is longer than
// the control's input limit; the limit only stops the user: the user may type up to the longer of the limit
// and the text the model last set, so an over-long value can be shortened and typed again, never lengthened.
class EditBinder : public WidgetBinder {
public:
    EditBinder(EditorModel& model, QLineEdit* edit);

private:
    void show(const Control& control) override;
    QLineEdit* edit;
    qsizetype modelTextLength = 0;
};
