/*
 * Builds the GPRS page. It places a use check box and a column of five captioned edit fields made
 * from a table, then the bold object-number label and the test-period list. Each field's caption
 * is its buddy label, its tooltip is the table's hint, and its accessible name comes from
 * Captions::ofValue of its name.
 */
#include "app/form/Controls.h"
#include "app/form/Form.h"

#include "app/binding/DerivedTexts.h"
#include "config/ControlCaptions.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace Form {

// Page "GPRS": the server the module reports to, the access point, and the object number it reports as.
void buildGprsPage(QWidget* page) {
    using namespace Controls;
    check(page, QStringLiteral("fUSE_GPRS"), QRect(10, 10, 0, 19));
    const struct {
        const char* label;
        const char* name;
        int width;
        const char* hint;
    } fields[] = {
        {"lblServer", "fSERVER", 120, ""},
        {"lblServerPort", "fPORT", 60, ""},
        {"lblApn", "fAPN", 150, "Długość pola: 18"},
        {"lblApnUser", "fAPN_USER", 120, "Długość pola: 12"},
        {"lblApnPassword", "fAPN_PASS", 120, "Długość pola: 12"},
    };
    // Fields are 24 pixels apart from y 40: the fifth sits at 136, and top ends at 160, so the
    // object line is at 170 and the list at 200.
    int top = 40;
    for (const auto& field : fields) {
        QLabel* caption = label(page, QLatin1String(field.label), QRect(10, top, 100, 19));
        QLineEdit* value = edit(page, QLatin1String(field.name), QRect(120, top, field.width, 19));
        labelFor(caption, value);
        // An empty hint gives an empty tooltip, so the first two fields show none.
        value->setToolTip(QString::fromUtf8(field.hint));
        DerivedTexts::nameAfter(value, Captions::ofValue(value->objectName()));
        top += 24;
    }
    label(page, QStringLiteral("lblGprsObject"), QRect(10, top + 10, 100, 19));
    // The label starts empty but has a name, so the binding can fill in the number.
    QLabel* object = label(page, QStringLiteral("fGPRS_OBJECT"), QString(), QRect(120, top + 10, 80, 19));
    QFont bold = object->font();
    bold.setBold(true);
    object->setFont(bold);
    QComboBox* testPeriod = list(page, QStringLiteral("fGPRS_TEST_PERIOD"), QRect(120, top + 40, 50, 19));
    DerivedTexts::nameAfter(testPeriod, Captions::ofValue(testPeriod->objectName()));
    // No captions are passed; the format alone gives the hidden label its text.
    hiddenLabelFor(testPeriod, Captions::ofValue(testPeriod->objectName()), {});
}

} // namespace Form
