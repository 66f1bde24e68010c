/*
 * Keeps a queue of timed writes on one precise single-shot timer that counts down to the front
 * step and is restarted as each step is taken.
 */
#include "OutputSchedule.h"

OutputSchedule::OutputSchedule(QObject* parent) : QObject(parent) {
    // The announcement is recognised by its gaps, so the steps keep to the millisecond.
    timer.setTimerType(Qt::PreciseTimer);
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &OutputSchedule::takeStep);
}

void OutputSchedule::append(Step step) {
    steps.push_back(std::move(step));
    if (steps.size() == 1)
        timer.start(steps.front().delayMs);
}

void OutputSchedule::clear() {
    timer.stop();
    steps.clear();
}

void OutputSchedule::takeStep() {
    // The next wait starts before this step's bytes and follow-up, which may themselves append or
    // clear steps.
    const Step step = std::move(steps.front());
    steps.pop_front();
    if (!steps.empty())
        timer.start(steps.front().delayMs);
    if (!step.bytes.isEmpty())
        emit send(step.bytes);
    if (step.then)
        step.then();
}
