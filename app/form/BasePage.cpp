/*
 * Builds the "SMS/CLIP (BAZA)" page. It places four column captions and one row per input: alarm
 * and return cells with their SMS-code edits, a base phone and a return phone. Each phone column
 * gets one copy picture and one clear picture. A divider and the SMS-phone line close the page.
 * Widgets get only names, places and accessible names composed by DerivedTexts from other
 * controls' names; the binding reaches them later by those names.
 */
#include "app/form/Controls.h"
#include "app/form/Form.h"

#include "app/binding/DerivedTexts.h"
#include "app/widgets/StylePicture.h"
#include "config/EditorModel.h"

#include <QFrame>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

namespace {

// A screen reader names each control of a row by its column and its input.
void nameRow(QWidget* page, int i) {
    // Captions are passed as control names, not texts, so the composed names follow the model when
    // it changes a caption.
    const QString input = ControlName::row("lblInput", i);
    const auto named = [&](const QString& control, const char* format, const QStringList& captions) {
        DerivedTexts::nameAfter(page->findChild<QWidget*>(control), QLatin1String(format), captions);
    };
    // For example, row 3's first alarm cell reads as the alarm caption, input 3's caption and the
    // phone caption, in that order.
    named(ControlName::alarmCell(i, 1), "%1 SMS/CLIP, %2, %3", {"lblAlarm", input, "lblCLIPSMSPhone"});
    named(ControlName::returnCell(i, 1), "%1 SMS/CLIP, %2, %3", {"lblReturn", input, "lblCLIPSMSPhone"});
    named(ControlName::row("fALARM_TEXT", i), "%1, %2, kod SMS", {"lblAlarm", input});
    named(ControlName::row("fRETURN_TEXT", i), "%1, %2, kod SMS", {"lblReturn", input});
    named(ControlName::row("fPHONE", i), "%1, %2", {"lblCLIPSMSPhone", input});
    named(ControlName::row("fPHONE_RETURN", i), "%1, %2", {"labelReturnPhones", input});
}

} // namespace

namespace Form {

// Page "SMS/CLIP (BAZA)": per input the base action cells with their SMS codes and the base phone, and the
// separate return phones beside them.
void buildBasePage(QWidget* page) {
    using namespace Controls;
    // A width of 0 sizes each caption to its text.
    label(page, QStringLiteral("lblAlarm"), QRect(4, 4, 0, 16));
    label(page, QStringLiteral("lblReturn"), QRect(100, 4, 0, 16));
    label(page, QStringLiteral("lblCLIPSMSPhone"), QRect(215, 4, 0, 16));
    label(page, QStringLiteral("labelReturnPhones"), QRect(348, 4, 0, 16));

    for (int i = 1; i <= inputRows; ++i) {
        // The 23 pixels leave room for the captions at y 4..20. Row 1 sits at 23, and row 5 at 80
        // + 4 + 23 = 107, after the system-input gap.
        const int top = rowTop(i) + 23;
        cell(page, ControlName::alarmCell(i, 1), QRect(4, top, 35, 19));
        edit(page, ControlName::row("fALARM_TEXT", i), QRect(44, top, 40, 19));
        cell(page, ControlName::returnCell(i, 1), QRect(100, top, 35, 19));
        edit(page, ControlName::row("fRETURN_TEXT", i), QRect(140, top, 40, 19));
        edit(page, ControlName::row("fPHONE", i), QRect(215, top, 80, 19));
        edit(page, ControlName::row("fPHONE_RETURN", i), QRect(348, top, 80, 19));
        nameRow(page, i);
    }

    // The picture keeps its hint as tooltip and takes its icon from the current style.
    const auto picture = [page](const char* name, const char* hint, QStyle::StandardPixmap pixmap, QRect at) {
        QToolButton* image = imageButton(page, QLatin1String(name), QString::fromUtf8(hint), at);
        image->setIcon(StylePicture::icon(page, pixmap));
        return image;
    };
    // The pictures are named by what they do and the column of phones they do it to.
    const auto copyOrClear = [](QToolButton* image, const char* column) {
        // The tooltip plus ": %1" becomes the format, so the clear picture of the return column
        // reads "Wyczyść pola: " followed by that column's caption.
        DerivedTexts::nameAfter(image, image->toolTip() + QStringLiteral(": %1"), {QLatin1String(column)});
    };
    copyOrClear(picture("Image2", "Skopiuj z pierwszego do pozostałych", QStyle::SP_ArrowDown,
                        QRect(298, 23, 19, 19)),
                "lblCLIPSMSPhone");
    copyOrClear(picture("Image3", "Wyczyść pola", QStyle::SP_DialogDiscardButton, QRect(298, 43, 19, 19)),
                "lblCLIPSMSPhone");
    copyOrClear(picture("Image4", "Skopiuj z pierwszego do pozostałych", QStyle::SP_ArrowDown,
                        QRect(431, 23, 19, 19)),
                "labelReturnPhones");
    copyOrClear(picture("Image5", "Wyczyść pola", QStyle::SP_DialogDiscardButton, QRect(431, 43, 19, 19)),
                "labelReturnPhones");

    auto* divider = new QFrame(page);
    divider->setObjectName(QStringLiteral("Panel3"));
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    // At x 328 the divider separates the base phones and their pictures (x 215..317) from the
    // return phones at 348.
    divider->setGeometry(328, 4, 4, 224);

    check(page, QStringLiteral("fUSE_SMS_PHONE"), QRect(4, 234, 0, 19));
    QLineEdit* smsPhone = edit(page, QStringLiteral("fSMS_PHONE"), QRect(215, 234, 80, 19));
    // The SMS phone has no caption of its own and is named after its check box.
    DerivedTexts::nameAfter(smsPhone, QStringLiteral("%1"), {QStringLiteral("fUSE_SMS_PHONE")});
    // The colour goes into the widget's palette here. A binder made later takes this palette as
    // the designed one, so sky blue becomes the field's normal background.
    QPalette skyBlue = smsPhone->palette();
    skyBlue.setColor(QPalette::Base, QColor(0xA6, 0xCA, 0xF0));
    smsPhone->setPalette(skyBlue);
    check(page, QStringLiteral("cbReturnPhones"), QRect(305, 234, 0, 19));
}

} // namespace Form
