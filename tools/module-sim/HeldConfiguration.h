#pragma once

#include "ModuleSettings.h"

#include <QString>

#include <optional>

struct SimOptions;

// The bytes the module holds at start, as the options choose them: a fresh editor's configuration, that of a
// .zkl file, none at all, and random bytes on top of any of them. Empty (with the reason in error) when the
// file cannot be used.
std::optional<HeldBytes> initialHeldBytes(const SimOptions& options, QString& error);
