/*
 * Builds the "Parametry systemu" group box as a grid of captions and controls inside an inner band
 * widget. The controls come from the Controls helpers with an empty rect, and the grid then
 * positions them; some of them also get a fixed width. Each caption is tied to its control with
 * labelFor, and the control is named after the caption through DerivedTexts. Widgets passed
 * through keepPlace reserve their cell even while hidden, so hiding them leaves the grid as it is.
 */
#include "app/form/Controls.h"
#include "app/form/Form.h"

#include "app/binding/DerivedTexts.h"
#include "app/widgets/ElidedLabel.h"
#include "app/widgets/StylePicture.h"
#include "app/widgets/UpDownButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Widgets that the rules hide keep their place, so that the band does not shift.
template <typename W> W* keepPlace(W* widget) {
    // Works for any widget type, and it returns the same pointer so that it can wrap a creation
    // call in place.
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
    return widget;
}

// Widgets side by side in one cell of the grid; they stay children of the pane, beside their captions.
QHBoxLayout* row(std::initializer_list<QWidget*> widgets) {
    // The layout has no parent until the grid adopts it through addLayout; the trailing stretch
    // packs the widgets to the left of their cell.
    auto* line = new QHBoxLayout;
    line->setSpacing(3);
    for (QWidget* widget : widgets)
        line->addWidget(widget);
    line->addStretch();
    return line;
}

} // namespace

