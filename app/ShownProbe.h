#pragma once

#include <QObject>

class QWidget;

// For start-up measurements: when the watched window has painted for the first time, prints "shown" on
// standard output and ends the program.
class ShownProbe : public QObject {
public:
    explicit ShownProbe(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool fired = false;
};
