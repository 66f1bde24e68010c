#pragma once

#include <QPlainTextEdit>

// Gives a text control the look of the log: black background, yellow Courier New, vertical scroll bar.
void styleAsLog(QPlainTextEdit* memo);

// The log view over the editor. A double-click empties it.
class LogView : public QPlainTextEdit {
public:
    explicit LogView(QWidget* parent);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
