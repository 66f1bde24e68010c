#pragma once

#include <QToolBar>

// The toolbar of the main window: a light grey background that darkens downwards, then the buttons as usual.
class GradientToolBar : public QToolBar {
public:
    explicit GradientToolBar(QWidget* parent);

    // The colour of the strip i (from 1) of the background.
    static QColor stripColour(int i);

protected:
    void paintEvent(QPaintEvent* event) override;
};
