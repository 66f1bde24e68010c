#include "app/widgets/GradientToolBar.h"

#include <QPainter>

GradientToolBar::GradientToolBar(QWidget* parent) : QToolBar(parent) {
    setMovable(false);
    setFloatable(false);
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(16, 16));
    // Greyed commands stay readable on the light background.
    QPalette colours = palette();
    for (const QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        colours.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    colours.setColor(QPalette::Disabled, QPalette::Light, Qt::transparent);
    setPalette(colours);
}

QColor GradientToolBar::stripColour(int i) {
    return QColor((250 - 2 * i) & 0xFF, (250 - 2 * i) & 0xFF, (246 - 2 * i) & 0xFF);
}

void GradientToolBar::paintEvent(QPaintEvent*) {
    // One strip a pixel high per line, from the top down; the buttons paint themselves over it.
    QPainter painter(this);
    const QRect area = rect();
    for (int i = 1; i <= area.bottom() + 1; ++i)
        painter.fillRect(area.left(), area.top() + i - 1, area.width(), 1, stripColour(i));
}
