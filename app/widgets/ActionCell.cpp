#include "app/widgets/ActionCell.h"

#include <QKeyEvent>
#include <QPainter>

ActionCell::ActionCell(QWidget* parent) : QToolButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
}

void ActionCell::keyPressEvent(QKeyEvent* event) {
    // Space is the button's own key; Enter and Return do the same here, as a cell has no default action.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void ActionCell::paintEvent(QPaintEvent* event) {
    QToolButton::paintEvent(event);
    if (!hasFocus())
        return;
    // The style's own focus mark is too faint on a cell this small.
    QPainter painter(this);
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}
