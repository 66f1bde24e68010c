#include "app/binding/EditBinder.h"

#include <QLineEdit>

#include <algorithm>

namespace {

// QLineEdit's own limit when none is set.
constexpr int unlimited = 32767;

} // namespace

EditBinder::EditBinder(EditorModel& model, QLineEdit* edit) : WidgetBinder(model, edit), edit(edit) {
    if (model.control(name).kind != ControlKind::Edit) {
        edit->setReadOnly(true);
        return;
    }
    listen(QObject::connect(edit, &QLineEdit::textChanged, edit, [this](const QString& text) {
        write([&] { this->model.setText(name, text); });
    }));
}

void EditBinder::show(const Control& control) {
    // After the user's own edit the model holds what the edit shows; any other difference is the model's.
    const bool fromModel = edit->text() != control.text;
    if (fromModel)
        modelTextLength = control.text.size();
    const int limit = control.maxLength > 0 ? control.maxLength : unlimited;
    edit->setMaxLength(static_cast<int>(std::max<qsizetype>(limit, modelTextLength)));
    if (fromModel)
        edit->setText(control.text);
}
