#include "console/LineSettling.h"

#include "link/EventLoopWait.h"
#include "link/TComPort.h"

#include <QCoreApplication>

void LineSettling::settle(TComPort& port) {
    const auto inStep = [&port] {
        const LineChangeCount count = port.LineChangeAnswers();
        return count.answered >= count.sent;
    };
    if (missedWaits < missedWaitsBeforeGivingUp) {
        // Until the server has answered one, the answers that have already arrived decide whether it answers
        // at all; they are taken in without waiting.
        if (port.LineChangeAnswers().answered == 0)
            QCoreApplication::processEvents();
        if (port.LineChangeAnswers().answered > 0) {
            const bool answered = waitUntil([&] { return inStep() || port.failure(); }, answerMilliseconds);
            if (const auto failure = port.failure())
                throw failure->as(EComPort::EscapeFailed);
            missedWaits = answered ? 0 : missedWaits + 1;
        }
    }
    port.LookAtModemLines();
}
