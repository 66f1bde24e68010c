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

// Puts the download in the program file's place: the download is copied to a temporary name beside the
// program (with the program file's permissions, flushed to disk), the program file is linked as the backup
// (or copied, where a link cannot be made), and the copy is renamed over the program's name. A program file
// exists at every moment, and any failure leaves the old one in place. Returns why it failed, or an empty
// text when the download is in place.
QString replaceProgramFile(const QString& programFile, const QString& download);

// Puts the backup back in the program file's place.
bool restoreProgramFile(const QString& programFile);

// Starts the program file on its own, without arguments, in the program directory.
bool startProgram(const QString& programFile, const QString& programDirectory);
