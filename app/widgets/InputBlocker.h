#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// A window that is disabled the way a desktop window is: it takes no input from the mouse or keyboard, but
// its controls are drawn as they are. (QWidget::setEnabled would grey every control of the window, hiding the
// very thing a short disabled spell may be showing.)
class InputBlocker : public QObject {
    Q_OBJECT
public:
    explicit InputBlocker(QWidget* window);

    void setBlocking(bool blocking);
    bool blocking() const { return on; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window;
    bool on = false;
};
