#pragma once

#include <QObject>

class QWidget;

// For start-up measurements: when the watched window (or a part of it) has painted for the first time, prints
// "shown" on standard output, then a line with the count of each kind of widget in the window (for a floor
// built with the same counts), and ends the program.
class ShownProbe : public QObject {
public:
    explicit ShownProbe(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window;
    bool fired = false;
};
