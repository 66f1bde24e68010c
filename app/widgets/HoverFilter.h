#pragma once

#include <QObject>

class QWidget;

// Reports the pointer moving over a widget and leaving it.
class HoverFilter : public QObject {
    Q_OBJECT
public:
    explicit HoverFilter(QWidget* watched);

signals:
    void moved();
    void left();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
