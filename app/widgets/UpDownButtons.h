#pragma once

#include <QWidget>

// Two small arrow buttons, one above the other, that step a number shown beside them.
class UpDownButtons : public QWidget {
    Q_OBJECT
public:
    explicit UpDownButtons(QWidget* parent);

signals:
    void stepped(int delta);
};
