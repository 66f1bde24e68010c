#include "app/form/Controls.h"
#include "app/form/Form.h"

#include "config/EditorModel.h"

#include <QLabel>
#include <QLineEdit>

namespace Form {

// Page "SMS/CLIP (PRYWATNE)": per input the action cells of the three private phones with the private SMS
// texts and their prefixes, and the private phones below.
void buildPrivatePage(QWidget* page) {
    using namespace Controls;
    for (int k = 1; k <= 3; ++k)
        label(page, QStringLiteral("lblR%1").arg(k), QStringLiteral("P%1").arg(k),
              QRect(4 + 21 * (k - 1), 4, 20, 16))
            ->setAlignment(Qt::AlignCenter);
    label(page, QStringLiteral("lblPrivAlarm"), QStringLiteral("SMS na alarm"), QRect(146, 4, 0, 16));
    label(page, QStringLiteral("lblPrivReturn"), QStringLiteral("SMS na powrót"), QRect(393, 4, 0, 16));

    for (int i = 1; i <= inputRows; ++i) {
        const int top = rowTop(i) + 23;
        for (int k = 1; k <= 3; ++k) {
            cell(page, ControlName::alarmCell(i, k + 1), QRect(4 + 21 * (k - 1), top, 20, 19));
            cell(page, ControlName::returnCell(i, k + 1), QRect(251 + 21 * (k - 1), top, 20, 19));
        }
        label(page, ControlName::row("lblAlarmPrefix", i), QString(), QRect(74, top, 70, 19));
        edit(page, ControlName::row("fALARM_PRIV_TEXT", i), QRect(146, top, 100, 19));
        label(page, ControlName::row("lblReturnPrefix", i), QString(), QRect(321, top, 70, 19));
        edit(page, ControlName::row("fRETURN_PRIV_TEXT", i), QRect(393, top, 100, 19));
    }
    // The prefixes are typed in the first row and repeated in every other.
    edit(page, QStringLiteral("prefix1"), QRect(72, 23, 70, 19))->raise();
    edit(page, QStringLiteral("prefix2"), QRect(319, 23, 70, 19))->raise();

    const int phonesTop = EditorModel::inputCount * 20 + 34;
    for (int k = 1; k <= 3; ++k) {
        const int left = 54 + 140 * (k - 1);
        QLabel* caption = label(page, QStringLiteral("tel%1").arg(k), QStringLiteral("Telefon %1:").arg(k),
                                QRect(left - 54, phonesTop, 52, 19));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        edit(page, ControlName::row("fPRIV_PHONE", k), QRect(left, phonesTop, 80, 19));
    }
}

} // namespace Form
