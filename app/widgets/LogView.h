#pragma once

#include <QPlainTextEdit>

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

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QMenu* menu;
};
