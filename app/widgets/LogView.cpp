#include "app/widgets/LogView.h"

#include <QContextMenuEvent>
#include <QMenu>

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

LogView::LogView(QWidget* parent) : QPlainTextEdit(parent), menu(new QMenu(this)) {
    setObjectName(QStringLiteral("Memo1"));
    styleAsLog(this);
    // The oldest lines go once the view holds this many, however fast the module talks.
    setMaximumBlockCount(maxLines);
    setToolTip(QStringLiteral("Jesli chcesz zamknac to okno kliknij w przycisk LOG"));

    menu->setObjectName(QStringLiteral("PopupMenu1"));
    menu->setToolTipsVisible(true);
    QAction* copyItem = menu->addAction(QStringLiteral("Kopiuj"), this, &QPlainTextEdit::copy);
    copyItem->setObjectName(QStringLiteral("Kopiuj1"));
    copyItem->setShortcut(QKeySequence::Copy);
    copyItem->setEnabled(false);
    connect(this, &QPlainTextEdit::copyAvailable, copyItem, &QAction::setEnabled);
    QAction* selectAllItem =
        menu->addAction(QStringLiteral("Zaznacz wszystko"), this, &QPlainTextEdit::selectAll);
    selectAllItem->setObjectName(QStringLiteral("Zaznaczwszystko1"));
    selectAllItem->setShortcut(QKeySequence::SelectAll);
    // The keys work in the view itself, not only while the menu is open.
    for (QAction* item : {copyItem, selectAllItem}) {
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(item);
    }
}

void LogView::mouseDoubleClickEvent(QMouseEvent*) {
    clear();
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
    menu->popup(event->globalPos());
}
