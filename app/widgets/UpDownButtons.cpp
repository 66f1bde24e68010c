/*
 * Builds a zero-margin, zero-spacing column of two 16×10 arrow buttons named "up" and "down". A
 * click on the upper one emits stepped(+1) and a click on the lower one emits stepped(-1).
 */
#include "app/widgets/UpDownButtons.h"

#include <QToolButton>
#include <QVBoxLayout>

UpDownButtons::UpDownButtons(QWidget* parent) : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (const auto& [arrow, delta] : {std::pair{Qt::UpArrow, 1}, std::pair{Qt::DownArrow, -1}}) {
        auto* button = new QToolButton(this);
        button->setArrowType(arrow);
        button->setObjectName(delta > 0 ? QStringLiteral("up") : QStringLiteral("down"));
        // With NoFocus a click on an arrow leaves keyboard focus where it was.
        button->setFocusPolicy(Qt::NoFocus);
        button->setFixedSize(16, 10);
        // The init-capture copies delta into the lambda, so each button keeps its own step after
        // the loop ends.
        connect(button, &QToolButton::clicked, this, [this, delta = delta] { emit stepped(delta); });
        column->addWidget(button);
    }
}
