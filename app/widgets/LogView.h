#pragma once

#include "common/StringTable.h"

#include <QPlainTextEdit>

#include <vector>

class QMenu;

// Gives a text control the look of the log: black background, yellow Courier New, vertical scroll bar.
void styleAsLog(QPlainTextEdit* memo);

// The log view over the editor. A double-click empties it. Its context menu copies the selected text (an SMS
// command, say) or selects all of it; the window may add its own items below those.
class LogView : public QPlainTextEdit {
public:
    static constexpr int maxLines = 10000;

    explicit LogView(QWidget* parent);

    QMenu* contextMenu() const { return menu; }
    // An item at the end of the menu, captioned in the language last set.
    QAction* addItem(const char* name, const char* polish, const char* english);
    // The menu's items and the view's hint follow the language.
    void setLanguage(Language language);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Captions {
        QAction* item;
        const char* polish;
        const char* english;
    };
    void caption(const Captions& captions);

    QMenu* menu;
    std::vector<Captions> items;
    Language language = Language::Polish;
};
