#pragma once

#include <QObject>
#include <QSize>

class QWidget;

// Reports a widget's new size whenever it changes.
class ResizeFilter : public QObject {
    Q_OBJECT
public:
    explicit ResizeFilter(QWidget* watched);

signals:
    void resized(QSize size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