namespace Form {

// The band "Parametry systemu" at the bottom: the module's own parameters, the port in use, the web link and
// the choice of the interface language.
QGroupBox* buildSystemParameters(QWidget* parent) {
    using namespace Controls;
    // The box fills the client area 4 pixels in from each side, from bandTop down to 2 pixels
    // above the bottom.
    QGroupBox* box = group(parent, QStringLiteral("gbSysParams"),
                           QRect(4, bandTop, clientWidth - 8, clientHeight - bandTop - 2));
    auto* frame = new QVBoxLayout(box);
    frame->setContentsMargins(6, 2, 6, 3);
    // The grid sits on an inner widget, so the margins around it come from the box's frame layout.
    auto* band = new QWidget(box);
    frame->addWidget(band);
    auto* grid = new QGridLayout(band);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(1);

    // A caption and, beside it, the control it names, alone or in a row of widgets.
    const auto field = [&](int r, int c, const char* labelName, QWidget* control, QLayout* placed = nullptr) {
        QLabel* text = label(band, QLatin1String(labelName), QRect());
        grid->addWidget(text, r, c);
        if (placed)
            grid->addLayout(placed, r, c + 1);
        else
            grid->addWidget(control, r, c + 1);
        labelFor(text, control);
        DerivedTexts::nameAfter(control, QStringLiteral("%1"), {text->objectName()});
        return text;
    };
    // The width is fixed here because the empty rect gives none; the grid sets only the position.
    const auto fixedEdit = [&](const char* name, int w) {
        QLineEdit* e = edit(band, QLatin1String(name), QRect());
        e->setFixedWidth(w);
        return e;
    };
    const auto fixedList = [&](const char* name, int w) {
        QComboBox* l = list(band, QLatin1String(name), QRect());
        l->setFixedWidth(w);
        return l;
    };
    const auto checkBox = [&](const char* name) { return check(band, QLatin1String(name), QRect()); };

    field(0, 0, "lblPin", fixedEdit("fPIN", 50));
    field(1, 0, "lblPwd", fixedEdit("fPASSWORD", 50));
    field(2, 0, "lblEvtCnt", fixedList("fEVENT_CNT", 50));
    field(3, 0, "lblEvtCntReset", fixedList("fEVENT_CNT_RESET", 60));

    // The hours caption sits to the right of the test period list in the same cell.
    QLabel* hours = label(band, QStringLiteral("lblTestPeriodHr"), QRect());
    QComboBox* testPeriod = fixedList("fTEST_PERIOD", 48);
    field(0, 2, "lblTestPeriod", testPeriod, row({testPeriod, hours}));
    // The list is named again after both captions, in the form "caption (hours)".
    DerivedTexts::nameAfter(testPeriod, QStringLiteral("%1 (%2)"), {"lblTestPeriod", hours->objectName()});
    field(1, 2, "lblEconoMode", fixedList("fECONO_MODE", 60));
    field(2, 2, "lblSMSRetry", fixedList("fRETRY_CNT", 50));
    field(3, 2, "lblClipTime", fixedList("fCLIP_TIME", 70));

    // The checkbox spans columns 4 and 5 of row 0.
    grid->addWidget(checkBox("fKRN40Q"), 0, 4, 1, 2);
    auto* updown = keepPlace(new UpDownButtons(band));
    updown->setObjectName(QStringLiteral("UpDownPodsystem"));
    QLineEdit* subsystem = keepPlace(fixedEdit("EditPodsystem", 24));
    // The caption, the edit and the up-down buttons all keep their place, so the row stays put
    // when the subsystem controls are hidden.
    keepPlace(field(1, 4, "lblPodsystem", subsystem, row({subsystem, updown})));
    // The up-down buttons are named after the same caption as the subsystem edit.
    DerivedTexts::nameAfter(updown, QStringLiteral("%1"), {QStringLiteral("lblPodsystem")});
    field(2, 4, "lblObjectNumber", fixedEdit("fOBJECT", 50));
    // An image button that carries the web link, with a network-drive picture for its icon.
    QToolButton* link =
        imageButton(band, QStringLiteral("Image1"), QStringLiteral("https://www.velt.example/"), QRect());
    link->setIcon(StylePicture::icon(band, QStyle::SP_DriveNetIcon));
    DerivedTexts::nameAfter(link, QStringLiteral("Strona producenta"));
    grid->addWidget(label(band, QStringLiteral("Label1"), QRect()), 3, 4);
    // The port's name, however long, takes only the room of its column, so the captions beside it stay whole.
    auto* port = new ElidedLabel(band);
    port->setObjectName(QStringLiteral("LabelPort"));
    // A placeholder until a port is known; setFullText also makes it the tooltip and the
    // accessible name.
    port->setFullText(QStringLiteral("????????"));
    // The port label and the link share column 5 of row 3.
    grid->addLayout(row({port, link}), 3, 5);

    grid->addWidget(checkBox("fUSE_ZONE"), 0, 6);
    grid->addWidget(checkBox("fTEST_ON_CLIP"), 1, 6);
    grid->addWidget(checkBox("fENABLE_CONTROL_SMS"), 2, 6);
    auto* language = new QComboBox(band);
    language->setObjectName(QStringLiteral("cbLanguage"));
    language->addItems({QStringLiteral("Polski"), QStringLiteral("English")});
    language->setToolTip(QStringLiteral("Język programu / Program language"));
    QLabel* languageCaption = label(band, QStringLiteral("lblLanguage"), QRect());
    labelFor(languageCaption, language);
    DerivedTexts::nameAfter(language, QStringLiteral("%1"), {languageCaption->objectName()});
    grid->addLayout(row({languageCaption, language}), 3, 6);

    // Label4 spans columns 0 to 3 of row 4, and the checkbox beside it spans columns 4 to 6.
    grid->addWidget(label(band, QStringLiteral("Label4"), QRect()), 4, 0, 1, 4);
    grid->addWidget(keepPlace(checkBox("fKRN40Q_SMS_OFF")), 4, 4, 1, 3);
    // Column 7 lies past every control, so any extra width collects there instead of widening the
    // columns in use.
    grid->setColumnStretch(7, 1);

    // Button1 is created and hidden, and it is never added to the grid.
    button(band, QStringLiteral("Button1"), QStringLiteral("Button1"), QRect())->hide();
    return box;
}

} // namespace Form
