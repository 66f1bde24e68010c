#pragma once

#include "config/ConfigImage.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <optional>

// The 510 configuration bytes a module keeps, offsets as in the configuration image.
using HeldBytes = std::array<std::uint8_t, ConfigImage::moduleSize>;

// What the simulated module says about itself and which faults it is told to show.
struct ModuleSettings {
    std::uint8_t platform = 1;
    std::uint8_t firmware = 25;
    std::uint8_t passwordState = 0;
    int announceGapMs = 300;
    // RTS must stay raised this long to reset the module; a shorter pulse is ignored.
    int minResetPulseMs = 400;
    // Sent (with CR LF) after each boot, before the announcement.
    std::optional<QByteArray> bootText;
    bool unlockReply = true;
    // Stream offsets at which a fault is shown.
    std::optional<int> stallAt;
    std::optional<int> wrongEchoAt;
    std::optional<int> dropAt;
    // Leaves the stream unanswered at this offset and goes back to normal operation, as a module that
    // restarts.
    std::optional<int> restartAt;
    int replyDelayMs = 0;
    // Period of the status lines in normal operation; 0 for none.
    int statusEveryMs = 1000;
    bool garbage = false;
    int noiseBytes = 0;
    // Switched off behind a working cable: it never sends, never answers and does not hold DSR.
    bool silent = false;
};
