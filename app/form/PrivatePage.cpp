#include "app/form/Controls.h"
#include "app/form/Form.h"

#include "app/binding/DerivedTexts.h"
#include "config/EditorModel.h"

#include <QLabel>
#include <QLineEdit>

#include <tuple>

namespace {

// A screen reader names each control of a row by its column and its input; a cell also by its phone.
void nameRow(QWidget* page, int i) {
    const QString input = ControlName::row("lblInput", i);
    const auto named = [&](const QString& control, const char* format, const QStringList& captions) {
        DerivedTexts::nameAfter(page->findChild<QWidget*>(control), QLatin1String(format), captions);
    };
    for (int k = 1; k <= 3; ++k) {
        const QString phone = QStringLiteral("tel%1").arg(k);
        named(ControlName::alarmCell(i, k + 1), "%1 SMS/CLIP, %2, %3", {"lblAlarm", input, phone});
        named(ControlName::returnCell(i, k + 1), "%1 SMS/CLIP, %2, %3", {"lblReturn", input, phone});
    }
    named(ControlName::row("fALARM_PRIV_TEXT", i), "%1, %2", {"lblPrivAlarm", input});
    named(ControlName::row("fRETURN_PRIV_TEXT", i), "%1, %2", {"lblPrivReturn", input});
}

} // namespace

namespace Form {

// Page "SMS/CLIP (PRYWATNE)": per input the action cells of the three private phones with the private SMS
// texts and their prefixes, and the private phones below.
void buildPrivatePage(QWidget* page) {
    using namespace Controls;
    for (int k = 1; k <= 3; ++k)
        label(page, QStringLiteral("lblR%1").arg(k), QRect(4 + 21 * (k - 1), 4, 20, 16))
            ->setAlignment(Qt::AlignCenter);
    label(page, QStringLiteral("lblPrivAlarm"), QRect(146, 4, 0, 16));
    label(page, QStringLiteral("lblPrivReturn"), QRect(393, 4, 0, 16));

    // Created in the order Tab visits them: a row from left to right, then the next row.
    for (int i = 1; i <= inputRows; ++i) {
        const int top = rowTop(i) + 23;
        for (int k = 1; k <= 3; ++k)
            cell(page, ControlName::alarmCell(i, k + 1), QRect(4 + 21 * (k - 1), top, 20, 19));
        label(page, ControlName::row("lblAlarmPrefix", i), QString(), QRect(74, top, 70, 19));
        edit(page, ControlName::row("fALARM_PRIV_TEXT", i), QRect(146, top, 100, 19));
        for (int k = 1; k <= 3; ++k)
            cell(page, ControlName::returnCell(i, k + 1), QRect(251 + 21 * (k - 1), top, 20, 19));
        label(page, ControlName::row("lblReturnPrefix", i), QString(), QRect(321, top, 70, 19));
        edit(page, ControlName::row("fRETURN_PRIV_TEXT", i), QRect(393, top, 100, 19));
        nameRow(page, i);
    }
    // The prefixes are typed in the first row and repeated in every other; Tab reaches each before its text.
    QWidget* alarmPrefix = edit(page, QStringLiteral("prefix1"), QRect(72, 23, 70, 19));
    QWidget* returnPrefix = edit(page, QStringLiteral("prefix2"), QRect(319, 23, 70, 19));
    for (const auto& [prefix, column, cellBefore] :
         {std::tuple{alarmPrefix, "lblPrivAlarm", ControlName::alarmCell(1, 4)},
          std::tuple{returnPrefix, "lblPrivReturn", ControlName::returnCell(1, 4)}}) {
        prefix->raise();
        DerivedTexts::nameAfter(prefix, QStringLiteral("%1, prefiks"), {QLatin1String(column)});
        QWidget::setTabOrder(page->findChild<QWidget*>(cellBefore), prefix);
    }

    const int phonesTop = EditorModel::inputCount * 20 + 34;
    for (int k = 1; k <= 3; ++k) {
        const int left = 54 + 140 * (k - 1);
        QLabel* caption = label(page, QStringLiteral("tel%1").arg(k), QRect(left - 54, phonesTop, 52, 19));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        DerivedTexts::nameAfter(
            edit(page, ControlName::row("fPRIV_PHONE", k), QRect(left, phonesTop, 80, 19)),
            QStringLiteral("%1"), {caption->objectName()});
    }
}

} // namespace Form
