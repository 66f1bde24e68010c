/*
 * Gives the log view its look and a line cap, and builds its context menu. Every item added
 * through addItem keeps both its Polish and English captions, so setLanguage can recaption all of
 * them and set the view's hint in the same step.
 */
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

// The menu is a child of the view and is destroyed with it.
LogView::LogView(QWidget* parent) : QPlainTextEdit(parent), menu(new QMenu(this)) {
    setObjectName(QStringLiteral("Memo1"));
    styleAsLog(this);
    // The oldest lines go once the view holds this many, however fast the module talks.
    setMaximumBlockCount(maxLines);

    menu->setObjectName(QStringLiteral("PopupMenu1"));
    menu->setToolTipsVisible(true);
    QAction* copyItem = addItem("Kopiuj1", "Kopiuj", "Copy");
    connect(copyItem, &QAction::triggered, this, &QPlainTextEdit::copy);
    copyItem->setShortcut(QKeySequence::Copy);
    // Copy starts disabled and then follows copyAvailable, so it is enabled only while some text
    // is selected.
    copyItem->setEnabled(false);
    connect(this, &QPlainTextEdit::copyAvailable, copyItem, &QAction::setEnabled);
    QAction* selectAllItem = addItem("Zaznaczwszystko1", "Zaznacz wszystko", "Select all");
    connect(selectAllItem, &QAction::triggered, this, &QPlainTextEdit::selectAll);
    selectAllItem->setShortcut(QKeySequence::SelectAll);
    // The keys work in the view itself, not only while the menu is open.
    for (QAction* item : {copyItem, selectAllItem}) {
        // With this context the keys fire whenever the view or a child of it has the focus, once
        // the actions are added to the view.
        item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(item);
    }
    // Captions the items and sets the hint in the default language, Polish.
    setLanguage(language);
}

QAction* LogView::addItem(const char* name, const char* polish, const char* english) {
    QAction* item = menu->addAction(QString());
    item->setObjectName(QLatin1String(name));
    // The entry keeps the two caption pointers, not copies, and the item is captioned at once in
    // the current language.
    items.push_back({item, polish, english});
    caption(items.back());
    return item;
}

void LogView::setLanguage(Language to) {
    language = to;
    setToolTip(language == Language::English
                   ? QStringLiteral("To close this view click the LOG button")
                   : QStringLiteral("Jesli chcesz zamknac to okno kliknij w przycisk LOG"));
    for (const Captions& captions : items)
        caption(captions);
}

void LogView::caption(const Captions& captions) {
    captions.item->setText(
        QString::fromUtf8(language == Language::English ? captions.english : captions.polish));
}

// A double-click clears the whole log instead of selecting a word.
void LogView::mouseDoubleClickEvent(QMouseEvent*) {
    clear();
}

void LogView::contextMenuEvent(QContextMenuEvent* event) {
    // popup opens the menu at the pointer without blocking.
    menu->popup(event->globalPos());
}
