#pragma once

class TComPort;

// The clocked link reads DSR right after each clock edge. Over a network port the line changes and the
// module's answer on DSR travel as messages: a server that answers SET-CONTROL sends the modem state a change
// brought ahead of its answer, so once the answers to every change sent are in, DSR is current. settle waits
// for them, in the event loop, where the server answers at all (ser2net with a pseudo-terminal behind it
// never does and is not waited for).
//
// A wait is bounded. An answer that comes later still counts, so the counts are even again once it is in:
// one late answer costs one wait and the link goes on waiting for the answers after it. A server that lets
// several waits in a row run out has stopped answering and is not waited for again until the port is opened
// anew. A port of this machine changes its lines at once; its DSR is looked at now.
class LineSettling {
public:
    static constexpr int answerMilliseconds = 1000;
    static constexpr int missedWaitsBeforeGivingUp = 3;

    // Returns once the line changes sent on the port so far have taken effect, as far as can be known
    // (code 12 when the port fails meanwhile).
    void settle(TComPort& port);
    // The port was opened anew: its server is trusted again.
    void restart() { *this = {}; }

private:
    int missedWaits = 0;
};
