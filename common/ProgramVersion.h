#pragma once

#include <QString>

// The program's own version (the project's version, for example "1.9") and how two versions compare.
QString programVersion();

// True when candidate is a dotted version ("2", "1.10", "2.0.1") newer than own, the parts compared as
// numbers from the left, a missing part counting as 0. Anything that is not dotted numbers is never newer.
bool isNewerVersion(const QString& candidate, const QString& own);
