/*
 * Builds the inputs group on the left. It places four column captions and one row per input: the
 * input's caption, an NC/NO radio pair on its own panel, an input-time list with its unit label
 * and a reset check box. Each control is named by its column and input, and the list also gets a
 * hidden label. A wrapped note closes the group.
 */
#include "app/form/Controls.h"
#include "app/form/Form.h"

#include "app/binding/DerivedTexts.h"
#include "config/EditorModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace Form {

int rowTop(int row) {
    // Row 4 starts at 60 and row 5 at 84, not 80: the gap follows the four system inputs.
    return (row - 1) * 20 + (row >= 5 ? 4 : 0);
}

// The left column: one row per input with its name, NC/NO, input time and reset.
QGroupBox* buildInputsGroup(QWidget* parent) {
    using namespace Controls;
    QGroupBox* box = group(parent, QStringLiteral("GroupBox1"), QRect(4, toolBarHeight + 2, 222, 284));
    QWidget* pane = groupPane(box);
    label(pane, QStringLiteral("lblNC"), QRect(68, 14, 0, 16));
    label(pane, QStringLiteral("lblNO"), QRect(89, 14, 0, 16));
    label(pane, QStringLiteral("lblDeafTime"), QRect(114, 14, 0, 16));
    label(pane, QStringLiteral("lblReset"), QRect(188, 14, 0, 16));

    for (int i = 1; i <= inputRows; ++i) {
        const int top = rowTop(i);
        const auto name = [i](const char* stem) { return ControlName::row(stem, i); };
        label(pane, name("lblInput"), QString(), QRect(3, top + 33, 64, 19));
        // The panel gives each input's NC and NO radios a common parent apart from the other rows.
        QWidget* pair = new QWidget(pane);
        pair->setObjectName(name("pnlNcNo"));
        pair->setGeometry(68, top + 33, 37, 19);
        QWidget* nc = radio(pair, name("fINPUT_NC"), QString(), QRect(0, 0, 17, 19));
        QWidget* no = radio(pair, name("fINPUT_NO"), QString(), QRect(21, 0, 17, 19));
        // The list sits 2 pixels above the row's labels so its taller frame lines up with them.
        QWidget* time = list(pane, name("fINPUT_DEAF_TIME"), QRect(114, top + 31, 46, 19));
        label(pane, name("lblTimeUnit"), QString(), QRect(162, top + 31, 27, 19));
        QWidget* reset = check(pane, name("fINPUT_RESET"), QString(), QRect(190, top + 32, 20, 19));
        // Each control of the row is named by its column and its input.
        for (const auto& [control, column] : {std::pair{nc, "lblNC"}, std::pair{no, "lblNO"},
                                              std::pair{time, "lblDeafTime"}, std::pair{reset, "lblReset"}})
            DerivedTexts::nameAfter(control, QStringLiteral("%1, %2"),
                                    {QLatin1String(column), name("lblInput")});
        // The list has no visible caption of its own, so a hidden label supplies one in the same
        // composed form.
        hiddenLabelFor(time, QStringLiteral("%1, %2"), {QStringLiteral("lblDeafTime"), name("lblInput")});
    }
    QLabel* note = label(pane, QStringLiteral("lblAcReturn"), QRect(3, 242, 216, 32));
    // The note is taller than one line and wraps from its top-left corner.
    note->setWordWrap(true);
    note->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return box;
}

} // namespace Form
