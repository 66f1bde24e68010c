#pragma once

#include <QString>

// Runs a downloaded program with --version before it may take the running program's place: it must answer
// within timeoutMs with the one line "zkprog VERSION" and exit 0. Returns why it is refused, or an empty
// text when it answered as expected.
QString probeProgram(const QString& programFile, const QString& expectedVersion, int timeoutMs);
