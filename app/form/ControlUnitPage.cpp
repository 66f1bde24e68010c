/*
 * Builds the "Centralka" page inside one width. The on button sits within the area of the zone
 * group. Below come the zone group, with one blocking check box per input under a column of heads,
 * a delay group with two lists, and a bell group with per-input check boxes, bell time and arm
 * signal. Last is an outputs group with one row of mode radios per output. Check boxes and lists
 * get accessible names composed from control names.
 */
#include "app/form/Controls.h"
#include "app/form/Form.h"

#include "app/binding/DerivedTexts.h"
#include "config/ControlCaptions.h"
#include "config/EditorModel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace Form {

// Page "Centralka": the control-unit function: the zone, the delays, the bell and the outputs, or the button
// that turns it on.
void buildControlUnitPage(QWidget* page) {
    using namespace Controls;
    constexpr int width = 495;
    button(page, QStringLiteral("CENTRALKA_ON"), QRect(10, 10, 160, 28));

    QGroupBox* zone = group(page, QStringLiteral("ZONE1"), QRect(4, 2, width, 48));
    label(zone, QStringLiteral("lblInput1Blocking"), QRect(6, 25, 112, 19));
    // The bell controls go on a pane that fills the box, so a screen reader reads their own labels
    // rather than the group title; the zone controls sit on the box itself.
    QWidget* bell = groupPane(group(page, QStringLiteral("BELL"), QRect(4, 122, width, 70)));
    label(bell, QStringLiteral("lblBellInputs"), QRect(6, 25, 56, 19));
    for (int i = 1; i <= inputRows; ++i) {
        // Columns are 20 pixels apart: input 1's head is at x 122 and its box at 120, input 2's at
        // 142 and 140.
        label(zone, ControlName::row("lblZoneHead", i), QString(), QRect(122 + 20 * (i - 1), 12, 20, 14));
        check(zone, ControlName::row("fZONE_MASK1", i), QString(), QRect(120 + 20 * (i - 1), 25, 20, 19));
        label(bell, ControlName::row("lblBellHead", i), QString(), QRect(66 + 20 * (i - 1), 12, 20, 14));
        check(bell, ControlName::row("fZONE_BELL_MASK1", i), QString(), QRect(64 + 20 * (i - 1), 25, 20, 19));
        // Each check box is named by what it sets and its input.
        const QString input = ControlName::row("lblInput", i);
        DerivedTexts::nameAfter(zone->findChild<QWidget*>(ControlName::row("fZONE_MASK1", i)),
                                QStringLiteral("%1: %2"), {QStringLiteral("lblInput1Blocking"), input});
        DerivedTexts::nameAfter(bell->findChild<QWidget*>(ControlName::row("fZONE_BELL_MASK1", i)),
                                QStringLiteral("%1: %2"), {QStringLiteral("BELL"), input});
    }
    // labelFor needs one parent, so the caption and the list both go on the bell pane.
    labelFor(label(bell, QStringLiteral("lblBellTime"), QRect(300, 25, 80, 19)),
             list(bell, QStringLiteral("fBELL_TIME"), QRect(380, 25, 105, 19)));
    check(bell, QStringLiteral("fARM_SIGNAL"), QRect(6, 47, width - 12, 19));

    QWidget* delay = groupPane(group(page, QStringLiteral("DELAY"), QRect(4, 52, width, 68)));
    labelFor(label(delay, QStringLiteral("lblInput2delay"), QRect(6, 20, 300, 19)),
             list(delay, QStringLiteral("fZONE1_DELAY"), QRect(310, 20, 50, 19)));
    labelFor(label(delay, QStringLiteral("lblArmTime"), QRect(6, 43, 300, 19)),
             list(delay, QStringLiteral("fARM_DELAY"), QRect(310, 43, 50, 19)));
    for (const auto& [control, caption] :
         {std::pair{"fBELL_TIME", "lblBellTime"}, std::pair{"fZONE1_DELAY", "lblInput2delay"},
          std::pair{"fARM_DELAY", "lblArmTime"}})
        DerivedTexts::nameAfter(page->findChild<QWidget*>(QLatin1String(control)), QStringLiteral("%1"),
                                {QLatin1String(caption)});
    // These labels have no name, so bindTree skips them and they keep their fixed text.
    label(delay, QString(), QStringLiteral("sek."), QRect(364, 20, 30, 19));
    label(delay, QString(), QStringLiteral("sek."), QRect(364, 43, 30, 19));

    QGroupBox* outputs = group(page, QStringLiteral("OUTPUTS"), QRect(4, 194, width, 56));
    // Mode m starts at modeLeft[m-1] and is as wide as the gap to the next start. The last mode
    // gets 80; with four modes it spans 240..320, the row's width.
    const int modeLeft[] = {0, 110, 170, 240};
    for (int o = 1; o <= EditorModel::outputCount; ++o) {
        // Rows are 17 pixels apart: output 1 at y 16, output 2 at 33.
        const int top = 16 + 17 * (o - 1);
        label(outputs, QString(), QStringLiteral("%1:").arg(o), QRect(10, top, 16, 19));
        QWidget* row = new QWidget(outputs);
        // The row widget gives each output's radios a common parent of their own, named by the
        // output's number.
        row->setObjectName(QStringLiteral("pnlOutput[%1]").arg(o));
        row->setGeometry(30, top, 320, 19);
        for (int m = 1; m <= EditorModel::outputModes; ++m)
            radio(row, ControlName::outputType(o, m), Captions::text(ControlName::outputType(o, m)),
                  QRect(modeLeft[m - 1], 0,
                        m == EditorModel::outputModes ? 80 : modeLeft[m] - modeLeft[m - 1], 19));
    }
}

} // namespace Form
