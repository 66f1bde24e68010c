#include "app/form/Controls.h"
#include "app/form/Form.h"

#include "app/binding/DerivedTexts.h"

#include <QPlainTextEdit>

namespace Form {

// Page "Inne": the free description of the configuration, kept in the configuration file only.
void buildDescriptionPage(QWidget* page) {
    Controls::label(page, QStringLiteral("lblConfigDescription"), QRect(6, 6, 0, 16));
    auto* memo = new QPlainTextEdit(page);
    memo->setObjectName(QStringLiteral("Opis"));
    memo->setGeometry(6, 24, 490, 226);
    DerivedTexts::nameAfter(memo, QStringLiteral("%1"), {QStringLiteral("lblConfigDescription")});
}

} // namespace Form
