#include "app/widgets/LogView.h"

void styleAsLog(QPlainTextEdit* memo) {
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette colours = memo->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, Qt::yellow);
    memo->setPalette(colours);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(12);
    memo->setFont(font);
}

LogView::LogView(QWidget* parent) : QPlainTextEdit(parent) {
    setObjectName(QStringLiteral("Memo1"));
    styleAsLog(this);
    setToolTip(QStringLiteral("Jesli chcesz zamknac to okno kliknij w przycisk LOG"));
}

void LogView::mouseDoubleClickEvent(QMouseEvent*) {
    clear();
}
