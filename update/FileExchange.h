#pragma once

#include <QString>

// The file work of swapping a program file for a downloaded one, in an order that never leaves the program
// without a runnable file.

// The path with the extension of its file name (from the name's last dot) replaced by extension, or with
// extension appended when the name has no dot: "a/ZK PROG 1.9" -> "a/ZK PROG 1.old", "a/zkprog" ->
// "a/zkprog.old".
QString changeFileExt(const QString& path, const QString& extension);

// The program file's backup: its name with the extension ".old".
QString backupFileOf(const QString& programFile);

// Puts the download in the program file's place: an older backup goes, the program file becomes the backup,
// the download is copied in under the program's name and made executable (rwxr-xr-x). When the copy cannot
// be made the backup is put back. True when the download is in place.
bool replaceProgramFile(const QString& programFile, const QString& download);

// Puts the backup back in the program file's place, removing whatever is there now.
bool restoreProgramFile(const QString& programFile);

// Starts the program file on its own, without arguments, in the program directory.
bool startProgram(const QString& programFile, const QString& programDirectory);
