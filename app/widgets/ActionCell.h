#pragma once

#include <QToolButton>

// A cell of the action grid: a flat button with a bold caption that the keyboard reaches as the mouse does.
// Tab stops on it, a frame in the highlight colour shows that it has the focus, and Space, Enter and Return
// click it.
class ActionCell : public QToolButton {
public:
    explicit ActionCell(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
