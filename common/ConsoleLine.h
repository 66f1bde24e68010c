#pragma once

#include <QString>

#include <cstdio>

// One line of UTF-8 text and a newline on a console stream, flushed at once (the command-line programs are
// read by scripts and tests while they run).
void printLine(std::FILE* stream, const QString& line);
