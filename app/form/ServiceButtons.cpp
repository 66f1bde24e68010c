/*
 * Builds the strip of small service buttons at the top right of the band: one tool button per
 * entry of the table below, in table order, side by side in a margin-free row.
 */
#include "app/form/Form.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace Form {

void buildServiceButtons(QWidget* parent) {
    auto* strip = new QWidget(parent);
    strip->setObjectName(QStringLiteral("serviceButtons"));
    auto* line = new QHBoxLayout(strip);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    QFont small = strip->font();
    small.setPixelSize(10);
    const std::pair<const char*, const char*> buttons[] = {
        {"reset", "Reset"}, {"form2tab", "form2tab"}, {"tab2form", "tab2form"},
        {"echo", "echo"},   {"podsluch", "podsluch"}, {"Button2", "StopListen"},
    };
    for (const auto& [name, caption] : buttons) {
        auto* button = new QToolButton(strip);
        button->setObjectName(QLatin1String(name));
        button->setText(QLatin1String(caption));
        button->setFont(small);
        // Neither Tab nor a click gives these buttons the focus.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedHeight(17);
        line->addWidget(button);
    }
    // "Button2" is created but hidden, and a layout leaves hidden widgets out, so the size hint
    // below counts only the buttons shown.
    strip->findChild<QToolButton*>(QStringLiteral("Button2"))->hide();
    const QSize size = strip->sizeHint();
    // Right-aligned 12 pixels in from the client width, at bandTop, exactly as wide as the visible
    // buttons ask and as tall as one button.
    strip->setGeometry(clientWidth - 12 - size.width(), bandTop, size.width(), 17);
}

} // namespace Form
