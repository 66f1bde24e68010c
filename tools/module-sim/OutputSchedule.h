#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <deque>
#include <functional>

// Writes the module makes at set times. Each step waits its delay after the step before it (the first after
// it was appended to an idle schedule), sends its bytes as one write and then runs its follow-up. Clearing
// drops every step not yet taken.
class OutputSchedule : public QObject {
    Q_OBJECT
public:
    struct Step {
        int delayMs = 0;
        QByteArray bytes; // none: the step only runs its follow-up
        std::function<void()> then;
    };

    explicit OutputSchedule(QObject* parent = nullptr);

    void append(Step step);
    void clear();

signals:
    void send(const QByteArray& bytes);

private:
    void takeStep();

    QTimer timer;
    std::deque<Step> steps;
};
